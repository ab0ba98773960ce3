#pragma once
// A slow or silent print server for tests: a proxy in front of the print scheduler that
// CUPS_SERVER names when it is made (the test's own PrintScheduler). It listens on a
// socket of its own and relays every connection to the scheduler, holding each answer
// back by a set delay counted from the request it answers, or, while silent, taking
// connections and passing nothing on in either direction (the scheduler sees nothing,
// the client hears nothing) until a delay is set again. While it lives, CUPS_SERVER
// names the proxy; then the server named before. Its work runs on a thread of its own,
// ended and joined with the object.
#include <cups/cups.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class DelayingPrintProxy {
public:
    using Clock = std::chrono::steady_clock;

    explicit DelayingPrintProxy(std::chrono::milliseconds delay = std::chrono::milliseconds(0)) : m_delay(delay)
    {
        const char* server = std::getenv("CUPS_SERVER");
        if (server == nullptr || server[0] != '/') {
            m_error = "CUPS_SERVER names no scheduler socket: make the PrintScheduler first";
            return;
        }
        m_upstream = server;
        m_oldServer = server;
        char pattern[] = "/tmp/taliso-proxy-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            m_error = "no temporary folder";
            return;
        }
        m_root = pattern;
        if (!Listen() || ::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
            m_error = "the proxy's socket could not be set up";
            return;
        }
        ::setenv("CUPS_SERVER", Socket().c_str(), 1);
        cupsSetServer(nullptr);
        m_thread = std::thread([this] { Run(); });
    }
    ~DelayingPrintProxy()
    {
        if (m_thread.joinable()) {
            m_stop = true;
            Wake();
            m_thread.join();
        }
        for (const int fd : {m_listener, m_wake[0], m_wake[1]})
            if (fd >= 0) ::close(fd);
        if (m_oldServer) {
            ::setenv("CUPS_SERVER", m_oldServer->c_str(), 1);
            cupsSetServer(nullptr);
        }
        std::error_code error;
        if (!m_root.empty()) std::filesystem::remove_all(m_root, error);
    }
    DelayingPrintProxy(const DelayingPrintProxy&) = delete;
    DelayingPrintProxy& operator=(const DelayingPrintProxy&) = delete;

    bool Running() const { return m_thread.joinable() && m_error.empty(); }
    std::string Error() const { return m_error; }
    // The socket the proxy listens on (what CUPS_SERVER names while it lives).
    std::string Socket() const { return (m_root / "sock").string(); }

    // From now on each answer comes this long after its request; ends a silence, and what
    // was held in it goes on.
    void SetDelay(std::chrono::milliseconds delay)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_delay = delay;
            m_silent = false;
        }
        Wake();
    }
    // From now on connections are taken and nothing is answered.
    void SetSilent()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_silent = true;
        }
        Wake();
    }
    // How many connections the proxy has taken so far.
    int Connections() const { return m_connections; }

private:
    struct Chunk {
        Clock::time_point due;
        std::string bytes;
    };
    struct Connection {
        int client = -1;
        int server = -1;
        std::string toServer;
        std::deque<Chunk> toClient;
        Clock::time_point lastRequest{};
        bool clientEnded = false;
        bool serverEnded = false;
        bool failed = false;

        ~Connection()
        {
            for (const int fd : {client, server})
                if (fd >= 0) ::close(fd);
        }
        // A client that has gone hears nothing more.
        bool Done() const { return failed || clientEnded || (serverEnded && toClient.empty()); }
    };

    static constexpr std::size_t kReadSize = 64 * 1024;
    static constexpr auto kRetry = std::chrono::milliseconds(50);

    bool Listen()
    {
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        if (m_listener < 0 || !Address(Socket(), address)) return false;
        return ::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
               ::listen(m_listener, 64) == 0;
    }
    static bool Address(const std::string& path, sockaddr_un& address)
    {
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) return false;
        path.copy(address.sun_path, path.size());
        return true;
    }

    void Wake() const
    {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
    }

    // Connects the relayed side (a socket on this machine answers at once or not at all).
    static void ConnectUpstream(Connection& c, const std::string& upstream)
    {
        sockaddr_un address{};
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0 || !Address(upstream, address)) {
            if (fd >= 0) ::close(fd);
            c.failed = true;
            return;
        }
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            c.server = fd;
            return;
        }
        ::close(fd);
        if (errno != EAGAIN) c.failed = true; // EAGAIN: the scheduler's queue is full, tried again
    }

    // Reads what is there; false at the end of the stream or on an error.
    static bool ReadInto(int fd, std::string& into, bool& ended)
    {
        char buffer[kReadSize];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            into.append(buffer, std::size_t(n));
            return true;
        }
        if (n == 0) ended = true;
        return n == 0 || errno == EAGAIN || errno == EINTR;
    }
    // Writes what the socket takes; false on an error.
    static bool WriteFrom(int fd, std::string& from)
    {
        if (from.empty()) return true;
        const ssize_t n = ::send(fd, from.data(), from.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) from.erase(0, std::size_t(n));
        return n >= 0 || errno == EAGAIN || errno == EINTR;
    }

    void Accept()
    {
        for (;;) {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            ++m_connections;
            m_open.emplace_back().client = fd;
        }
    }

    // Moves what may move now, under the current mode.
    void Relay(Connection& c, bool silent, std::chrono::milliseconds delay, Clock::time_point now)
    {
        if (silent) return;
        if (c.server < 0 && !c.toServer.empty()) ConnectUpstream(c, m_upstream);
        if (c.server >= 0 && !c.toServer.empty()) {
            c.failed |= !WriteFrom(c.server, c.toServer);
            c.lastRequest = now;
        }
        if (c.server >= 0 && !c.serverEnded) {
            std::string answer;
            c.failed |= !ReadInto(c.server, answer, c.serverEnded);
            if (!answer.empty()) {
                const Clock::time_point due = std::max(c.lastRequest + delay, c.toClient.empty() ? now : c.toClient.back().due);
                c.toClient.push_back({due, std::move(answer)});
            }
        }
        while (!c.toClient.empty() && c.toClient.front().due <= now && !c.failed) {
            c.failed |= !WriteFrom(c.client, c.toClient.front().bytes);
            if (!c.toClient.front().bytes.empty()) break; // the client reads slowly
            c.toClient.pop_front();
        }
    }

    void Run()
    {
        while (!m_stop) {
            bool silent = false;
            std::chrono::milliseconds delay{};
            {
                const std::lock_guard lock(m_mutex);
                silent = m_silent;
                delay = m_delay;
            }
            std::vector<pollfd> fds{{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            const Clock::time_point before = Clock::now();
            Clock::time_point next = before + std::chrono::seconds(1);
            for (const Connection& c : m_open) {
                const bool answerDue = !silent && !c.toClient.empty() && c.toClient.front().due <= before;
                fds.push_back({c.client, short(POLLIN | (answerDue ? POLLOUT : 0)), 0});
                if (!silent && !c.toClient.empty()) next = std::min(next, c.toClient.front().due);
                if (silent) continue;
                if (c.server >= 0) fds.push_back({c.server, short(POLLIN | (c.toServer.empty() ? 0 : POLLOUT)), 0});
                else if (!c.toServer.empty()) next = std::min(next, before + kRetry);
            }
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
            ::poll(fds.data(), fds.size(), int(std::clamp<std::int64_t>(wait.count() + 1, 0, 1000)));
            char drain[64];
            while (::read(m_wake[0], drain, sizeof drain) > 0) {
            }
            Accept();
            const Clock::time_point now = Clock::now();
            for (Connection& c : m_open) {
                c.failed |= !ReadInto(c.client, c.toServer, c.clientEnded);
                Relay(c, silent, delay, now);
            }
            m_open.remove_if([](const Connection& c) { return c.Done(); });
        }
        m_open.clear();
    }

    std::filesystem::path m_root;
    std::string m_upstream;
    std::optional<std::string> m_oldServer;
    std::string m_error;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::mutex m_mutex;
    std::chrono::milliseconds m_delay;
    bool m_silent = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::list<Connection> m_open; // the proxy thread's own
    std::thread m_thread;
};
