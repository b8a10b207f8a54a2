#include "platform/win/IpHelperInterfaceTable.h"

#include "platform/InterfaceKind.h"
#include "platform/win/WideText.h"
#include "traffic/InterfaceDescription.h"

#include <algorithm>
#include <cstring>
// winsock2.h before windows.h, and both before the IP helper.
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
#include <netioapi.h>
// clang-format on

namespace brennix {

// An entry is reused while both alias and model match; a change of either makes a new description,
// and the old one stays in the issued list. The returned reference points into known_, which may
// move when an entry is added, so copy the text before the next call.
const std::string& IpHelperInterfaceTable::Describe(std::uint32_t index, const wchar_t* alias,
                                                    const wchar_t* model) {
    auto it = std::find_if(known_.begin(), known_.end(),
                           [&](const Known& k) { return k.index == index; });
    if (it == known_.end()) {
        known_.push_back(Known{index, {}, {}, {}});
        it = known_.end() - 1;
    }
    if (it->description.empty() || it->alias != alias || it->model != model) {
        it->alias = alias;
        it->model = model;
        it->description = UniqueDescription(WideToUtf8(alias), WideToUtf8(model), issued_);
        // The list holds each text once, even when the new description equals one issued before.
        if (std::find(issued_.begin(), issued_.end(), it->description) == issued_.end()) {
            issued_.push_back(it->description);
        }
    }
    return it->description;
}

namespace {

// The interfaces that default routes (IPv4 and IPv6) leave by, sorted; empty when the route
// table cannot be read.
void ReadDefaultRoutes(std::vector<std::uint32_t>& interfaces) {
    interfaces.clear();
    MIB_IPFORWARD_TABLE2* routes = nullptr;
    if (::GetIpForwardTable2(AF_UNSPEC, &routes) != NO_ERROR || routes == nullptr) {
        return;
    }
    for (ULONG i = 0; i < routes->NumEntries; ++i) {
        if (routes->Table[i].DestinationPrefix.PrefixLength == 0) {
            interfaces.push_back(routes->Table[i].InterfaceIndex);
        }
    }
    ::FreeMibTable(routes);
    std::sort(interfaces.begin(), interfaces.end());
}

} // namespace

bool IpHelperInterfaceTable::ReadInterfaces(std::vector<InterfaceRow>& rows) {
    MIB_IF_TABLE2* table = nullptr;
    if (::GetIfTable2(&table) != NO_ERROR || table == nullptr) {
        return false;
    }
    rows.clear();
    for (ULONG i = 0; i < table->NumEntries; ++i) {
        const MIB_IF_ROW2& r = table->Table[i];
        // A filter interface is a layer over an adapter that is listed too, with the same
        // traffic: counting both would count it twice.
        if (r.InterfaceAndOperStatusFlags.FilterInterface) {
            continue;
        }
        InterfaceRow& row = rows.emplace_back();
        row.index = r.InterfaceIndex;
        row.name = WideToUtf8(r.Alias);
        row.description = Describe(r.InterfaceIndex, r.Alias, r.Description);
        row.loopback = r.Type == IF_TYPE_SOFTWARE_LOOPBACK;
        row.hardware = r.InterfaceAndOperStatusFlags.HardwareInterface != FALSE;
        row.kind.assign(WindowsInterfaceKind(row.hardware, WideToUtf8(r.Description)));
        row.connected = r.OperStatus == IfOperStatusUp;
        row.speedBitsPerSecond = r.ReceiveLinkSpeed == ~0ULL ? 0 : r.ReceiveLinkSpeed;
        const std::size_t macLength =
            std::min<std::size_t>(r.PhysicalAddressLength, row.hardwareAddress.size());
        std::memcpy(row.hardwareAddress.data(), r.PhysicalAddress, macLength);
        row.received = r.InOctets;
        row.sent = r.OutOctets;
        row.counterBits = 64;
    }
    ::FreeMibTable(table);
    // Only an interface that is no hardware needs a default route to be counted; a machine
    // of hardware interfaces alone never reads the route table.
    const bool needRoutes = std::any_of(rows.begin(), rows.end(), [](const InterfaceRow& row) {
        return !row.loopback && !row.hardware;
    });
    if (needRoutes) {
        ReadDefaultRoutes(defaultRoutes_);
    } else {
        defaultRoutes_.clear();
    }
    for (InterfaceRow& row : rows) {
        row.defaultRoute =
            std::binary_search(defaultRoutes_.begin(), defaultRoutes_.end(), row.index);
    }
    std::sort(rows.begin(), rows.end(),
              [](const InterfaceRow& a, const InterfaceRow& b) { return a.index < b.index; });
    // Interfaces that are gone take their cached descriptions along; the issued list stays,
    // so a description is never handed to another interface later.
    std::erase_if(known_, [&](const Known& k) {
        return std::none_of(rows.begin(), rows.end(),
                            [&](const InterfaceRow& row) { return row.index == k.index; });
    });
    return true;
}

bool IpHelperInterfaceTable::ReadAddresses(std::vector<AddressRow>& rows) {
    // MIB_IPADDRTABLE already contains one row, so the first try has room for 17 addresses.
    std::vector<unsigned char> buffer(sizeof(MIB_IPADDRTABLE) + 16 * sizeof(MIB_IPADDRROW));
    ULONG size = static_cast<ULONG>(buffer.size());
    DWORD result = ERROR_INSUFFICIENT_BUFFER;
    // The table may grow between the size query and the read.
    for (int attempt = 0; attempt < 4 && result == ERROR_INSUFFICIENT_BUFFER; ++attempt) {
        // When the buffer is too small, the call below stores the needed size in `size`, and the
        // next round grows to it. The first round changes nothing.
        buffer.resize(size);
        result = ::GetIpAddrTable(reinterpret_cast<MIB_IPADDRTABLE*>(buffer.data()), &size, FALSE);
    }
    // Also reached when the table outgrew the buffer on all four tries.
    if (result != NO_ERROR) {
        return false;
    }
    const auto* table = reinterpret_cast<const MIB_IPADDRTABLE*>(buffer.data());
    rows.clear();
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        rows.push_back({table->table[i].dwIndex, table->table[i].dwAddr});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const AddressRow& a, const AddressRow& b) {
        return ntohl(a.address) < ntohl(b.address);
    });
    return true;
}

} // namespace brennix
