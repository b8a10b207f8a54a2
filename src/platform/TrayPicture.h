#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brennix {

// The tip as a Linux host shows it: lines broken by plain line feeds. The core's texts break
// them with CR LF, as the Windows shell wants; a carriage return alone breaks a line too.
std::string HostText(std::string_view text);

// The tray picture (rows top-down, 0xXXRRGGBB, the top byte not read) drawn into another
// size: each target pixel is the average of the source pixels it covers, so a smaller icon
// keeps thin lines as a lighter shade instead of dropping them. The result is 0x00RRGGBB.
std::vector<std::uint32_t> ScalePicture(const std::uint32_t* pixels, int width, int height,
                                        int toWidth, int toHeight);

// The picture as a StatusNotifier host reads it: per pixel alpha, red, green, blue bytes,
// fully opaque.
std::vector<std::uint8_t> ArgbBytes(const std::vector<std::uint32_t>& pixels);

} // namespace brennix
