/*
 * Turns the kernel's link and IPv4 address announcements into a yes or no: the constructor joins
 * both multicast groups, and Changed() empties the queue without parsing it, so a burst counts as
 * one change. A failed setup leaves fd_ at -1.
 */
#include "platform/linux/LinkChangeWatch.h"

#include <cerrno>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brennix {

LinkChangeWatch::LinkChangeWatch() {
    fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd_ < 0) {
        return;
    }
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

LinkChangeWatch::~LinkChangeWatch() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool LinkChangeWatch::Changed() {
    if (fd_ < 0) {
        return true;
    }
    bool changed = false;
    char buffer[8192];
    for (;;) {
        // With three messages waiting, three passes set changed, then EAGAIN ends the loop; the
        // next call starts from an empty queue.
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT | MSG_TRUNC);
        if (got > 0) {
            changed = true;
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // ENOBUFS: the socket overflowed and announcements were dropped.
        if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            changed = true;
        }
        return changed;
    }
}

} // namespace brennix
