#include "platform/TrayPicture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

using namespace brennix;

namespace {

// The core breaks the tip's lines with CR LF, as the Windows shell wants them; a Linux host
// shows a carriage return as a box or a blank, so it is handed plain line feeds.
TEST(HostText, TheTipReachesTheHostWithPlainLineFeeds) {
    struct Case {
        const char* tip;
        const char* host;
    };
    const Case cases[] = {{"DL: 1.0 kB/s\r\nUL: 2.0 kB/s", "DL: 1.0 kB/s\nUL: 2.0 kB/s"},
                          {"a\r\nb\r\nc", "a\nb\nc"},
                          {"a\rb", "a\nb"},
                          {"a\nb", "a\nb"},
                          {"a\r", "a\n"},
                          {"a\r\r\nb", "a\n\nb"},
                          {"41 / 100 GB \u00b7 12 days left", "41 / 100 GB \u00b7 12 days left"}};
    for (const Case& c : cases) {
        EXPECT_EQ(HostText(c.tip), c.host) << c.tip;
    }
}

std::vector<std::uint32_t> Filled(int size, std::uint32_t colour) {
    return std::vector<std::uint32_t>(static_cast<std::size_t>(size * size), colour);
}

// Any size the panel gives shows the whole picture: a plain colour stays that colour, the
// top byte is dropped, and a picture scaled to its own size is itself.
TEST(ScalePicture, ShowsThePictureAtAnySize) {
    const auto red = Filled(32, 0xAAFF0000u);
    for (const int size : {1, 16, 20, 22, 24, 32, 48, 64}) {
        const auto scaled = ScalePicture(red.data(), 32, 32, size, size);
        ASSERT_EQ(scaled.size(), static_cast<std::size_t>(size * size));
        for (const std::uint32_t p : scaled) {
            ASSERT_EQ(p, 0x00FF0000u) << size;
        }
    }
    std::vector<std::uint32_t> ramp(32 * 32);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = static_cast<std::uint32_t>(i * 977u) & 0xFFFFFFu;
    }
    EXPECT_EQ(ScalePicture(ramp.data(), 32, 32, 32, 32), ramp);
}

// Halving averages each 2 × 2 block; a one-pixel line on a smaller icon stays as a shade
// where plain sampling could drop it.
TEST(ScalePicture, ASmallerIconAveragesWhatEachPixelCovers) {
    const std::array<std::uint32_t, 4> block = {0x00000000u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu};
    EXPECT_EQ(ScalePicture(block.data(), 2, 2, 1, 1), std::vector<std::uint32_t>{0x00404040u});
    auto line = Filled(32, 0);
    for (int x = 0; x < 32; ++x) {
        line[static_cast<std::size_t>(5 * 32 + x)] = 0x00FFFFFFu;
    }
    const auto scaled = ScalePicture(line.data(), 32, 32, 16, 16);
    EXPECT_EQ(scaled[2 * 16 + 7], 0x00808080u) << "the line's row, half covered";
    EXPECT_EQ(scaled[3 * 16 + 7], 0u);
}

TEST(ArgbBytes, OpaqueAlphaThenRedGreenBlue) {
    EXPECT_EQ(ArgbBytes({0x00123456u, 0xFF000001u}),
              (std::vector<std::uint8_t>{0xFF, 0x12, 0x34, 0x56, 0xFF, 0x00, 0x00, 0x01}));
}

} // namespace
