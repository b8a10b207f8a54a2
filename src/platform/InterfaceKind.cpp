/*
 * Decides by the hardware flag first, then by how the description starts, so a numbered Hyper-V
 * adapter matches too.
 */
#include "platform/InterfaceKind.h"

namespace brennix {

std::string_view WindowsInterfaceKind(bool hardwareInterface, std::string_view description) {
    if (hardwareInterface) {
        return {};
    }
    constexpr std::string_view kHyperV = "Hyper-V Virtual Ethernet Adapter";
    return description.substr(0, kHyperV.size()) == kHyperV ? "vethernet" : "virtual";
}

} // namespace brennix
