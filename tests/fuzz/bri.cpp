// A BRI hand-record file, read as the hand-records screen reads it.

#include "deal_checks.h"

DORMICA_FUZZ_TARGET(bri)
{
    dormica::fuzz::checkDeals(dormica::interchange::readBri(input));
}
