#pragma once
// The movement screen's choices with only the size filled in.

#include "movements/mitchell_generator.h"

namespace dormica::movements {

inline MovementOptions options(int tables, int boards, int rounds, int relay = 0)
{
    MovementOptions o;
    o.tables = tables;
    o.boards = boards;
    o.rounds = rounds;
    o.relay = relay;
    return o;
}

} // namespace dormica::movements
