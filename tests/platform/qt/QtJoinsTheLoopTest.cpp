// Qt loaded into a running program joins its loop: Qt's dispatcher serves the program's
// sources, in Qt's loop and in the nested loops of its menus and dialogs. The program's loop
// need not serve Qt: once Qt is loaded the program runs Qt's loop instead of its own.
#include "platform/linux/EpollEventLoop.h"
#include "platform/qt/QtJoinedLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace brennix;
using namespace std::chrono_literals;

namespace {

struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
};

TEST(QtJoinsTheLoop, QtsLoopServesTheProgramsSources) {
    EpollEventLoop loop;
    const auto joined = JoinLoop(loop);
    Pipe pipe;
    int ticks = 0;
    int posted = 0;
    int heard = 0;
    loop.WatchFd(pipe.fds[0], IEventLoop::Readable, [&](unsigned) {
        char c;
        heard += static_cast<int>(::read(pipe.fds[0], &c, 1));
    });
    loop.Post([&] { ++posted; });
    loop.AddTimer(1ms, [&] {
        if (++ticks == 3) {
            QCoreApplication::quit();
        }
        return ticks < 3;
    });
    ASSERT_EQ(::write(pipe.fds[1], "x", 1), 1);
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0) << "the program's timer ended Qt's loop";
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(heard, 1);
}

// A nested Qt loop entered from inside one of the program's calls (a menu opened on a click
// the program's X connection told) goes on serving the program's other sources; that call's
// own source waits until it returns.
TEST(QtJoinsTheLoop, ANestedQtLoopInsideTheProgramsCallServesItsOtherSources) {
    EpollEventLoop loop;
    const auto joined = JoinLoop(loop);
    Pipe pipe;
    int clicks = 0;
    int ticks = 0;
    int posted = 0;
    int nestedStatus = -1;
    loop.WatchFd(pipe.fds[0], IEventLoop::Readable, [&](unsigned) {
        if (++clicks > 1) {
            char c;
            EXPECT_EQ(::read(pipe.fds[0], &c, 1), 1);
            QCoreApplication::quit();
            return;
        }
        // Left unread while the nested loop runs.
        QEventLoop menu;
        loop.Post([&] { ++posted; });
        loop.AddTimer(1ms, [&] {
            if (++ticks == 3) {
                menu.exit(0);
            }
            return ticks < 3;
        });
        QTimer::singleShot(10000, &menu, [&] { menu.exit(1); });
        nestedStatus = menu.exec();
    });
    ASSERT_EQ(::write(pipe.fds[1], "x", 1), 1);
    QTimer::singleShot(20000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(nestedStatus, 0) << "the program's timer ended the nested loop";
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(clicks, 2) << "called again only once its call had returned";
}

} // namespace
