#include "traffic/AdapterSum.h"

#include <algorithm>
#include <array>

namespace brennix {

namespace {

// How far up a chain of masters is followed (a port of a bond in a bridge is two steps);
// the kernel allows no cycles, this only keeps a malformed table from looping.
constexpr int kMasterDepth = 8;

bool CountsOnItsOwn(const InterfaceRow& row) {
    return !row.loopback && (row.hardware || !IsLocalLinkKind(row.kind) || row.defaultRoute);
}

const InterfaceRow* Master(const std::vector<InterfaceRow>& rows, const InterfaceRow& row) {
    if (row.masterIndex == 0 || row.masterIndex == row.index) {
        return nullptr;
    }
    const auto it = std::lower_bound(
        rows.begin(), rows.end(), row.masterIndex,
        [](const InterfaceRow& r, std::uint32_t index) { return r.index < index; });
    return it != rows.end() && it->index == row.masterIndex ? &*it : nullptr;
}

bool UnderACountedMaster(const std::vector<InterfaceRow>& rows, const InterfaceRow& row) {
    const InterfaceRow* up = &row;
    for (int depth = 0; depth < kMasterDepth; ++depth) {
        up = Master(rows, *up);
        if (up == nullptr) {
            return false;
        }
        // The topmost master that counts on its own counts: it covers everything below.
        if (CountsOnItsOwn(*up)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool IsLocalLinkKind(std::string_view kind) {
    static constexpr std::array<std::string_view, 15> kKinds{
        "veth",   "bridge", "tap",   "macvlan",     "macvtap",   "ipvlan",  "ipvtap", "vxlan",
        "geneve", "netkit", "dummy", "openvswitch", "vethernet", "virtual", "nlmon"};
    return std::find(kKinds.begin(), kKinds.end(), kind) != kKinds.end();
}

void AdaptersInSum(const std::vector<InterfaceRow>& rows, std::vector<bool>& inSum) {
    inSum.assign(rows.size(), false);
    bool any = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        inSum[i] = CountsOnItsOwn(rows[i]) && !UnderACountedMaster(rows, rows[i]);
        any = any || inSum[i];
    }
    if (any) {
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        inSum[i] = !rows[i].loopback && Master(rows, rows[i]) == nullptr;
    }
}

std::vector<bool> AdaptersInSum(const std::vector<InterfaceRow>& rows) {
    std::vector<bool> inSum;
    AdaptersInSum(rows, inSum);
    return inSum;
}

} // namespace brennix
