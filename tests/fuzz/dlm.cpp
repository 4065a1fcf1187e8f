// A DLM hand-record file, read as the hand-records screen reads it.

#include "deal_checks.h"

DORMICA_FUZZ_TARGET(dlm)
{
    dormica::fuzz::checkDeals(dormica::interchange::readDlm(input));
}
