#pragma once

#include "platform/InterfaceTable.h"

#include <string_view>
#include <vector>

namespace brennix {

// Link kinds that carry traffic between the machine and its own containers and virtual
// machines (bridges, veth pairs, taps, macvlan/ipvlan, overlays): what crosses them also
// crosses the machine's own connection, or never leaves the machine at all.
bool IsLocalLinkKind(std::string_view kind);

// Which interfaces the all-adapters sum counts, so that each byte entering or leaving the
// machine is counted once. `inSum[i]` tells it for `rows[i]` (rows sorted by index):
// - loopback never;
// - a link counts when it is hardware, of a kind that is not local, or local but carrying a
//   default route (a container's own veth, a bridge that holds the host's connection);
// - except when a link it is enslaved to (directly or further up) counts: the bridge or bond
//   carries the port's traffic, so a host whose eth0 is a port of br0 counts br0 only;
// - when nothing counts by those rules (no hardware, no default route: an isolated
//   namespace), every link that is not enslaved counts, so the sum is never empty for want
//   of knowing the way out.
// Reuses the storage of `inSum`.
void AdaptersInSum(const std::vector<InterfaceRow>& rows, std::vector<bool>& inSum);
std::vector<bool> AdaptersInSum(const std::vector<InterfaceRow>& rows);

} // namespace brennix
