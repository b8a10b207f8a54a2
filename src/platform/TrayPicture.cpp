/*
 * Prepares the tray's tip and picture for a Linux host. Line breaks become plain line feeds, and
 * the 32-bit pixels are resized by area averaging and then laid out as bytes. The functions share
 * no state, and the pixels ScalePicture returns can go straight into ArgbBytes.
 */
#include "platform/TrayPicture.h"

#include <algorithm>

namespace brennix {

std::string HostText(std::string_view text) {
    std::string host;
    host.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF is dropped because its LF is copied next: "a\r\nb\rc" becomes
        // "a\nb\nc".
        if (text[i] != '\r') {
            host.push_back(text[i]);
        } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
            host.push_back('\n');
        }
    }
    return host;
}

std::vector<std::uint32_t> ScalePicture(const std::uint32_t* pixels, int width, int height,
                                        int toWidth, int toHeight) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(std::max(0, toWidth)) *
                                   static_cast<std::size_t>(std::max(0, toHeight)));
    // Leaves before the divisions by toWidth and toHeight below; an empty source gives a target of
    // zeros.
    if (width <= 0 || height <= 0 || out.empty()) {
        return out;
    }
    // Source and target edges on a common grid of width × toWidth columns (height × toHeight
    // rows): each target pixel sums the overlap of every source pixel it covers.
    for (int ty = 0; ty < toHeight; ++ty) {
        // From 32 rows to 24, target row 1 spans 32 to 64 on the grid, where a source row is 24
        // high: rows 1 and 2 weigh 16 each.
        const long y0 = static_cast<long>(ty) * height;
        const long y1 = y0 + height;
        for (int tx = 0; tx < toWidth; ++tx) {
            const long x0 = static_cast<long>(tx) * width;
            const long x1 = x0 + width;
            std::uint64_t sum[3] = {0, 0, 0};
            std::uint64_t area = 0;
            for (long sy = y0 / toHeight; sy < height && sy * toHeight < y1; ++sy) {
                const long h = std::min(y1, (sy + 1) * toHeight) - std::max(y0, sy * toHeight);
                for (long sx = x0 / toWidth; sx < width && sx * toWidth < x1; ++sx) {
                    const long w = std::min(x1, (sx + 1) * toWidth) - std::max(x0, sx * toWidth);
                    const auto weight = static_cast<std::uint64_t>(w * h);
                    const std::uint32_t p = pixels[sy * width + sx];
                    sum[0] += ((p >> 16) & 0xFF) * weight;
                    sum[1] += ((p >> 8) & 0xFF) * weight;
                    sum[2] += (p & 0xFF) * weight;
                    area += weight;
                }
            }
            // `area` comes to width × height; adding half of it rounds to the nearest value.
            const auto channel = [&](int i) {
                return static_cast<std::uint32_t>((sum[i] + area / 2) / area);
            };
            out[static_cast<std::size_t>(ty) * static_cast<std::size_t>(toWidth) +
                static_cast<std::size_t>(tx)] = channel(0) << 16 | channel(1) << 8 | channel(2);
        }
    }
    return out;
}

std::vector<std::uint8_t> ArgbBytes(const std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels.size() * 4);
    for (const std::uint32_t p : pixels) {
        // Bytes are pushed one by one, so their order does not depend on the machine's.
        bytes.push_back(0xFF);
        bytes.push_back(static_cast<std::uint8_t>(p >> 16));
        bytes.push_back(static_cast<std::uint8_t>(p >> 8));
        bytes.push_back(static_cast<std::uint8_t>(p));
    }
    return bytes;
}

} // namespace brennix
