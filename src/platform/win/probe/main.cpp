// Prints the interface and address tables the way the sampling reads them, to check what a
// Windows machine (or wine) reports.
#include "platform/win/IpHelperInterfaceTable.h"

#include <cstdio>
#include <vector>

int main() {
    brennix::IpHelperInterfaceTable table;
    std::vector<brennix::InterfaceRow> rows;
    // Errors go to stderr and end the run with status 1, so the rows on stdout stay free of them.
    if (!table.ReadInterfaces(rows)) {
        std::fputs("the interface table cannot be read\n", stderr);
        return 1;
    }
    for (const auto& r : rows) {
        // The casts match %llu, whose argument must be an unsigned long long whatever type the row
        // uses.
        std::printf("%u\t%s\tloopback=%d connected=%d speed=%llu in=%llu out=%llu "
                    "mac=%02x:%02x:%02x:%02x:%02x:%02x\n",
                    r.index, r.description.c_str(), r.loopback, r.connected,
                    static_cast<unsigned long long>(r.speedBitsPerSecond),
                    static_cast<unsigned long long>(r.received),
                    static_cast<unsigned long long>(r.sent), r.hardwareAddress[0],
                    r.hardwareAddress[1], r.hardwareAddress[2], r.hardwareAddress[3],
                    r.hardwareAddress[4], r.hardwareAddress[5]);
    }
    std::vector<brennix::AddressRow> addresses;
    // A failure here comes after the interface rows have been printed, so status 1 can accompany
    // partial output.
    if (!table.ReadAddresses(addresses)) {
        std::fputs("the address table cannot be read\n", stderr);
        return 1;
    }
    for (const auto& a : addresses) {
        // The bytes are printed in the order they lie in memory, whatever the machine's byte
        // order: C0 00 02 01 gives 192.0.2.1.
        const auto* b = reinterpret_cast<const unsigned char*>(&a.address);
        std::printf("%u\t%u.%u.%u.%u\n", a.index, b[0], b[1], b[2], b[3]);
    }
    return 0;
}
