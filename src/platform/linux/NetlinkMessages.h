#pragma once

#include "platform/InterfaceTable.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace brennix {

// What one RTM_NEWLINK message says about an interface. The texts point into the message.
struct LinkRecord {
    std::uint32_t index = 0;
    std::uint16_t type = 0;     // ARPHRD_* hardware type
    std::uint32_t flags = 0;    // IFF_* flags
    std::uint8_t operState = 0; // IF_OPER_*; IF_OPER_UNKNOWN when the message has none
    std::string_view name;
    std::string_view kind;    // the link kind ("veth", "bridge", …); empty for hardware
    std::uint32_t master = 0; // the index of the link it is enslaved to, 0 for none
    // The first 8 bytes of the hardware address, zero-filled when it is shorter or absent.
    std::array<std::uint8_t, 8> hardwareAddress{};
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
    int counterBits = 64; // 32 when only the old statistics block came

    bool Loopback() const;
    // Carrying traffic: operationally up, or "unknown" but administratively up with a link.
    bool Connected() const;
};

// Parses what follows the netlink header of an RTM_NEWLINK message. False when the message
// is malformed: shorter than its link header, an attribute shorter than its own header or
// running past the end, or no statistics block (the kernel always sends one; a row without
// counters would read as a counter reset).
bool ParseLinkMessage(std::span<const char> payload, LinkRecord& link);

enum class AddressParse { Address, NotIPv4, Malformed };

// Parses what follows the netlink header of an RTM_NEWADDR message into the interface index
// and the local IPv4 address (network byte order).
AddressParse ParseAddressMessage(std::span<const char> payload, AddressRow& address);

// Parses what follows the netlink header of an RTM_NEWROUTE message; true when it is a
// default route (IPv4 or IPv6, prefix length 0, unicast) and then `interfaces` holds the
// links it leaves by (one, or each next hop's), else empty. False too when malformed.
bool ParseDefaultRoute(std::span<const char> payload, std::vector<std::uint32_t>& interfaces);

// One netlink message: its type and what follows its header.
struct NetlinkMessage {
    std::uint16_t type = 0;
    std::span<const char> payload;
};

// Follows the answer to one dump request across the datagrams that carry it: yields the
// messages of the dump numbered `seq`, passes over leftovers of earlier requests, and tells
// how the dump ended.
class DumpWalker {
public:
    enum class Step {
        Message,     // `message` holds the next message of the dump
        NeedData,    // the datagram is used up: Feed the next one
        Done,        // the dump is complete and consistent
        Interrupted, // complete, but the table changed while it was taken: not consistent
        Failed,      // an error reply, or a datagram that does not parse
    };

    explicit DumpWalker(std::uint32_t seq) : seq_(seq) {}

    // Starts on the next received datagram; it must stay valid until NeedData is returned.
    void Feed(std::span<const char> datagram) { rest_ = datagram; }
    // Once the dump has ended, every further call returns the same end.
    Step Next(NetlinkMessage& message);

private:
    std::uint32_t seq_;
    std::span<const char> rest_;
    bool interrupted_ = false;
    Step end_ = Step::NeedData;
};

} // namespace brennix
