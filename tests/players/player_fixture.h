#pragma once
// A player database in a temporary folder, with a helper to add players.

#include "players/player_database.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace dormica::test {

struct Players {
    TempFolder dir;
    players::PlayerDatabase db{dir / "KXMembers.dat"};

    long add(const std::string& first, const std::string& last, const std::string& number = "",
             const std::string& tag = "", char member = 'Y')
    {
        players::PlayerRecord r;
        r.initialise();
        r.firstName = first;
        r.surname = last;
        r.nboNo = number;
        r.tag = tag;
        r.clubMember = member;
        auto pid = db.addMember(r);
        EXPECT_TRUE(pid);
        return pid ? *pid : 0;
    }
};

} // namespace dormica::test
