#pragma once

#include "support/TestWorld.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace veradell::test {

// A web server on the loopback address, on a port of its own, answering on
// its own thread from the routes a test gives it before start().
class HttpTestServer {
public:
    httplib::Server server;

    ~HttpTestServer() {
        stopping = true;
        server.stop();
        if (m_thread.joinable()) m_thread.join();
    }

    // Each answer closes its connection, so stopping never waits on an idle one.
    void start() {
        server.set_keep_alive_max_count(1);
        m_port = server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    // Holds a handler back for `seconds`, or until the server stops.
    void stall(double seconds) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    std::atomic<bool> stopping{false};

private:
    int m_port = 0;
    std::thread m_thread;
};

// Runs frames, letting real time pass, until `done` holds; false when it
// still does not after `realSeconds`.
inline bool stepUntil(TestWorld& tw, const std::function<bool()>& done, double realSeconds = 10.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        tw.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace veradell::test
