#include "app/X11MonitorWindow.h"
#include "app/X11WindowScreen.h"
#include "monitor/TForm1.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/EpollEventLoop.h"
#include "support/TempDir.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace brennix;

namespace {

// Sits between an X client and the X server of DISPLAY and counts what passes: the server's
// replies (each one a request the client may have waited for) and the client's PutImage
// requests.
class CountingProxy {
public:
    CountingProxy() {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || display[0] != ':') {
            return;
        }
        server_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path =
            "/tmp/.X11-unix/X" + std::string(display + 1).substr(0, std::strcspn(display + 1, "."));
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        int pair[2];
        if (connect(server_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) {
            close(server_);
            server_ = -1;
            return;
        }
        client_ = pair[0];
        near_ = pair[1];
        thread_ = std::thread([this] { Run(); });
    }

    ~CountingProxy() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        for (const int fd : {server_, near_}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }

    // The client's end; xcb closes it with its connection.
    int ClientFd() const { return client_; }
    int Replies() const { return replies_; }
    int PutImages() const { return putImages_; }

private:
    void Run() {
        while (!stop_) {
            pollfd fds[2] = {{near_, POLLIN, 0}, {server_, POLLIN, 0}};
            if (poll(fds, 2, 20) <= 0) {
                continue;
            }
            if ((fds[0].revents & (POLLHUP | POLLERR)) != 0 ||
                (fds[1].revents & (POLLHUP | POLLERR)) != 0) {
                return;
            }
            if ((fds[0].revents & POLLIN) != 0 && !Pass(near_, server_, upward_, true)) {
                return;
            }
            if ((fds[1].revents & POLLIN) != 0 && !Pass(server_, near_, downward_, false)) {
                return;
            }
        }
    }

    bool Pass(int from, int to, std::vector<unsigned char>& stream, bool up) {
        unsigned char buffer[65536];
        const ssize_t n = read(from, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t sent = write(to, buffer + done, static_cast<std::size_t>(n - done));
            if (sent <= 0) {
                return false;
            }
            done += sent;
        }
        stream.insert(stream.end(), buffer, buffer + n);
        if (up) {
            ReadRequests();
        } else {
            ReadAnswers();
        }
        return true;
    }

    static std::uint32_t U16(const std::vector<unsigned char>& s, std::size_t at) {
        return s[at] | (s[at + 1] << 8);
    }
    static std::uint32_t U32(const std::vector<unsigned char>& s, std::size_t at) {
        return U16(s, at) | (U16(s, at + 2) << 16);
    }

    // The client's stream: the setup, then requests, each as long as its length says (a
    // length of 0 is followed by the big-requests length).
    void ReadRequests() {
        for (;;) {
            std::size_t length = 0;
            if (!setupSent_) {
                if (upward_.size() < 12) {
                    return;
                }
                const std::size_t name = U16(upward_, 6);
                const std::size_t data = U16(upward_, 8);
                length = 12 + ((name + 3) & ~3u) + ((data + 3) & ~3u);
            } else {
                if (upward_.size() < 4) {
                    return;
                }
                length = U16(upward_, 2) * 4u;
                if (length == 0) {
                    if (upward_.size() < 8) {
                        return;
                    }
                    length = U32(upward_, 4) * 4u;
                }
            }
            if (upward_.size() < length) {
                return;
            }
            if (setupSent_ && upward_[0] == 72) { // PutImage
                ++putImages_;
            }
            setupSent_ = true;
            upward_.erase(upward_.begin(), upward_.begin() + static_cast<long>(length));
        }
    }

    // The server's stream: the setup's answer, then events and errors of 32 bytes, replies
    // and generic events with their extra length.
    void ReadAnswers() {
        for (;;) {
            std::size_t length = 0;
            if (!setupAnswered_) {
                if (downward_.size() < 8) {
                    return;
                }
                length = 8 + U16(downward_, 6) * 4u;
            } else {
                if (downward_.size() < 32) {
                    return;
                }
                length = 32;
                if (downward_[0] == 1 || (downward_[0] & 0x7F) == 35) {
                    length += U32(downward_, 4) * 4u;
                }
            }
            if (downward_.size() < length) {
                return;
            }
            if (setupAnswered_ && downward_[0] == 1) {
                ++replies_;
            }
            setupAnswered_ = true;
            downward_.erase(downward_.begin(), downward_.begin() + static_cast<long>(length));
        }
    }

    int server_ = -1;
    int client_ = -1;
    int near_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::vector<unsigned char> upward_;
    std::vector<unsigned char> downward_;
    bool setupSent_ = false;
    bool setupAnswered_ = false;
    std::atomic<int> replies_{0};
    std::atomic<int> putImages_{0};
};

// Serves the loop for a while, as the running program would.
void Serve(EpollEventLoop& loop, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        loop.DispatchReady();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The program's loop with the toolkit to load on demand; no dialog is opened in these tests,
// so the toolkit is never loaded.
struct ProgramLoop {
    EpollEventLoop loop;
    int argc = 1;
    char name[8] = "brennix";
    char* argv[2] = {name, nullptr};
    TToolkitOnDemand toolkit{loop, argc, argv};
};

} // namespace

TEST(X11MonitorWindow, AFrameWaitsForNoAnswerOfTheXServer) {
    CountingProxy proxy;
    ASSERT_GE(proxy.ClientFd(), 0) << "no X server on DISPLAY";
    xcb_connection_t* connection = xcb_connect_to_fd(proxy.ClientFd(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    ProgramLoop program;
    EpollEventLoop& loop = program.loop;
    TX11MonitorWindow window(loop, program.toolkit, connection, 1.0);
    // The program's screens, asked over the same connection at every tick.
    TX11WindowScreen screen(loop, connection, 0, "");
    screen.SetWindow(&window);
    TempDir dir;
    FakeClock clock;
    TForm1 monitor(TPlatform{clock, screen, dir.file("brennix.ini"), {}, nullptr, nullptr, &window},
                   window);
    window.Show(false);
    // The window manager takes the window over and answers what the start asked; the first
    // tick learns what the later ones keep (the stacking list, among others).
    Serve(loop, 1500);
    monitor.TimerFired(TimerId::Sampling);
    Serve(loop, 500);
    ASSERT_TRUE(window.IsVisible());

    const int repliesBefore = proxy.Replies();
    const int imagesBefore = proxy.PutImages();
    constexpr int kFrames = 20;
    for (int i = 0; i < kFrames; ++i) {
        monitor.TimerFired(TimerId::Sampling);
        window.Invalidate();
        Serve(loop, 50);
    }
    Serve(loop, 200);
    EXPECT_GE(proxy.PutImages() - imagesBefore, kFrames);
    EXPECT_EQ(proxy.Replies() - repliesBefore, 0);
}

// The screens are read once and kept; a change of the screen's mode while the program runs,
// which the X server announces, is in the next answer.
TEST(X11MonitorWindow, TheScreensAreKeptUntilTheXServerTellsTheyChanged) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0) << "no X server on DISPLAY";
    ProgramLoop program;
    EpollEventLoop& loop = program.loop;
    TX11MonitorWindow window(loop, program.toolkit, connection, 1.0);
    TX11WindowScreen screen(loop, connection, 0, "");
    screen.SetWindow(&window);
    Serve(loop, 300);
    const ScreenSize before = screen.PrimarySize();
    ASSERT_GT(before.width, 800);
    const auto seen = [&](ScreenSize size) {
        for (int i = 0; i < 50 && !(screen.PrimarySize() == size); ++i) {
            Serve(loop, 100);
        }
        return screen.PrimarySize();
    };
    const std::string output = "$(xrandr | awk '/ connected/ {print $1; exit}')";
    ASSERT_EQ(
        std::system(("xrandr --newmode brennix-800 38.25 800 832 912 1024 600 603 607 624 "
                     "-hsync +vsync && xrandr --addmode " +
                     output + " brennix-800 && xrandr --output " + output + " --mode brennix-800")
                        .c_str()),
        0);
    EXPECT_EQ(seen({800, 600}), (ScreenSize{800, 600})) << "the smaller mode";
    EXPECT_EQ(screen.Monitors().front().width, 800);
    ASSERT_EQ(std::system(("xrandr --output " + output + " --mode " + std::to_string(before.width) +
                           "x" + std::to_string(before.height) + " && xrandr --delmode " + output +
                           " brennix-800 && xrandr --rmmode brennix-800")
                              .c_str()),
              0);
    EXPECT_EQ(seen(before), before) << "the mode before";
}
