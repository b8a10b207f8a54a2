/*
 * Builds the request for a dump of interface counters and decodes one message of the answer. Both
 * work on plain bytes and leave sending and receiving to the caller, who chooses the sequence
 * number that the kernel repeats in its replies. The parser walks the attributes behind the fixed
 * header and takes the byte counters from the 64-bit block.
 */
#include "platform/linux/NetlinkStats.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

namespace brennix {

namespace {

std::size_t Align(std::size_t n) {
    return (n + 3U) & ~std::size_t{3};
}

} // namespace

StatsRequest StatsDumpRequest(std::uint32_t seq) {
    struct {
        nlmsghdr header;
        if_stats_msg body;
    } request{};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = RTM_GETSTATS;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = seq;
    request.body.family = AF_UNSPEC;
    request.body.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
    // 16 bytes of netlink header and 12 of body make 28. With another size the copy below would
    // overrun the array or leave part of it unset.
    static_assert(sizeof request == sizeof(StatsRequest));
    StatsRequest bytes;
    std::memcpy(bytes.data(), &request, sizeof request);
    return bytes;
}

bool ParseStatsMessage(std::span<const char> payload, StatsRecord& stats) {
    if (payload.size() < sizeof(if_stats_msg)) {
        return false;
    }
    if_stats_msg header{};
    std::memcpy(&header, payload.data(), sizeof header);
    stats = StatsRecord{};
    stats.index = header.ifindex;
    std::span<const char> rest = payload.size() > Align(sizeof header)
                                     ? payload.subspan(Align(sizeof header))
                                     : std::span<const char>();
    bool counters = false;
    while (rest.size() >= sizeof(rtattr)) {
        rtattr attr{};
        std::memcpy(&attr, rest.data(), sizeof attr);
        // This also stops a length of 0, with which the walk would never move on.
        if (attr.rta_len < sizeof(rtattr) || attr.rta_len > rest.size()) {
            return false;
        }
        const auto value = rest.subspan(sizeof(rtattr), attr.rta_len - sizeof(rtattr));
        // The block has to reach the end of tx_bytes, 32 bytes in. A shorter one is passed over,
        // and if no other follows the result is false.
        if ((attr.rta_type & NLA_TYPE_MASK) == IFLA_STATS_LINK_64 &&
            value.size() >= offsetof(rtnl_link_stats64, tx_bytes) + sizeof(std::uint64_t)) {
            rtnl_link_stats64 block{};
            std::memcpy(&block, value.data(), std::min(value.size(), sizeof block));
            stats.received = block.rx_bytes;
            stats.sent = block.tx_bytes;
            counters = true;
        }
        rest = rest.subspan(std::min(rest.size(), Align(attr.rta_len)));
    }
    return counters;
}

} // namespace brennix
