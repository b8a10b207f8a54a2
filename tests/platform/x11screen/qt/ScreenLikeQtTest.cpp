// The X screens read without Qt against what Qt itself says on the same X server, under the
// monitors, dots per inch and environment the calling script set up. BRENNIX_EXPECT_RATIO and
// BRENNIX_EXPECT_MONITORS ("x,y,w,h;...") also pin the answer, so a case where both sides
// went wrong the same way still fails.

#include "platform/qt/QtScreen.h"
#include "platform/x11screen/X11Screen.h"

#include <QGuiApplication>
#include <charconv>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string_view>
#include <xcb/xcb.h>

namespace brennix {
namespace {

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

std::string Text(const std::vector<MonitorArea>& monitors) {
    std::ostringstream out;
    for (const MonitorArea& m : monitors) {
        out << m.left << ',' << m.top << ',' << m.width << ',' << m.height << ';';
    }
    std::string text = out.str();
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

class ScreenLikeQt : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb") {
            GTEST_SKIP() << "needs Qt on an X server (QT_QPA_PLATFORM=xcb)";
        }
        int screenNumber = 0;
        connection_.reset(xcb_connect(nullptr, &screenNumber));
        ASSERT_EQ(xcb_connection_has_error(connection_.get()), 0);
        const char* display = std::getenv("DISPLAY");
        screen_ = std::make_unique<X11Screen>(connection_.get(), screenNumber,
                                              display != nullptr ? display : "");
    }
    std::unique_ptr<xcb_connection_t, Disconnect> connection_;
    std::unique_ptr<X11Screen> screen_;
    QtScreen qt_;
};

TEST_F(ScreenLikeQt, MonitorsAreQtsScreens) {
    EXPECT_EQ(Text(screen_->Monitors()), Text(qt_.Monitors()));
    if (const char* expected = std::getenv("BRENNIX_EXPECT_MONITORS")) {
        EXPECT_EQ(Text(screen_->Monitors()), expected);
    }
}

TEST_F(ScreenLikeQt, PrimarySizesAreQtsPrimaryScreen) {
    EXPECT_EQ(screen_->PrimarySize(), qt_.PrimarySize());
    EXPECT_EQ(screen_->PrimaryPixelSize(), qt_.PrimaryPixelSize());
}

TEST_F(ScreenLikeQt, DevicePixelRatioIsQts) {
    EXPECT_DOUBLE_EQ(screen_->DevicePixelRatio(), qApp->devicePixelRatio());
    if (const char* expected = std::getenv("BRENNIX_EXPECT_RATIO")) {
        // Not atof: Qt has set the C library's locale, which may write "1,5".
        double ratio = 0;
        const std::string_view text(expected);
        std::from_chars(text.data(), text.data() + text.size(), ratio);
        EXPECT_DOUBLE_EQ(screen_->DevicePixelRatio(), ratio);
    }
}

} // namespace
} // namespace brennix
