#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace brennix {

// One network interface as the operating system reports it at one moment. Counters are
// raw: rates, wraps and resets are worked out by the sampling code, once.
struct InterfaceRow {
    std::string name;
    // Never equal to, inside or around the description of another interface that is there
    // now or that an address read showed with an IPv4 address (the catalogue lists those for
    // good): the catalogue matches rows to entries by it.
    std::string description;
    std::uint32_t index = 0;
    // The link kind the system names ("veth", "bridge", …; "tap" for a tun device in tap
    // mode); empty for hardware. Windows names none: there it is "virtual" for an interface
    // that is not a hardware interface, "vethernet" for Hyper-V's virtual Ethernet adapters.
    std::string kind;
    // The link this one is enslaved to (the bridge or bond of a port), 0 for none.
    std::uint32_t masterIndex = 0;
    // Backed by a device: a network card, Wi-Fi, a USB adapter (Windows: a hardware interface).
    bool hardware = false;
    // A default route leaves by this link: it is the machine's own way out.
    bool defaultRoute = false;
    bool loopback = false;
    // Carrying traffic: operationally up (or "unknown" but administratively up with a link).
    bool connected = false;
    std::uint64_t speedBitsPerSecond = 0; // 0 when the driver does not know
    std::array<std::uint8_t, 8> hardwareAddress{};
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
    // Width of the counters: 64 here, 32 when only the old statistics block was offered.
    int counterBits = 64;
};

// One IPv4 address of an interface, in network byte order.
struct AddressRow {
    std::uint32_t index = 0;
    std::uint32_t address = 0;
};

// The operating system's interface and IPv4 address tables. A read fills `rows` (reusing
// its storage) sorted by interface index, or by address for the address table; false when
// the table could not be read, in which case `rows` is unspecified.
class IInterfaceTable {
public:
    virtual ~IInterfaceTable() = default;
    virtual bool ReadInterfaces(std::vector<InterfaceRow>& rows) = 0;
    virtual bool ReadAddresses(std::vector<AddressRow>& rows) = 0;
    // Whether an IPv4 address may have been added since the last ReadAddresses; a table that
    // is not told of changes cannot know, and says yes.
    virtual bool AddressesMayHaveChanged() { return true; }
};

// Stands in where no table was given: every read fails, so nothing is sampled.
class NoInterfaceTable final : public IInterfaceTable {
public:
    bool ReadInterfaces(std::vector<InterfaceRow>&) override { return false; }
    bool ReadAddresses(std::vector<AddressRow>&) override { return false; }
};

} // namespace brennix
