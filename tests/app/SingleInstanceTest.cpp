/*
 * Checks how a later start of the program finds the one already running, through a lock and a
 * local socket. The first start takes the lock and then listens; a later one finds the lock held
 * and asks over the socket, which ends in an answer or, if the holder goes away meanwhile, in
 * taking the lock itself. Answers come from the event loop, so a test that expects one must keep
 * that loop turning while the question waits on another thread.
 */
#include "app/SingleInstance.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A later start's question, asked from another thread while this one answers.
template <typename F> auto AskMeanwhile(F ask) {
    // The question blocks its thread until it is settled, so asking from this thread would stop
    // the event loop that has to answer it. The wait is cut into 10 ms steps with events handled
    // in between.
    auto asked = std::async(std::launch::async, ask);
    while (asked.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    return asked.get();
}

// The folder must exist, since directory_iterator throws otherwise. Lock files and other entries
// are not counted.
int Sockets(const std::string& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        count += entry.is_socket() ? 1 : 0;
    }
    return count;
}

class SingleInstanceTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the path is ready here. Mode 0700
    // keeps the folder private, as the socket's folder has to be.
    SingleInstanceTest() { ::mkdir(run.c_str(), 0700); }

    TempDir dir;
    std::string settings = dir.file("brennix.ini");
    std::string run = dir.file("run");
};

TEST_F(SingleInstanceTest, TheSocketLivesInAFolderOfTheUsersOwn) {
    struct Case {
        const char* what;
        bool runtimeDirSet;
        std::string folder;
    };
    // Without a runtime folder the socket goes into a folder named after the user id, below the
    // temporary folder passed as the third argument. Unlike run, that folder is not made by the
    // fixture.
    const Case cases[] = {
        {"runtime folder", true, run},
        {"no runtime folder", false, dir.file("brennix-" + std::to_string(::getuid()))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SingleInstance first(settings, c.runtimeDirSet ? run.c_str() : nullptr, dir.path());
        ASSERT_EQ(first.TakeLock(), SingleInstance::Start::First);
        int shown = 0;
        first.Listen([&shown] { ++shown; });
        ASSERT_EQ(Sockets(c.folder), 1);
        EXPECT_TRUE(SingleInstance::ServerName(settings, c.folder).startsWith(c.folder.c_str()));
        struct stat st {};
        ASSERT_EQ(::lstat(c.folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);

        // A second object in the same process is refused the lock as well, so one test can play
        // both starts.
        SingleInstance later(settings, c.runtimeDirSet ? run.c_str() : nullptr, dir.path());
        EXPECT_EQ(later.TakeLock(), SingleInstance::Start::Running);
        EXPECT_EQ(AskMeanwhile([&] { return later.AskRunningToShowOptions(5000); }),
                  SingleInstance::Asked::Answered);
        EXPECT_EQ(shown, 1);
    }
    EXPECT_EQ(Sockets(run), 0) << "the socket goes with the monitor";
}

TEST_F(SingleInstanceTest, ASocketLeftByAKilledMonitorIsReplaced) {
    const QString name = SingleInstance::ServerName(settings, run);
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name.toLocal8Bit().constData());
    // Binding creates the socket's file and closing the descriptor does not remove it, which
    // leaves the same dead name as a killed process would.
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);

    SingleInstance first(settings, run.c_str(), dir.path());
    ASSERT_EQ(first.TakeLock(), SingleInstance::Start::First);
    testing::internal::CaptureStderr();
    first.Listen([] {});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    SingleInstance later(settings, run.c_str(), dir.path());
    EXPECT_TRUE(AskMeanwhile([&] { return later.AskRunningOnce(5000); }));
}

TEST_F(SingleInstanceTest, AFolderThatIsNotPrivateGetsNoSocket) {
    // No runtime folder, and the fallback's name taken by a folder open to everyone.
    const std::string taken = dir.file("brennix-" + std::to_string(::getuid()));
    ASSERT_EQ(::mkdir(taken.c_str(), 0700), 0);
    // The mode given to mkdir is cut down by the umask, so the open mode is set with chmod, which
    // the umask does not touch.
    ASSERT_EQ(::chmod(taken.c_str(), 0777), 0);
    SingleInstance first(settings, nullptr, dir.path());
    ASSERT_EQ(first.TakeLock(), SingleInstance::Start::First);
    testing::internal::CaptureStderr();
    first.Listen([] {});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(taken + " is open to other users"), std::string::npos) << said;
    EXPECT_EQ(Sockets(taken), 0);
    struct stat st {};
    ASSERT_EQ(::lstat(taken.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0777u) << "left as it was";
}

TEST_F(SingleInstanceTest, AStartWhileTheMonitorEndsTakesTheLock) {
    auto running = std::make_unique<SingleInstance>(settings, run.c_str(), dir.path());
    ASSERT_EQ(running->TakeLock(), SingleInstance::Start::First);
    running->Listen([] {});
    // The monitor's event loop has ended: it answers no more and is about to let the lock go.
    running->StopListening();
    SingleInstance later(settings, run.c_str(), dir.path());
    ASSERT_EQ(later.TakeLock(), SingleInstance::Start::Running);
    // The question begins while the lock is still held and nobody answers. After 300 ms the holder
    // is destroyed, and the waiting start must notice the free lock within its 5000 ms.
    auto asked =
        std::async(std::launch::async, [&] { return later.AskRunningToShowOptions(5000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    running.reset();
    EXPECT_EQ(asked.get(), SingleInstance::Asked::LockTaken);
    SingleInstance third(settings, run.c_str(), dir.path());
    EXPECT_EQ(third.TakeLock(), SingleInstance::Start::Running) << "the later start holds it";
}

// The iterator's own descriptor is part of each count, so it cancels out when two counts are
// compared.
int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

// Connections that never say a word: only a few are heard at a time, each for a short while,
// and a later start is answered all the same.
TEST_F(SingleInstanceTest, IdleConnectionsNeitherPileUpNorKeepALaterStartOut) {
    SingleInstance first(settings, run.c_str(), dir.path());
    ASSERT_EQ(first.TakeLock(), SingleInstance::Start::First);
    int shown = 0;
    first.Listen([&shown] { ++shown; });
    const QString name = SingleInstance::ServerName(settings, run);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name.toLocal8Bit().constData());
    constexpr int kIdle = 12;
    std::vector<int> idle;
    for (int i = 0; i < kIdle; ++i) {
        idle.push_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        // A connect to a listening local socket succeeds once it is queued, before it is accepted,
        // so these calls need no running event loop.
        ASSERT_EQ(::connect(idle.back(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    // Counted before the event loop has run, so the clients' ends are included but no accepted
    // ones. The check after the wait allows kPendingLimit accepted ends and two to spare.
    const int withClients = OpenDescriptors();
    QTest::qWait(200);
    // The idle clients' own ends stay open here; of the monitor's ends only the few heard are.
    EXPECT_LE(OpenDescriptors(), withClients + static_cast<int>(SingleInstance::kPendingLimit) + 2);
    SingleInstance later(settings, run.c_str(), dir.path());
    EXPECT_EQ(later.TakeLock(), SingleInstance::Start::Running);
    EXPECT_EQ(AskMeanwhile([&] { return later.AskRunningToShowOptions(5000); }),
              SingleInstance::Asked::Answered);
    EXPECT_EQ(shown, 1);
    // After their time the last idle ones are let go too: the clients see their ends close.
    QTest::qWait(SingleInstance::kHandOverMs + 300);
    int closed = 0;
    for (const int fd : idle) {
        char byte = 0;
        // recv gives 0 only when the other end has closed; a connection still open but silent
        // gives -1 because of MSG_DONTWAIT.
        closed += ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0 ? 1 : 0;
        ::close(fd);
    }
    EXPECT_EQ(closed, kIdle);
}

TEST_F(SingleInstanceTest, WithNothingRunningAskingOnceMakesNothing) {
    SingleInstance start(settings, nullptr, dir.path());
    EXPECT_FALSE(start.AskRunningOnce(200));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    // The fixture itself made "run", so it is the one name expected.
    EXPECT_EQ(names, std::vector<std::string>{"run"}) << "no lock file, no folder";
}

} // namespace
