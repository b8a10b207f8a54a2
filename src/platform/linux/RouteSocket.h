#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace brennix {

// Where netlink requests go out and their answers come back: the kernel, or a test.
class NetlinkChannel {
public:
    virtual ~NetlinkChannel() = default;
    // Sends one request; false when it could not be sent.
    virtual bool Send(std::span<const char> request) = 0;
    // Receives one datagram into `buffer` and returns its length; 0 on an error, a
    // time-out, or a datagram longer than the buffer.
    virtual std::size_t Receive(std::span<char> buffer) = 0;
};

// A rtnetlink socket to the kernel. A receive gives up after a second, so a lost reply
// cannot freeze the caller; a socket that cannot be given that time-out is not used at all.
class RouteSocket final : public NetlinkChannel {
public:
    RouteSocket();
    ~RouteSocket() override;
    RouteSocket(const RouteSocket&) = delete;
    RouteSocket& operator=(const RouteSocket&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    bool Send(std::span<const char> request) override;
    std::size_t Receive(std::span<char> buffer) override;

private:
    int fd_ = -1;
};

// What the kernel announced since the last look.
struct RouteNews {
    bool addresses = false; // an IPv4 address came or went
    bool routes = false;    // a route or a link changed: the default routes may be others
    bool links = false;     // a link came, went or changed its state or name
};

// Where announcements of changes come from: the kernel, or a test.
class RouteChangeSource {
public:
    virtual ~RouteChangeSource() = default;
    // Everything announced since the last call; never waits.
    virtual RouteNews Take() = 0;
};

// A rtnetlink socket that listens to the kernel's announcements of IPv4 addresses, routes
// and links. One that cannot be opened, or that missed announcements because they came
// faster than they were taken, says that everything may have changed.
class RouteChangeSocket final : public RouteChangeSource {
public:
    RouteChangeSocket();
    ~RouteChangeSocket() override;
    RouteChangeSocket(const RouteChangeSocket&) = delete;
    RouteChangeSocket& operator=(const RouteChangeSocket&) = delete;

    RouteNews Take() override;

private:
    int fd_ = -1;
    std::vector<char> buffer_;
};

} // namespace brennix
