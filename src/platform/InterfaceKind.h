#pragma once

#include <string_view>

namespace brennix {

// The kind a Windows interface is given in its row: none for a hardware interface,
// "vethernet" for a Hyper-V virtual Ethernet adapter (the host's own connection where it
// carries the default route, as over an external switch), "virtual" for every other one
// (the Default Switch's NAT, VirtualBox and VMware host adapters, VPN adapters).
std::string_view WindowsInterfaceKind(bool hardwareInterface, std::string_view description);

} // namespace brennix
