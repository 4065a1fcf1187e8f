/*
 * Tests the HTTP client against a one-request server on the loopback interface, started on a port
 * the kernel picks. The server's worker thread records the request headers and sends a fixed
 * reply, so a test can check the status and body received and the request line sent. Other cases
 * show that a port with no listener and a non-web address both come back as errors.
 */
#include "platform/http_client.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

using namespace dormica;

namespace {

// A one-request web server on the loopback interface, answering `reply`.
struct LoopbackServer {
    int listener = -1;
    int port = 0;
    // Filled by the worker thread; read only after the worker has been joined.
    std::string request;
    std::thread worker;

    explicit LoopbackServer(std::string reply)
    {
        // A proxy set for the machine must not take the loopback requests.
        ::setenv("no_proxy", "127.0.0.1", 1);
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        // The zero port lets the kernel choose a free one, which getsockname reads back; on any
        // failure port stays 0, checked by the test.
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(listener, 1) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port = ntohs(addr.sin_port);
        // Accepts one connection, reads until the blank line ending the headers, sends the reply
        // and closes.
        worker = std::thread([this, reply = std::move(reply)] {
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0)
                return;
            char buf[4096];
            // Stops at the end of the headers, or when read reports end of stream or an error.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const auto n = ::read(client, buf, sizeof buf);
                if (n <= 0)
                    break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            (void)!::write(client, reply.data(), reply.size());
            ::close(client);
        });
    }
    ~LoopbackServer()
    {
        // Joins first, so the listener is not closed while the worker uses it; a worker already
        // joined by the test is skipped.
        if (worker.joinable())
            worker.join();
        ::close(listener);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

} // namespace

TEST(HttpClient, GetsTheReplyAndItsStatus)
{
    LoopbackServer server("HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\n<missing>");
    ASSERT_NE(server.port, 0);
    auto http = platform::makeHttpClient(10);
    auto r = http->get(server.url("/members/api?ngr=00012345"));
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r->status, 404);
    EXPECT_EQ(r->body, "<missing>");
    // Joined before the request is read, since the worker thread writes it.
    server.worker.join();
    // Checks the method, path and query sent, as a prefix that accepts any HTTP/1.x version.
    EXPECT_EQ(server.request.rfind("GET /members/api?ngr=00012345 HTTP/1.", 0), 0u) << server.request;
}

TEST(HttpClient, NoReplyIsAnErrorAndOnlyWebAddressesAreFetched)
{
    auto http = platform::makeHttpClient(10);
    // A port nobody listens on: refused at once, no network needed.
    LoopbackServer closed("");
    const int port = closed.port;
    ::shutdown(closed.listener, SHUT_RDWR);
    EXPECT_FALSE(http->get("http://127.0.0.1:" + std::to_string(port) + "/"));
    // A file: address is refused.
    EXPECT_FALSE(http->get("file:///etc/hostname"));
}
