/*
 * Decodes rtnetlink dump answers held in memory, without making a system call. DumpWalker cuts
 * datagrams into messages, keeps those that carry its sequence number and hands out their type and
 * payload, in the form the three parse functions take. Each of those checks the size of its fixed
 * header, copies the header out and lets ForEachAttr visit the attributes behind it. Payloads and
 * texts keep pointing into the datagram, so its buffer has to outlive the records read from it.
 */
#include "platform/linux/NetlinkMessages.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <linux/if.h>
#include <linux/if_addr.h>
#include <linux/if_arp.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

namespace brennix {

namespace {

// Rounds up to the 4-byte boundary on which netlink places its headers and attributes: 9 becomes
// 12, 12 stays 12.
std::size_t Align(std::size_t n) {
    return (n + 3U) & ~std::size_t{3};
}

// Copies instead of casting, since a char buffer promises no alignment for T. The caller has to
// check that sizeof(T) bytes are there.
template <typename T> T ReadAs(const char* payload) {
    T value{};
    std::memcpy(&value, payload, sizeof value);
    return value;
}

// A statistics block as far as the kernel sent it: the block grows between kernel versions,
// and only its leading byte counters are read.
template <typename Stats> bool ReadCounters(std::span<const char> p, LinkRecord& link) {
    // The least size is the end of tx_bytes: 32 bytes for the 64-bit block, 16 for the 32-bit one.
    // A shorter block leaves `link` untouched.
    if (p.size() < offsetof(Stats, tx_bytes) + sizeof(Stats::tx_bytes)) {
        return false;
    }
    Stats stats{};
    // A block longer than the struct known here is cut to it; a shorter one leaves the struct's
    // tail zero.
    std::memcpy(&stats, p.data(), std::min(p.size(), sizeof stats));
    link.received = stats.rx_bytes;
    link.sent = stats.tx_bytes;
    return true;
}

// Stops at the first NUL or at the payload's end, so a text without a terminator is not read past
// its attribute.
std::string_view Text(std::span<const char> payload) {
    return {payload.data(), strnlen(payload.data(), payload.size())};
}

// Walks the attributes in `data` and calls `onAttr(type, payload)` for each. False when an
// attribute is shorter than its header or runs past the end; up to 3 bytes of padding may
// follow the last one.
template <typename OnAttr> bool ForEachAttr(std::span<const char> data, OnAttr onAttr) {
    while (data.size() >= sizeof(rtattr)) {
        const auto attr = ReadAs<rtattr>(data.data());
        // A length below the 4-byte header would make the payload size below wrap around, and a
        // length of 0 would never move the walk on.
        if (attr.rta_len < sizeof(rtattr) || attr.rta_len > data.size()) {
            return false;
        }
        // The mask removes the nested and byte-order flag bits, so that the handlers can compare
        // plain type numbers.
        onAttr(static_cast<unsigned short>(attr.rta_type & NLA_TYPE_MASK),
               data.subspan(sizeof(rtattr), attr.rta_len - sizeof(rtattr)));
        // An attribute of length 9 carries 5 bytes of payload and moves the walk by 12. The last
        // one may come without its padding, hence the limit to what is left.
        data = data.subspan(std::min(data.size(), Align(attr.rta_len)));
    }
    return true;
}

// The attributes that follow a fixed header of `headerSize` bytes, or nothing.
std::span<const char> Attributes(std::span<const char> payload, std::size_t headerSize) {
    const std::size_t offset = Align(headerSize);
    return payload.size() > offset ? payload.subspan(offset) : std::span<const char>();
}

} // namespace

bool LinkRecord::Loopback() const {
    return type == ARPHRD_LOOPBACK;
}

// The loopback device, for one, reports an unknown state while it works, so there the flags
// decide.
bool LinkRecord::Connected() const {
    return operState == IF_OPER_UP ||
           (operState == IF_OPER_UNKNOWN && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0);
}

bool ParseLinkMessage(std::span<const char> payload, LinkRecord& link) {
    if (payload.size() < sizeof(ifinfomsg)) {
        return false;
    }
    const auto info = ReadAs<ifinfomsg>(payload.data());
    // Starts from a blank record, so nothing of an earlier message survives in a reused one. When
    // the result is false the record may be partly filled.
    link = LinkRecord{};
    link.index = static_cast<std::uint32_t>(info.ifi_index);
    link.type = info.ifi_type;
    link.flags = info.ifi_flags;
    link.operState = IF_OPER_UNKNOWN;
    bool have64 = false;
    bool have32 = false;
    bool nestedOk = true;
    const bool ok = ForEachAttr(
        Attributes(payload, sizeof(ifinfomsg)), [&](unsigned short type, std::span<const char> p) {
            switch (type) {
            case IFLA_IFNAME:
                link.name = Text(p);
                break;
            case IFLA_ADDRESS:
                // An Ethernet address of 6 bytes leaves two zeros at the end; a 20-byte InfiniBand
                // address is cut to 8.
                std::memcpy(link.hardwareAddress.data(), p.data(),
                            std::min(p.size(), link.hardwareAddress.size()));
                break;
            case IFLA_OPERSTATE:
                if (!p.empty()) {
                    link.operState = static_cast<std::uint8_t>(p[0]);
                }
                break;
            case IFLA_STATS64:
                if (ReadCounters<rtnl_link_stats64>(p, link)) {
                    link.counterBits = 64;
                    have64 = true;
                }
                break;
            case IFLA_STATS:
                // The 64-bit block wins in either order: if it came first this one is skipped, and
                // if it comes later it overwrites the counters and counterBits.
                if (!have64 && ReadCounters<rtnl_link_stats>(p, link)) {
                    link.counterBits = 32;
                    have32 = true;
                }
                break;
            case IFLA_MASTER:
                if (p.size() >= sizeof(std::uint32_t)) {
                    link.master = ReadAs<std::uint32_t>(p.data());
                }
                break;
            case IFLA_LINKINFO:
                // The walk stands before `nestedOk` in the condition so that it runs even after an
                // earlier failure, which is still remembered.
                nestedOk = ForEachAttr(p,
                                       [&](unsigned short inner, std::span<const char> q) {
                                           if (inner == IFLA_INFO_KIND) {
                                               link.kind = Text(q);
                                           }
                                       }) &&
                           nestedOk;
                break;
            default:
                break;
            }
        });
    return ok && nestedOk && (have64 || have32);
}

// `address` is written during the walk, before the family is checked, so it has a meaning only
// when Address is returned: an IPv6 message leaves the first 4 of its 16 bytes there.
AddressParse ParseAddressMessage(std::span<const char> payload, AddressRow& address) {
    if (payload.size() < sizeof(ifaddrmsg)) {
        return AddressParse::Malformed;
    }
    const auto info = ReadAs<ifaddrmsg>(payload.data());
    bool haveLocal = false;
    bool haveAny = false;
    const bool ok = ForEachAttr(Attributes(payload, sizeof(ifaddrmsg)),
                                [&](unsigned short type, std::span<const char> p) {
                                    if (p.size() < 4) {
                                        return;
                                    }
                                    // On point-to-point links IFA_ADDRESS is the peer and
                                    // IFA_LOCAL is ours.
                                    if (type == IFA_LOCAL) {
                                        address.address = ReadAs<std::uint32_t>(p.data());
                                        // Setting haveLocal keeps a later IFA_ADDRESS from putting
                                        // the peer in place of our address; an IFA_ADDRESS that
                                        // came first has just been overwritten.
                                        haveLocal = haveAny = true;
                                    } else if (type == IFA_ADDRESS && !haveLocal) {
                                        address.address = ReadAs<std::uint32_t>(p.data());
                                        haveAny = true;
                                    }
                                });
    if (!ok) {
        return AddressParse::Malformed;
    }
    if (info.ifa_family != AF_INET || !haveAny) {
        return AddressParse::NotIPv4;
    }
    address.index = info.ifa_index;
    return AddressParse::Address;
}

bool ParseDefaultRoute(std::span<const char> payload, std::vector<std::uint32_t>& interfaces) {
    interfaces.clear();
    if (payload.size() < sizeof(rtmsg)) {
        return false;
    }
    const auto info = ReadAs<rtmsg>(payload.data());
    // Prefix length 0 matches every destination. The unicast test leaves out entries such as
    // blackhole defaults, which forward nothing.
    if ((info.rtm_family != AF_INET && info.rtm_family != AF_INET6) || info.rtm_dst_len != 0 ||
        info.rtm_type != RTN_UNICAST) {
        return false;
    }
    const bool ok = ForEachAttr(
        Attributes(payload, sizeof(rtmsg)), [&](unsigned short type, std::span<const char> p) {
            if (type == RTA_OIF && p.size() >= sizeof(std::uint32_t)) {
                interfaces.push_back(ReadAs<std::uint32_t>(p.data()));
            } else if (type == RTA_MULTIPATH) {
                // Next hops follow one another, each as long as its own length says.
                while (p.size() >= sizeof(rtnexthop)) {
                    const auto hop = ReadAs<rtnexthop>(p.data());
                    // The length covers the 8-byte header and the hop's own attributes, which are
                    // stepped over unread. A length of 0 would keep the loop on the same hop for
                    // ever.
                    if (hop.rtnh_len < sizeof(rtnexthop) || hop.rtnh_len > p.size()) {
                        break;
                    }
                    interfaces.push_back(static_cast<std::uint32_t>(hop.rtnh_ifindex));
                    p = p.subspan(std::min(p.size(), Align(hop.rtnh_len)));
                }
            }
        });
    if (!ok) {
        // Links gathered before the broken attribute are discarded, so the caller does not get
        // half a list.
        interfaces.clear();
    }
    return ok && !interfaces.empty();
}

// end_ doubles as the running flag: NeedData means that the dump goes on, and any other value
// stored there keeps the loop from running again, even after another Feed.
DumpWalker::Step DumpWalker::Next(NetlinkMessage& message) {
    while (end_ == Step::NeedData) {
        if (rest_.empty()) {
            return Step::NeedData;
        }
        if (rest_.size() < sizeof(nlmsghdr)) {
            return end_ = Step::Failed;
        }
        const auto header = ReadAs<nlmsghdr>(rest_.data());
        // A message has to lie whole within its datagram; pieces are not joined across two of
        // them.
        if (header.nlmsg_len < NLMSG_HDRLEN || header.nlmsg_len > rest_.size()) {
            return end_ = Step::Failed;
        }
        const auto payload = rest_.subspan(NLMSG_HDRLEN, header.nlmsg_len - NLMSG_HDRLEN);
        // Moves on before the sequence test, so that skipping a leftover still makes progress.
        rest_ = rest_.subspan(std::min(rest_.size(), Align(header.nlmsg_len)));
        // Leftovers of an earlier, abandoned dump carry an older number.
        if (header.nlmsg_seq != seq_) {
            continue;
        }
        // One flagged message marks the whole dump, so the flag is kept across datagrams until
        // NLMSG_DONE.
        interrupted_ = interrupted_ || (header.nlmsg_flags & NLM_F_DUMP_INTR) != 0;
        if (header.nlmsg_type == NLMSG_DONE) {
            // The kernel puts the dump's own error, if any, after the header.
            const bool failed = payload.size() >= sizeof(int) && ReadAs<int>(payload.data()) < 0;
            // An error outranks an interruption when both were seen.
            return end_ = failed ? Step::Failed : interrupted_ ? Step::Interrupted : Step::Done;
        }
        // Tested after the sequence number, so an error reply to an earlier request does not end
        // this dump.
        if (header.nlmsg_type == NLMSG_ERROR) {
            return end_ = Step::Failed;
        }
        message = NetlinkMessage{header.nlmsg_type, payload};
        return Step::Message;
    }
    return end_;
}

} // namespace brennix
