/*
 * Exchanges netlink datagrams with the kernel over one descriptor, opened by the constructor and
 * closed by the destructor. A failed set-up leaves it at -1, and sending and receiving then fail
 * without a system call.
 */
#include "platform/linux/RouteSocket.h"

#include <cerrno>
#include <linux/netlink.h>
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
    // The port id stays 0, so bind lets the kernel choose an address for this socket.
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
        // An interrupting signal starts the wait over, with the full second again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // MSG_TRUNC marks a datagram whose tail was cut off; its length alone would look like a
        // whole answer.
        if (got <= 0 || (message.msg_flags & MSG_TRUNC) != 0) {
            return 0;
        }
        return static_cast<std::size_t>(got);
    }
}

} // namespace brennix
