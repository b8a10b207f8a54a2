/*
 * Assembles netlink test messages as plain strings, from the inside out: a value becomes raw
 * bytes, an attribute puts its header before them, and a message puts its own header before the
 * finished payload. Pieces are joined with +, so attributes and messages are padded to four bytes
 * to keep whatever follows them aligned. The length fields can be overridden, which gives
 * malformed input while the other bytes stay as they were.
 */
#pragma once

// Builds rtnetlink messages byte by byte, the way the kernel lays them out, so that tests
// can hand the parser both well-formed and broken ones.

#include <cstdint>
#include <cstring>
#include <linux/if.h>
#include <linux/if_addr.h>
#include <linux/if_arp.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <string>
#include <string_view>
#include <sys/socket.h>

namespace netlink_test {

template <typename T> std::string Bytes(const T& value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Rounds the size up to a multiple of four: 5 bytes become (5 + 3) & ~3 = 8, while 4 stay 4.
inline std::string Padded(std::string bytes) {
    bytes.resize((bytes.size() + 3) & ~std::size_t{3}, '\0');
    return bytes;
}

// One attribute; `length` overrides the length field to make broken ones.
inline std::string Attr(std::uint16_t type, std::string_view payload, int length = -1) {
    rtattr header{};
    // The length counts header and payload but not the padding: "eth0" with its terminator is 5
    // bytes, which gives 9, though the attribute takes up 12.
    header.rta_len =
        static_cast<unsigned short>(length >= 0 ? length : sizeof(rtattr) + payload.size());
    header.rta_type = type;
    return Padded(Bytes(header) + std::string(payload));
}

inline std::string Name(std::string_view name) {
    return std::string(name) + '\0';
}

inline std::string Stats64(std::uint64_t received, std::uint64_t sent) {
    rtnl_link_stats64 stats{};
    stats.rx_bytes = received;
    stats.tx_bytes = sent;
    return Bytes(stats);
}

inline std::string Stats32(std::uint32_t received, std::uint32_t sent) {
    rtnl_link_stats stats{};
    stats.rx_bytes = received;
    stats.tx_bytes = sent;
    return Bytes(stats);
}

inline std::string LinkHeader(int index, unsigned short type = ARPHRD_ETHER,
                              unsigned flags = IFF_UP | IFF_RUNNING) {
    ifinfomsg info{};
    info.ifi_family = AF_UNSPEC;
    info.ifi_index = index;
    info.ifi_type = type;
    info.ifi_flags = flags;
    return Padded(Bytes(info));
}

// The payload of an ordinary RTM_NEWLINK message: up, with a MAC and 64-bit counters.
inline std::string Link(int index, std::string_view name, std::uint64_t received = 1000,
                        std::uint64_t sent = 2000) {
    // The hardware address is built with an explicit length because it contains zero bytes; its
    // last byte is the low byte of the index.
    return LinkHeader(index) + Attr(IFLA_IFNAME, Name(name)) +
           Attr(IFLA_ADDRESS, std::string("\x02\x00\x00\x00\x00", 5) + char(index)) +
           Attr(IFLA_OPERSTATE, std::string(1, char(IF_OPER_UP))) +
           Attr(IFLA_STATS64, Stats64(received, sent));
}

inline std::string Address(int index, std::uint32_t address, unsigned char family = AF_INET,
                           std::uint16_t attr = IFA_LOCAL) {
    ifaddrmsg info{};
    info.ifa_family = family;
    info.ifa_prefixlen = 24;
    info.ifa_index = static_cast<std::uint32_t>(index);
    return Padded(Bytes(info)) + Attr(attr, Bytes(address));
}

// One whole message: header and payload; `length` overrides the length field.
inline std::string Message(std::uint16_t type, std::uint32_t seq, std::string_view payload,
                           std::uint16_t flags = NLM_F_MULTI, long length = -1) {
    nlmsghdr header{};
    // As in an attribute, the length leaves the padding out. An override changes this field alone,
    // not the bytes that follow.
    header.nlmsg_len = static_cast<std::uint32_t>(length >= 0 ? std::size_t(length)
                                                              : NLMSG_HDRLEN + payload.size());
    header.nlmsg_type = type;
    header.nlmsg_flags = flags;
    header.nlmsg_seq = seq;
    return Padded(Bytes(header) + std::string(payload));
}

inline std::string Done(std::uint32_t seq, int error = 0, std::uint16_t flags = NLM_F_MULTI) {
    return Message(NLMSG_DONE, seq, Bytes(error), flags);
}

// Callers pass a negative errno value, the form in which the kernel reports errors.
inline std::string Error(std::uint32_t seq, int error) {
    nlmsgerr body{};
    body.error = error;
    return Message(NLMSG_ERROR, seq, Bytes(body), 0);
}

} // namespace netlink_test
