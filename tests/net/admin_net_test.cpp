// Check for Updates against the loopback HTTPS server: a newer version named,
// our own reported as the latest, and a page that is no version file, a missing
// file or no server each answered with the message the user sees.

#include "loopback.h"

#include "interchange/administration.h"

#include <gtest/gtest.h>

using namespace dormica;
using dormica::test::Loopback;

TEST(CheckForUpdates, OverHttpsOnlyWithTheUsersMessages)
{
    REQUIRE_LOOPBACK();
    const auto& lb = Loopback::get();
    lb.serveFile("newer.txt", "2.10.3\r\n");
    lb.serveFile("same.txt", "0.1.0");
    lb.serveFile("login.html", "<html>Please log in to download</html>");
    auto http = platform::makeHttpClient();
    platform::TransferOptions o;
    o.extraCaFile = lb.caFile();
    o.connectSeconds = o.stallSeconds = 5;

    auto newer = interchange::checkForUpdates(*http, lb.url("https", "/files/newer.txt"), "0.1.0", o);
    ASSERT_TRUE(newer) << newer.error().message;
    EXPECT_EQ(newer->value_or("none"), "2.10.3");
    auto same = interchange::checkForUpdates(*http, lb.url("https", "/files/same.txt"), "0.1.0", o);
    ASSERT_TRUE(same) << same.error().message;
    EXPECT_FALSE(same->has_value());

    for (const char* path : {"/files/login.html", "/files/none.txt"}) {
        auto r = interchange::checkForUpdates(*http, lb.url("https", path), "0.1.0", o);
        ASSERT_FALSE(r) << path;
        EXPECT_EQ(r.error().message, "Unable to download Version file") << path;
    }
    // An http:// address is fetched over TLS: the plain server never sees the
    // request, so there is no reply at all.
    auto plain = interchange::checkForUpdates(*http, lb.url("http", "/files/newer.txt"), "0.1.0", o);
    ASSERT_FALSE(plain);
    EXPECT_EQ(plain.error().message, interchange::kNoConnectionForUpdates);
    EXPECT_FALSE(interchange::checkForUpdates(*http, "file:///etc/hostname", "0.1.0", o));
    EXPECT_FALSE(interchange::checkForUpdates(*http, "", "0.1.0", o));
}
