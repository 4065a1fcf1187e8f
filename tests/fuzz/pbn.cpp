// A PBN hand-record file, read as the hand-records screen reads it.

#include "deal_checks.h"

DORMICA_FUZZ_TARGET(pbn)
{
    dormica::fuzz::checkDeals(dormica::interchange::readPbn(input));
}
