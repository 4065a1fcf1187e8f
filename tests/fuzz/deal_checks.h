#pragma once
// What every hand-record harness checks: each board read is a valid board
// number, and each is written out as PBN without a range error.

#include "fuzz_target.h"

#include "interchange/deal_reader.h"

namespace dormica::fuzz {

inline void checkDeals(const interchange::DealRead& read)
{
    const auto& hands = read.hands;
    for (int b = 1; b <= interchange::kMaxBoards; ++b)
        if (hands.isPresent(b)) {
            (void)hands.isComplete(b);
            (void)interchange::pbnDealText(hands, b);
        }
    FUZZ_CHECK(hands.firstBoard == 0 || interchange::HandSet::validBoard(hands.firstBoard));
    FUZZ_CHECK(hands.lastBoard == 0 || interchange::HandSet::validBoard(hands.lastBoard));
}

} // namespace dormica::fuzz
