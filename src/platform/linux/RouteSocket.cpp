/*
 * Talks to the kernel's routing netlink family through two kinds of socket. RouteSocket carries
 * requests and their answers and waits with a one-second time-out; RouteChangeSocket joins
 * multicast groups and is drained without waiting into three flags. Both open their descriptor in
 * the constructor and close it in the destructor. A descriptor of -1 marks a socket that could not
 * be set up: the first kind then fails its calls, the second reports everything as changed.
 */
#include "platform/linux/RouteSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace brennix {

RouteSocket::RouteSocket() {
    fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd_ < 0) {
        return;
    }
    const timeval timeout{1, 0};
    // Port number 0 lets the kernel pick a unique one, so several such sockets can live in one
    // process.
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0 ||
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RouteSocket::~RouteSocket() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool RouteSocket::Send(std::span<const char> request) {
    if (fd_ < 0) {
        return false;
    }
    // Port 0 without groups addresses the kernel itself.
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    const auto sent = ::sendto(fd_, request.data(), request.size(), 0,
                               reinterpret_cast<sockaddr*>(&kernel), sizeof kernel);
    return sent == static_cast<ssize_t>(request.size());
}

std::size_t RouteSocket::Receive(std::span<char> buffer) {
    if (fd_ < 0) {
        return 0;
    }
    for (;;) {
        iovec io{buffer.data(), buffer.size()};
        msghdr message{};
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        const ssize_t got = ::recvmsg(fd_, &message, 0);
        // A signal does not end the wait: it starts again with a fresh time-out.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // A cut datagram would lose messages unnoticed, so it counts as a failure, just like a
        // time-out.
        if (got <= 0 || (message.msg_flags & MSG_TRUNC) != 0) {
            return 0;
        }
        return static_cast<std::size_t>(got);
    }
}

RouteChangeSocket::RouteChangeSocket() : buffer_(16 * 1024) {
    fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd_ < 0) {
        return;
    }
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RouteChangeSocket::~RouteChangeSocket() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

RouteNews RouteChangeSocket::Take() {
    if (fd_ < 0) {
        return {true, true, true};
    }
    RouteNews news;
    for (;;) {
        const ssize_t got = ::recv(fd_, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The queue is empty, which is the normal way out of the loop.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                return news;
            }
            // ENOBUFS: announcements were lost. The socket stays usable.
            news = {true, true, true};
            if (errno != ENOBUFS) {
                return news;
            }
            // Reading goes on after a loss so that the queue is emptied; the flags stay set, since
            // the switch below only raises them.
            continue;
        }
        auto rest = static_cast<std::size_t>(got);
        const char* at = buffer_.data();
        while (rest >= sizeof(nlmsghdr)) {
            nlmsghdr header{};
            std::memcpy(&header, at, sizeof header);
            // Also met when an announcement was longer than the buffer and recv cut it: its stated
            // length then exceeds `rest`, and what it said is unknown.
            if (header.nlmsg_len < sizeof header || header.nlmsg_len > rest) {
                return {true, true, true};
            }
            switch (header.nlmsg_type) {
            case RTM_NEWADDR:
            case RTM_DELADDR:
                news.addresses = true;
                break;
            case RTM_NEWLINK:
            case RTM_DELLINK:
                news.links = true;
                // IPv4 routes can vanish with their link without an RTM_DELROUTE, so a link change
                // counts as a route change too.
                news.routes = true;
                break;
            case RTM_NEWROUTE:
            case RTM_DELROUTE:
                news.routes = true;
                break;
            default:
                break;
            }
            // A length of 33 is rounded up to 36, but the last message may lack that padding, so
            // the step is held to what is left.
            const std::size_t step = std::min<std::size_t>(rest, NLMSG_ALIGN(header.nlmsg_len));
            at += step;
            rest -= step;
        }
    }
}

} // namespace brennix
