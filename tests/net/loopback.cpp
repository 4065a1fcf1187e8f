/*
 * Loads once the key=value lines the CTest fixture wrote to servers.txt, and answers ports, URLs,
 * recorded web requests and served files from them. A missing file leaves the map empty, which
 * running() reports as no servers.
 */
#include "loopback.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dormica::test {

const Loopback& Loopback::get()
{
    // Because this is a function-local static, the file is read and no_proxy is set only on the
    // first call.
    static const Loopback instance = [] {
        Loopback l;
        const char* dir = std::getenv("DORMICA_NET_STATE");
        std::ifstream in(std::filesystem::path(dir ? dir : DORMICA_NET_STATE) / "servers.txt");
        std::string line;
        while (std::getline(in, line)) {
            const auto eq = line.find('=');
            // Lines without '=' are skipped, and a repeated key keeps its last value.
            if (eq != std::string::npos)
                l.m_values[line.substr(0, eq)] = line.substr(eq + 1);
        }
        // A proxy set for the machine must not take the loopback requests.
        ::setenv("no_proxy", "127.0.0.1", 1);
        return l;
    }();
    return instance;
}

std::string Loopback::value(const std::string& key) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? std::string() : it->second;
}

// A missing key gives an empty string and so port 0.
int Loopback::port(const std::string& name) const { return std::atoi(value(name).c_str()); }

std::string Loopback::url(const std::string& scheme, const std::string& path) const
{
    // Any scheme other than https gets the plain HTTP port.
    const int p = port(scheme == "https" ? "HTTPS_PORT" : "HTTP_PORT");
    return scheme + "://127.0.0.1:" + std::to_string(p) + path;
}

std::vector<std::string> Loopback::webRequests() const
{
    std::vector<std::string> out;
    std::ifstream in(state() / "http.log");
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

void Loopback::serveFile(const std::string& name, const std::string& bytes) const
{
    std::filesystem::create_directories(state() / "files");
    std::ofstream(state() / "files" / name, std::ios::binary) << bytes;
}

} // namespace dormica::test
