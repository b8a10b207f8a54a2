// Qt loaded into a running program joins its loop: Qt's dispatcher serves the program's
// sources, and the program's loop serves Qt's timers and posted events.
#include "platform/linux/GlibEventLoop.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

using namespace brennix;
using namespace std::chrono_literals;

namespace {

TEST(QtJoinsTheLoop, QtsLoopServesTheProgramsSources) {
    GlibEventLoop loop;
    int ticks = 0;
    loop.AddTimer(1ms, [&] {
        if (++ticks == 3) {
            QCoreApplication::quit();
        }
        return ticks < 3;
    });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0) << "the program's timer ended Qt's loop";
    EXPECT_EQ(ticks, 3);
}

TEST(QtJoinsTheLoop, TheProgramsLoopServesQt) {
    GlibEventLoop loop;
    bool fired = false;
    bool posted = false;
    QTimer::singleShot(1, [&] { fired = true; });
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { posted = true; }, Qt::QueuedConnection);
    loop.AddTimer(50ms, [&] {
        loop.Quit();
        return false;
    });
    loop.Run();
    EXPECT_TRUE(fired) << "a Qt timer";
    EXPECT_TRUE(posted) << "a queued call";
}

} // namespace
