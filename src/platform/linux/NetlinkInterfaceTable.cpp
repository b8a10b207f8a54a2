#include "platform/linux/NetlinkInterfaceTable.h"

#include "platform/FileStore.h"
#include "platform/InterfaceDescription.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_arp.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brennix {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

std::size_t Align(std::size_t n) {
    return (n + 3U) & ~std::size_t{3};
}

// Walks the attributes in [data, data + length) and calls `onAttr(type, payload, size)`.
template <typename OnAttr> void ForEachAttr(const char* data, std::size_t length, OnAttr onAttr) {
    while (length >= sizeof(rtattr)) {
        rtattr attr{};
        std::memcpy(&attr, data, sizeof attr);
        if (attr.rta_len < sizeof(rtattr) || attr.rta_len > length) {
            return;
        }
        onAttr(static_cast<unsigned short>(attr.rta_type & NLA_TYPE_MASK), data + sizeof(rtattr),
               attr.rta_len - sizeof(rtattr));
        const std::size_t step = Align(attr.rta_len);
        if (step >= length) {
            return;
        }
        data += step;
        length -= step;
    }
}

template <typename T> T ReadAs(const char* payload) {
    T value{};
    std::memcpy(&value, payload, sizeof value);
    return value;
}

} // namespace

NetlinkInterfaceTable::NetlinkInterfaceTable(std::string sysRoot, std::string udevRoot)
    : buffer_(kBufferSize), sysRoot_(std::move(sysRoot)), udevRoot_(std::move(udevRoot)) {
    fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd_ < 0) {
        return;
    }
    // A reply that never comes must not freeze the window: give up after a second.
    timeval timeout{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

NetlinkInterfaceTable::~NetlinkInterfaceTable() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool NetlinkInterfaceTable::Request(std::uint16_t type, std::uint8_t family) {
    if (fd_ < 0) {
        return false;
    }
    struct {
        nlmsghdr header;
        ifinfomsg body; // ifaddrmsg is smaller and starts with the family as well
    } request{};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = type;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = ++seq_;
    request.body.ifi_family = family;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    const auto sent = ::sendto(fd_, &request, sizeof request, 0,
                               reinterpret_cast<sockaddr*>(&kernel), sizeof kernel);
    return sent == static_cast<ssize_t>(sizeof request);
}

template <typename OnMessage> bool NetlinkInterfaceTable::ReceiveDump(OnMessage onMessage) {
    bool interrupted = false;
    for (;;) {
        iovec io{buffer_.data(), buffer_.size()};
        msghdr message{};
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        const ssize_t got = ::recvmsg(fd_, &message, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if ((message.msg_flags & MSG_TRUNC) != 0 || got == 0) {
            return false;
        }
        const char* data = buffer_.data();
        std::size_t left = static_cast<std::size_t>(got);
        while (left >= sizeof(nlmsghdr)) {
            nlmsghdr header{};
            std::memcpy(&header, data, sizeof header);
            if (header.nlmsg_len < sizeof(nlmsghdr) || header.nlmsg_len > left) {
                return false;
            }
            // Leftovers of an earlier, abandoned dump carry an older number.
            if (header.nlmsg_seq == seq_) {
                interrupted = interrupted || (header.nlmsg_flags & NLM_F_DUMP_INTR) != 0;
                if (header.nlmsg_type == NLMSG_DONE) {
                    return !interrupted;
                }
                if (header.nlmsg_type == NLMSG_ERROR) {
                    return false;
                }
                onMessage(header, data + NLMSG_HDRLEN, header.nlmsg_len - NLMSG_HDRLEN);
            }
            const std::size_t step = std::min(left, Align(header.nlmsg_len));
            data += step;
            left -= step;
        }
    }
}

bool NetlinkInterfaceTable::ReadInterfaces(std::vector<InterfaceRow>& rows) {
    if (!Request(RTM_GETLINK, AF_UNSPEC)) {
        return false;
    }
    std::size_t used = 0;
    const bool ok = ReceiveDump([&](const nlmsghdr& header, const char* body, std::size_t size) {
        if (header.nlmsg_type != RTM_NEWLINK || size < sizeof(ifinfomsg)) {
            return;
        }
        const auto info = ReadAs<ifinfomsg>(body);
        if (used == rows.size()) {
            rows.emplace_back();
        }
        InterfaceRow& row = rows[used++];
        row.index = static_cast<std::uint32_t>(info.ifi_index);
        row.loopback = info.ifi_type == ARPHRD_LOOPBACK;
        row.hardwareAddress.fill(0);
        row.received = row.sent = 0;
        row.counterBits = 64;
        row.name.clear();
        bool have64 = false;
        unsigned operState = IF_OPER_UNKNOWN;
        const char* kind = nullptr;
        std::size_t kindSize = 0;
        const std::size_t offset = Align(sizeof(ifinfomsg));
        ForEachAttr(body + offset, size > offset ? size - offset : 0,
                    [&](unsigned short type, const char* payload, std::size_t length) {
                        switch (type) {
                        case IFLA_IFNAME:
                            row.name.assign(payload, strnlen(payload, length));
                            break;
                        case IFLA_ADDRESS:
                            std::memcpy(row.hardwareAddress.data(), payload,
                                        std::min(length, row.hardwareAddress.size()));
                            break;
                        case IFLA_OPERSTATE:
                            if (length >= 1) {
                                operState = static_cast<unsigned char>(payload[0]);
                            }
                            break;
                        case IFLA_STATS64:
                            if (length >= sizeof(rtnl_link_stats64)) {
                                const auto stats = ReadAs<rtnl_link_stats64>(payload);
                                row.received = stats.rx_bytes;
                                row.sent = stats.tx_bytes;
                                row.counterBits = 64;
                                have64 = true;
                            }
                            break;
                        case IFLA_STATS:
                            if (!have64 && length >= sizeof(rtnl_link_stats)) {
                                const auto stats = ReadAs<rtnl_link_stats>(payload);
                                row.received = stats.rx_bytes;
                                row.sent = stats.tx_bytes;
                                row.counterBits = 32;
                            }
                            break;
                        case IFLA_LINKINFO:
                            ForEachAttr(payload, length,
                                        [&](unsigned short inner, const char* p, std::size_t n) {
                                            if (inner == IFLA_INFO_KIND) {
                                                kind = p;
                                                kindSize = strnlen(p, n);
                                            }
                                        });
                            break;
                        default:
                            break;
                        }
                    });
        const auto flags = info.ifi_flags;
        row.connected =
            operState == IF_OPER_UP ||
            (operState == IF_OPER_UNKNOWN && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0);
        const Known& known =
            Remember(row.index, row.name,
                     kind == nullptr ? std::string_view() : std::string_view(kind, kindSize),
                     info.ifi_type, row.connected);
        row.description = known.description;
        row.speedBitsPerSecond = known.speed;
    });
    if (!ok) {
        return false;
    }
    rows.resize(used);
    if (!std::is_sorted(rows.begin(), rows.end(),
                        [](const auto& a, const auto& b) { return a.index < b.index; })) {
        std::sort(rows.begin(), rows.end(),
                  [](const auto& a, const auto& b) { return a.index < b.index; });
    }
    return true;
}

NetlinkInterfaceTable::Known& NetlinkInterfaceTable::Remember(std::uint32_t index,
                                                              const std::string& name,
                                                              std::string_view kind,
                                                              unsigned short type, bool connected) {
    auto it = std::find_if(known_.begin(), known_.end(),
                           [&](const Known& k) { return k.index == index; });
    if (it == known_.end()) {
        known_.push_back(Known{index, {}, {}, !connected, 0});
        it = known_.end() - 1;
    }
    if (it->name != name) {
        it->name = name;
        it->description = UniqueDescription(name, DescribeModel(index, name, kind, type), issued_);
        if (std::find(issued_.begin(), issued_.end(), it->description) == issued_.end()) {
            issued_.push_back(it->description);
        }
        it->connected = !connected; // a renamed interface may be another device: look again
    }
    // The link speed is negotiated when the carrier comes up; read it only then.
    if (it->connected != connected) {
        it->connected = connected;
        it->speed = connected ? ReadSpeed(name) : 0;
    }
    return *it;
}

std::string NetlinkInterfaceTable::DescribeModel(std::uint32_t index, const std::string& name,
                                                 std::string_view kind, unsigned short type) const {
    std::string record;
    if (ReadWholeFile(udevRoot_ + "/data/n" + std::to_string(index), record)) {
        std::string model = ModelFromUdevRecord(record);
        if (!model.empty()) {
            return model;
        }
    }
    const std::string base = sysRoot_ + "/class/net/" + name;
    struct stat st {};
    if (::stat((base + "/wireless").c_str(), &st) == 0 ||
        ::stat((base + "/phy80211").c_str(), &st) == 0) {
        return "wireless";
    }
    if (!kind.empty()) {
        return std::string(kind);
    }
    if (type == ARPHRD_LOOPBACK) {
        return "loopback";
    }
    if (type == ARPHRD_ETHER) {
        return ::stat((base + "/device").c_str(), &st) == 0 ? "ethernet" : "virtual ethernet";
    }
    return "virtual";
}

std::uint64_t NetlinkInterfaceTable::ReadSpeed(const std::string& name) const {
    std::string text;
    if (name.find('/') != std::string::npos || name == "." || name == ".." ||
        !ReadWholeFile(sysRoot_ + "/class/net/" + name + "/speed", text)) {
        return 0;
    }
    char* end = nullptr;
    const long long mbits = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || mbits <= 0) {
        return 0; // -1 or EINVAL: the driver does not know
    }
    return static_cast<std::uint64_t>(mbits) * 1000000U;
}

bool NetlinkInterfaceTable::ReadAddresses(std::vector<AddressRow>& rows) {
    if (!Request(RTM_GETADDR, AF_INET)) {
        return false;
    }
    rows.clear();
    const bool ok = ReceiveDump([&](const nlmsghdr& header, const char* body, std::size_t size) {
        if (header.nlmsg_type != RTM_NEWADDR || size < sizeof(ifaddrmsg)) {
            return;
        }
        const auto info = ReadAs<ifaddrmsg>(body);
        if (info.ifa_family != AF_INET) {
            return;
        }
        bool haveLocal = false;
        bool haveAny = false;
        std::uint32_t address = 0;
        const std::size_t offset = Align(sizeof(ifaddrmsg));
        ForEachAttr(body + offset, size > offset ? size - offset : 0,
                    [&](unsigned short type, const char* payload, std::size_t length) {
                        if (length < 4) {
                            return;
                        }
                        // On point-to-point links IFA_ADDRESS is the peer; IFA_LOCAL is ours.
                        if (type == IFA_LOCAL) {
                            address = ReadAs<std::uint32_t>(payload);
                            haveLocal = haveAny = true;
                        } else if (type == IFA_ADDRESS && !haveLocal) {
                            address = ReadAs<std::uint32_t>(payload);
                            haveAny = true;
                        }
                    });
        if (haveAny) {
            rows.push_back(AddressRow{info.ifa_index, address});
        }
    });
    if (!ok) {
        return false;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const AddressRow& a, const AddressRow& b) {
        return ntohl(a.address) < ntohl(b.address);
    });
    return true;
}

} // namespace brennix
