// A DUP hand-record file, read as the hand-records screen reads it.

#include "deal_checks.h"

DORMICA_FUZZ_TARGET(dup)
{
    dormica::fuzz::checkDeals(dormica::interchange::readDup(input));
}
