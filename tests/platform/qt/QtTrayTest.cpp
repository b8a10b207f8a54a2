#include "platform/qt/QtTray.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRENNIX_HAS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BRENNIX_HAS_ASAN 1
#endif

#ifdef BRENNIX_HAS_ASAN
// The sanitizer's allocator replaces malloc's statistics; GCC ships the function without
// its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

std::size_t HeapInUse() {
#ifdef BRENNIX_HAS_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Paints the icon the way an XEmbed tray window does: scaled into the size the panel gives.
void PaintLikeTheTray(const QIcon& icon, QImage& target) {
    QPainter painter(&target);
    icon.paint(&painter, QRect(0, 0, target.width(), target.height()));
}

// The monitor updates the icon every second tick all day long: each update must replace the
// last picture, not pile up copies of it somewhere in the toolkit.
TEST(QtTray, UpdatingThePictureAllDayDoesNotAccumulateMemory) {
    brennix::QtTray tray;
    std::array<std::uint32_t, 32 * 32> pixels{};
    QImage panel(22, 22, QImage::Format_ARGB32_Premultiplied);
    const auto update = [&](int round) {
        pixels.fill(0x00102030u + static_cast<std::uint32_t>(round));
        tray.Update(pixels.data(), "D: " + std::to_string(round));
        PaintLikeTheTray(tray.Icon(), panel);
    };
    for (int round = 0; round < 200; ++round) {
        update(round);
    }
    const std::size_t before = HeapInUse();
    for (int round = 200; round < 3200; ++round) {
        update(round);
    }
    const std::size_t after = HeapInUse();
    // 3000 pictures of 22 × 22 pixels kept would be about 6 MB.
    EXPECT_LT(after, before + 512 * 1024) << "grew by " << (after - before) << " bytes";
}

TEST(QtTray, ShowsTheLatestPictureAtAnySize) {
    brennix::QtTray tray;
    std::array<std::uint32_t, 32 * 32> pixels{};
    pixels.fill(0x00FF0000u);
    tray.Update(pixels.data(), "first");
    pixels.fill(0x0000FF00u);
    tray.Update(pixels.data(), "second");
    for (const int size : {16, 22, 32, 48}) {
        QImage panel(size, size, QImage::Format_ARGB32_Premultiplied);
        panel.fill(Qt::black);
        PaintLikeTheTray(tray.Icon(), panel);
        EXPECT_EQ(panel.pixel(size / 2, size / 2), 0xFF00FF00u) << size;
        const QPixmap pixmap = tray.Icon().pixmap(size, size);
        ASSERT_FALSE(pixmap.isNull()) << size;
        EXPECT_EQ(pixmap.toImage().pixel(size / 2, size / 2), 0xFF00FF00u) << size;
    }
}

// A style change takes the icon away and adds it again in one go; the icon stays (an XEmbed
// icon hidden and shown is re-embedded by the panel). Taken away alone, it goes.
TEST(QtTray, TakenAwayOnlyWhenNotAddedAgainInTheSameTurn) {
    struct Case {
        const char* steps; // a: Add, r: Remove, e: let the event loop run (it runs at the end)
        bool shown;
    };
    const Case cases[] = {{"ara", true},  {"ar", false},   {"arra", true},
                          {"area", true}, {"arar", false}, {"arae", true}};
    std::array<std::uint32_t, 32 * 32> pixels{};
    for (const auto& c : cases) {
        brennix::QtTray tray;
        tray.Update(pixels.data(), "tip");
        for (const char* step = c.steps; *step != 0; ++step) {
            if (*step == 'a') {
                tray.Add();
            } else if (*step == 'r') {
                tray.Remove();
            } else {
                QCoreApplication::processEvents();
            }
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(tray.Shown(), c.shown) << c.steps;
    }
}

// The core breaks the tip's lines with CR LF, as the Windows shell wants them; a Linux host
// shows a carriage return as a box or a blank, so it is handed plain line feeds.
TEST(QtTray, TheTipReachesTheHostWithPlainLineFeeds) {
    struct Case {
        const char* tip;
        const char* host;
    };
    const Case cases[] = {{"DL: 1.0 kB/s\r\nUL: 2.0 kB/s", "DL: 1.0 kB/s\nUL: 2.0 kB/s"},
                          {"a\r\nb\r\nc", "a\nb\nc"},
                          {"a\rb", "a\nb"},
                          {"a\nb", "a\nb"},
                          {"41 / 100 GB \u00b7 12 days left", "41 / 100 GB \u00b7 12 days left"}};
    std::array<std::uint32_t, 32 * 32> pixels{};
    brennix::QtTray tray;
    for (const Case& c : cases) {
        tray.Update(pixels.data(), c.tip);
        EXPECT_EQ(tray.ToolTip(), QString::fromUtf8(c.host)) << c.tip;
    }
}

std::vector<brennix::TrayMenuEntry> SomeMenu() {
    return {{"Title"},
            {""},
            {"&Hide"},
            {"&Always on Top", true, true},
            {"&History", false, false, false}};
}

// The desktop's copy of the menu: captions, separators, check marks and greying as given, and
// changed in place (the host keeps its items) while the separators stay where they were.
TEST(QtTray, TheMenuFollowsTheEntries) {
    brennix::QtTray tray;
    tray.SetMenu(SomeMenu());
    const auto shown = [&tray] {
        std::vector<brennix::TrayMenuEntry> entries;
        for (const QAction* action : tray.Menu().actions()) {
            entries.push_back({action->isSeparator() ? "" : action->text().toStdString(),
                               action->isCheckable(), action->isChecked(), action->isEnabled()});
        }
        return entries;
    };
    EXPECT_EQ(shown(), SomeMenu());
    const QList<QAction*> before = tray.Menu().actions();

    auto changed = SomeMenu();
    changed[2].caption = "S&how";
    changed[3].checked = false;
    changed[4].enabled = true;
    tray.SetMenu(changed);
    EXPECT_EQ(shown(), changed);
    EXPECT_EQ(tray.Menu().actions(), before) << "the same items, changed";

    changed.insert(changed.begin() + 1, brennix::TrayMenuEntry{"&Options"});
    tray.SetMenu(changed);
    EXPECT_EQ(shown(), changed);
}

// A choice reaches the program once the event loop runs, not inside the host's call; the
// check mark stays as the program last said until it says otherwise.
TEST(QtTray, AChoiceNamesTheEntryAndLeavesTheCheckMarkToTheProgram) {
    brennix::QtTray tray;
    tray.SetMenu(SomeMenu());
    std::optional<std::size_t> chosen;
    tray.OnMenuChosen([&chosen](std::size_t index) { chosen = index; });
    QAction* onTop = tray.Menu().actions()[3];
    onTop->trigger();
    EXPECT_FALSE(chosen.has_value());
    QCoreApplication::processEvents();
    EXPECT_EQ(chosen, 3u);
    EXPECT_TRUE(onTop->isChecked());

    auto changed = SomeMenu();
    changed[3].checked = false;
    tray.SetMenu(changed);
    EXPECT_FALSE(onTop->isChecked());
}

// Without a StatusNotifier host the icon is an XEmbed one, which would pop up a menu it was
// given itself, beside the program's own: it gets none.
TEST(QtTray, AnXEmbedIconIsGivenNoMenu) {
    brennix::QtTray tray;
    tray.SetMenu(SomeMenu());
    EXPECT_FALSE(tray.ExportsMenu());
}

} // namespace
