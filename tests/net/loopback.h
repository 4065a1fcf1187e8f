#pragma once
// The loopback servers started by the CTest fixture (loopback_servers.py): their
// ports, the certificate authority that signed them, and what they recorded.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace dormica::test {

class Loopback {
public:
    // Reads the state the fixture wrote; empty when the fixture did not run.
    static const Loopback& get();
    bool running() const { return !m_values.empty(); }
    int port(const std::string& name) const;
    std::string caFile() const { return value("CA_FILE"); }
    std::filesystem::path state() const { return value("STATE_DIR"); }
    std::string url(const std::string& scheme, const std::string& path) const;
    // The web server's recorded requests, one JSON line each, as text.
    std::vector<std::string> webRequests() const;
    // A file the web server serves under /files/NAME.
    void serveFile(const std::string& name, const std::string& bytes) const;

private:
    std::string value(const std::string& key) const;
    std::map<std::string, std::string> m_values;
};

} // namespace dormica::test

#define REQUIRE_LOOPBACK()                                                                        \
    do {                                                                                          \
        if (!::dormica::test::Loopback::get().running())                                          \
            GTEST_SKIP() << "The loopback servers are started by ctest (fixture loopback_servers)"; \
    } while (0)
