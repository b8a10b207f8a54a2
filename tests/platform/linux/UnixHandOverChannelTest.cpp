/*
 * Plays several starts of the program against one another inside one test process, to check that a
 * later start finds the running one by its lock and hands over to it through a Unix socket. A
 * start takes the lock first and then listens; it answers while the event loop is dispatched, so
 * the test thread serves the loop while the question is put from another thread. Stale sockets,
 * folders open to others and idle connections are played through as well.
 */
#include "platform/linux/UnixHandOverChannel.h"
#include "instance/InstancePolicy.h"
#include "platform/linux/EpollEventLoop.h"
#include "platform/linux/LockFile.h"
#include "support/TempDir.h"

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

namespace brennix {
namespace {

using namespace std::chrono_literals;
using Start = TInstancePolicy::Start;
using Asked = TInstancePolicy::Asked;

// Serves the loop for `ms`, as the running program does.
void ServeFor(EpollEventLoop& loop, std::chrono::milliseconds ms) {
    const auto end = std::chrono::steady_clock::now() + ms;
    while (std::chrono::steady_clock::now() < end) {
        loop.DispatchReady();
        std::this_thread::sleep_for(5ms);
    }
}

// A later start's question, asked from another thread while this one answers.
template <typename F> auto AskMeanwhile(EpollEventLoop& loop, F ask) {
    // The async policy is needed: a deferred task would make wait_for report deferred, not ready,
    // and this loop would not end. The 10 ms wait is also the pause between two rounds of serving
    // the loop.
    auto asked = std::async(std::launch::async, ask);
    while (asked.wait_for(10ms) != std::future_status::ready) {
        loop.DispatchReady();
    }
    return asked.get();
}

int Sockets(const std::string& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        count += entry.is_socket() ? 1 : 0;
    }
    return count;
}

// One start of the program: the lock file beside the settings file and the socket channel.
struct Process {
    Process(IEventLoop& loop, const std::string& settings, const char* runtimeDir,
            const std::string& tmp)
        : lock(SameFileKey(settings) + ".lock"), channel(loop, settings, runtimeDir, tmp),
          policy(lock, channel, clock,
                 [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }) {}

    // Members are built in this order and destroyed in reverse. The policy is handed the other
    // three, so it must stay last.
    LockFile lock;
    UnixHandOverChannel channel;
    SteadyClock clock;
    TInstancePolicy policy;
};

class UnixHandOverChannelTest : public ::testing::Test {
protected:
    UnixHandOverChannelTest() { ::mkdir(run.c_str(), 0700); }

    // A null runtimeDir stands for a system without a runtime folder; the test's own folder then
    // takes the place of the temporary one. In the tests Start(...) calls this, while Start::First
    // still names the enum, because lookup before :: skips functions.
    std::unique_ptr<Process> Start(const char* runtimeDir) {
        return std::make_unique<Process>(loop, settings, runtimeDir, dir.path());
    }

    EpollEventLoop loop;
    TempDir dir;
    // Both paths are built from dir, so they must stay declared after it; the constructor's mkdir
    // runs once they are set.
    std::string settings = dir.file("brennix.ini");
    std::string run = dir.file("run");
};

TEST_F(UnixHandOverChannelTest, TheSocketLivesInAFolderOfTheUsersOwn) {
    struct Case {
        const char* what;
        bool runtimeDirSet;
        std::string folder;
    };
    const Case cases[] = {
        {"runtime folder", true, run},
        {"no runtime folder", false, dir.file("brennix-" + std::to_string(::getuid()))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto first = Start(c.runtimeDirSet ? run.c_str() : nullptr);
        ASSERT_EQ(first->policy.TakeLock(), Start::First);
        int shown = 0;
        first->policy.Listen([&shown] { ++shown; });
        ASSERT_EQ(Sockets(c.folder), 1);
        EXPECT_EQ(UnixHandOverChannel::SocketPath(settings, c.folder).rfind(c.folder, 0), 0u);
        struct stat st {};
        ASSERT_EQ(::lstat(c.folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);

        auto later = Start(c.runtimeDirSet ? run.c_str() : nullptr);
        EXPECT_EQ(later->policy.TakeLock(), Start::Running);
        EXPECT_EQ(AskMeanwhile(loop, [&] { return later->policy.AskRunningToShowOptions(5s); }),
                  Asked::Answered);
        EXPECT_EQ(shown, 1);
    }
    EXPECT_EQ(Sockets(run), 0) << "the socket goes with the monitor";
}

TEST_F(UnixHandOverChannelTest, TheSocketIsNamedAfterTheSettingsFileAlone) {
    const std::string name = UnixHandOverChannel::SocketPath(settings, "/run/user/1");
    // The folder with its slash takes 12 characters, the prefix 8 and the rest 24, which makes 44.
    // On Linux a socket address has room for 108 bytes of path, so the length matters.
    EXPECT_EQ(name.size(), std::string("/run/user/1/brennix-").size() + 24);
    EXPECT_EQ(UnixHandOverChannel::SocketPath(dir.path() + "/./brennix.ini", "/run/user/1"), name);
    EXPECT_NE(UnixHandOverChannel::SocketPath(dir.file("other.ini"), "/run/user/1"), name);
}

TEST_F(UnixHandOverChannelTest, ASocketLeftByAKilledMonitorIsReplaced) {
    const std::string name = UnixHandOverChannel::SocketPath(settings, run);
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name.c_str());
    // bind creates the socket file and closing the descriptor does not remove it, so what remains
    // is a name with nobody listening, as a killed process leaves it.
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);

    auto first = Start(run.c_str());
    ASSERT_EQ(first->policy.TakeLock(), Start::First);
    testing::internal::CaptureStderr();
    first->policy.Listen([] {});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    auto later = Start(run.c_str());
    EXPECT_TRUE(AskMeanwhile(loop, [&] { return later->policy.AskRunningOnce(5s); }));
}

TEST_F(UnixHandOverChannelTest, AFolderThatIsNotPrivateGetsNoSocket) {
    // No runtime folder, and the fallback's name taken by a folder open to everyone.
    const std::string taken = dir.file("brennix-" + std::to_string(::getuid()));
    ASSERT_EQ(::mkdir(taken.c_str(), 0700), 0);
    // chmod sets the mode exactly; the mode given to mkdir is cut by the umask, which could take
    // the write bits away.
    ASSERT_EQ(::chmod(taken.c_str(), 0777), 0);
    auto first = Start(nullptr);
    ASSERT_EQ(first->policy.TakeLock(), Start::First);
    testing::internal::CaptureStderr();
    first->policy.Listen([] {});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(taken + " is open to other users"), std::string::npos) << said;
    EXPECT_EQ(Sockets(taken), 0);
    struct stat st {};
    ASSERT_EQ(::lstat(taken.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0777u) << "left as it was";
}

TEST_F(UnixHandOverChannelTest, AStartWhileTheMonitorEndsTakesTheLock) {
    auto running = Start(run.c_str());
    ASSERT_EQ(running->policy.TakeLock(), Start::First);
    running->policy.Listen([] {});
    // The monitor's event loop has ended: it answers no more and is about to let the lock go.
    running->policy.StopListening();
    auto later = Start(run.c_str());
    ASSERT_EQ(later->policy.TakeLock(), Start::Running);
    // Asked without serving the loop, since the running start is past answering. The pause below
    // lets the question get under way before the lock is let go, well within its 5 seconds.
    auto asked =
        std::async(std::launch::async, [&] { return later->policy.AskRunningToShowOptions(5s); });
    std::this_thread::sleep_for(300ms);
    running.reset();
    EXPECT_EQ(asked.get(), Asked::LockTaken);
    auto third = Start(run.c_str());
    EXPECT_EQ(third->policy.TakeLock(), Start::Running) << "the later start holds it";
}

// Counts this process's descriptors through /proc. The one that reads the folder is counted as
// well, the same in each call, so it cancels out when two counts are compared.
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
TEST_F(UnixHandOverChannelTest, IdleConnectionsNeitherPileUpNorKeepALaterStartOut) {
    auto first = Start(run.c_str());
    ASSERT_EQ(first->policy.TakeLock(), Start::First);
    int shown = 0;
    first->policy.Listen([&shown] { ++shown; });
    const std::string name = UnixHandOverChannel::SocketPath(settings, run);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name.c_str());
    constexpr int kIdle = 12;
    std::vector<int> idle;
    for (int i = 0; i < kIdle; ++i) {
        idle.push_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        // Nothing serves the loop yet, so the connections wait in the listen queue. connect blocks
        // when that queue is full, so it must have room for all twelve.
        ASSERT_EQ(::connect(idle.back(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    // Taken before the loop accepts anything, so it holds the clients' twelve ends but none of the
    // monitor's.
    const int withClients = OpenDescriptors();
    ServeFor(loop, 200ms);
    // The idle clients' own ends stay open here; of the monitor's ends only the few heard are.
    EXPECT_LE(OpenDescriptors(),
              withClients + static_cast<int>(UnixHandOverChannel::kPendingLimit) + 2);
    auto later = Start(run.c_str());
    EXPECT_EQ(later->policy.TakeLock(), Start::Running);
    EXPECT_EQ(AskMeanwhile(loop, [&] { return later->policy.AskRunningToShowOptions(5s); }),
              Asked::Answered);
    EXPECT_EQ(shown, 1);
    // After their time the last idle ones are let go too: the clients see their ends close.
    ServeFor(loop, std::chrono::milliseconds(UnixHandOverChannel::kHandOverMs + 300));
    int closed = 0;
    for (const int fd : idle) {
        char byte = 0;
        // recv returns 0 when the other end has closed, and -1 with MSG_DONTWAIT while it is open
        // and silent, so this counts the connections let go.
        closed += ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0 ? 1 : 0;
        ::close(fd);
    }
    EXPECT_EQ(closed, kIdle);
}

// A line that is not the hand-over, or none at all, is not acted on and gets no answer.
TEST_F(UnixHandOverChannelTest, OnlyTheHandOverLineIsAnswered) {
    auto first = Start(run.c_str());
    ASSERT_EQ(first->policy.TakeLock(), Start::First);
    std::vector<std::string> heard;
    // Listens on the channel itself, past the policy, so that the handler's result decides: true
    // for "yes" brings an answer, false for "no" brings none. The 1000 characters do not reach it
    // at all.
    ASSERT_TRUE(first->channel.Listen([&heard](std::string_view message) {
        heard.emplace_back(message);
        return message == "yes";
    }));
    auto later = Start(run.c_str());
    EXPECT_FALSE(AskMeanwhile(loop, [&] { return later->channel.Send("no", 2s); }));
    EXPECT_TRUE(AskMeanwhile(loop, [&] { return later->channel.Send("yes", 2s); }));
    EXPECT_FALSE(
        AskMeanwhile(loop, [&] { return later->channel.Send(std::string(1000, 'x'), 2s); }));
    EXPECT_EQ(heard, (std::vector<std::string>{"no", "yes"})) << "the long line is dropped";
}

TEST_F(UnixHandOverChannelTest, WithNothingRunningAskingOnceMakesNothing) {
    auto start = Start(nullptr);
    // Asked without TakeLock or Listen. With no runtime folder the channel would fall back to one
    // in dir, so a folder made on the way would show up in the listing; run is there from the
    // fixture.
    EXPECT_FALSE(start->policy.AskRunningOnce(200ms));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"run"}) << "no lock file, no folder";
}

} // namespace
} // namespace brennix
