// The external address lookup against a real HTTP server on 127.0.0.1 that answers the way
// echo services and broken networks do, asked by the options window's presenter as its
// button is clicked.
#include "platform/qt/QtEchoLookup.h"
#include "options/FakeMonitor.h"
#include "options/MemoryControls.h"
#include "options/OptionsPresenter.h"
#include "platform/EchoLookup.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace brennix;

namespace {

// Answers every request with the given raw response; an empty one never answers. A server
// kept open sends its response and then nothing more, as if the rest were still on its way.
class EchoServer : public QTcpServer {
public:
    explicit EchoServer(QByteArray response, bool keepOpen = false)
        : response_(std::move(response)), keepOpen_(keepOpen) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    if (!response_.isEmpty()) {
                        socket->write(response_);
                        if (!keepOpen_) {
                            socket->disconnectFromHost();
                        }
                    }
                });
            }
        });
        listen(QHostAddress::LocalHost);
    }
    QByteArray Url() const { return "http://127.0.0.1:" + QByteArray::number(serverPort()) + "/"; }

private:
    QByteArray response_;
    bool keepOpen_;
};

QByteArray Ok(const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The options window over controls in memory, with the lookup of the Qt program, shown.
struct OptionsWindow {
    explicit OptionsWindow(IMonitorLink& monitor) : presenter(controls, monitor, &lookup) {
        controls.changed = [this](std::string_view name) {
            if (!presenter.Logic().Filling()) {
                presenter.ControlChanged(name);
            }
        };
        presenter.FormCreate();
        controls.visible = true;
        presenter.Showing();
    }
    brennix::TMemoryControls controls;
    brennix::TEchoLookup lookup;
    brennix::TOptionsPresenter presenter;
};

class EchoLookup : public ::testing::Test {
protected:
    void Open(const QByteArray& url) {
        qputenv("BRENNIX_ECHO_URL", url);
        monitor.ReadAdapters();
        options = std::make_unique<OptionsWindow>(monitor);
        qunsetenv("BRENNIX_ECHO_URL");
    }
    brennix::TMemoryControls::Control& Button9() const { return options->controls["Button9"]; }
    std::string& Field() const { return options->controls["lblExtIP"].text; }
    // Clicks the lookup button and waits for the lookup to end, counting the ticks of a
    // timer that stands for the sampling meanwhile.
    int LookUp(int waitMs = 3000) {
        QTimer sampling;
        int ticks = 0;
        QObject::connect(&sampling, &QTimer::timeout, [&ticks] { ++ticks; });
        sampling.start(100);
        EXPECT_TRUE(options->presenter.ButtonClicked("Button9"));
        EXPECT_FALSE(Button9().enabled) << "one lookup at a time";
        EXPECT_TRUE(options->controls.busy) << "the wait cursor";
        EXPECT_TRUE(QTest::qWaitFor([this] { return Button9().enabled; }, waitMs));
        EXPECT_FALSE(options->controls.busy);
        return ticks;
    }
    // The message box that says why the lookup failed: its title and text.
    const std::pair<std::string, std::string>* ErrorBox() const {
        const auto& said = options->controls.messages;
        EXPECT_LE(said.size(), 1U);
        if (!said.empty()) {
            EXPECT_EQ(said.back().first, brennix::kLookupFailedTitle);
        }
        return said.empty() ? nullptr : &said.back();
    }
    static bool Holds(const std::string& text, std::string_view part) {
        return text.find(part) != std::string::npos;
    }

    FakeMonitor monitor;
    std::unique_ptr<OptionsWindow> options;
};

TEST_F(EchoLookup, AnswersShowTheirLeadingAddress) {
    const struct {
        const char* what;
        QByteArray response;
        const char* shown;
    } cases[] = {
        {"address and line break", Ok("203.0.113.7\n"), "203.0.113.7"},
        {"address and text", Ok("203.0.113.7 is where you are"), "203.0.113.7"},
        {"IPv6", Ok("2001:db8::1\n"), "2001"},
        {"empty body", Ok(""), "---"},
        {"huge body", Ok("198.51.100.4" + QByteArray(8 << 20, 'x')), "198.51.100.4"},
    };
    for (const auto& c : cases) {
        EchoServer server(c.response);
        Open(server.Url());
        LookUp();
        EXPECT_EQ(Field(), c.shown) << c.what;
        EXPECT_EQ(ErrorBox(), nullptr) << c.what;
        options.reset();
    }
}

// A body that would take forever to arrive in full: only its start is read.
TEST_F(EchoLookup, OnlyTheStartOfAnEndlessBodyIsRead) {
    EchoServer endless("HTTP/1.1 200 OK\r\nContent-Length: 1000000000\r\n\r\n198.51.100.4\n" +
                           QByteArray(64 << 10, 'x'),
                       true);
    Open(endless.Url());
    LookUp(3000);
    EXPECT_EQ(Field(), "198.51.100.4");
    EXPECT_EQ(ErrorBox(), nullptr);
}

// A service that moved is followed, a few times at most.
TEST_F(EchoLookup, RedirectionsAreFollowed) {
    EchoServer target(Ok("203.0.113.7\n"));
    EchoServer moved("HTTP/1.1 302 Found\r\nLocation: " + target.Url() +
                     "\r\nContent-Length: 0\r\n\r\n");
    Open(moved.Url());
    LookUp();
    EXPECT_EQ(Field(), "203.0.113.7");
    EXPECT_EQ(ErrorBox(), nullptr);
    options.reset();

    EchoServer loop("HTTP/1.1 307 Again\r\nLocation: /\r\nContent-Length: 0\r\n\r\n");
    Open(loop.Url());
    LookUp();
    ASSERT_NE(ErrorBox(), nullptr);
    EXPECT_EQ(ErrorBox()->second, "The echo service sent the lookup on more than 5 times.");
}

// An answer that holds no address says so and leaves the field as it was.
TEST_F(EchoLookup, AnAnswerWithoutAnAddressIsSaid) {
    EchoServer server(Ok("<html><body>203.0.113.7</body></html>"));
    Open(server.Url());
    Field() = "192.0.2.1";
    LookUp();
    ASSERT_NE(ErrorBox(), nullptr);
    EXPECT_EQ(ErrorBox()->second, "The echo service's answer holds no address.");
    EXPECT_EQ(Field(), "192.0.2.1");
}

// A service that stalls after the address: the address that came is shown; one that stalls
// within the address fails.
TEST_F(EchoLookup, WhatCameBeforeAStallCounts) {
    const struct {
        QByteArray sent;
        const char* shown;
        bool said;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n203.0.113.7\n", "203.0.113.7", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n203.0.11", "192.0.2.1", true},
    };
    for (const auto& c : cases) {
        EchoServer stalling(c.sent, true);
        Open(stalling.Url());
        Field() = "192.0.2.1";
        LookUp(brennix::kEchoTimeoutMs + 2000);
        EXPECT_EQ(Field(), c.shown);
        ASSERT_EQ(ErrorBox() != nullptr, c.said);
        if (c.said) {
            EXPECT_TRUE(Holds(ErrorBox()->second, "5 seconds"));
        }
        options.reset();
    }
}

TEST_F(EchoLookup, FailuresShowTheErrorAndKeepTheField) {
    EchoServer notFound("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QByteArray refused = "http://127.0.0.1:" + QByteArray::number(closed.serverPort()) + "/";
    closed.close();
    for (const QByteArray& url : {notFound.Url(), refused}) {
        Open(url);
        Field() = "192.0.2.1";
        LookUp();
        ASSERT_NE(ErrorBox(), nullptr) << url.toStdString();
        EXPECT_FALSE(ErrorBox()->second.empty());
        EXPECT_EQ(Field(), "192.0.2.1");
        options.reset();
    }
}

// The error text holds what the server sent (the reason phrase of its status line): it is
// said as it is; the Qt window's tests show that its box takes it as plain text.
TEST_F(EchoLookup, TheErrorHoldsWhatTheServerSent) {
    const QByteArray markup = "<b>x</b><img src=\"http://127.0.0.1:9/\">";
    EchoServer server("HTTP/1.1 404 " + markup + "\r\nContent-Length: 0\r\n\r\n");
    Open(server.Url());
    LookUp();
    ASSERT_NE(ErrorBox(), nullptr);
    EXPECT_TRUE(Holds(ErrorBox()->second, markup.toStdString())) << ErrorBox()->second;
}

// A server that sends far more than the answer needs, while the program is busy elsewhere:
// only about the answer's limit is taken in, the rest stays with the sender.
TEST_F(EchoLookup, NoMoreThanTheAnswerIsTakenInWhileTheProgramIsBusy) {
    constexpr std::int64_t kBody = std::int64_t{256} << 20;
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::atomic<std::int64_t> sent{0};
    // Writes until the body is out or the reader hangs up.
    std::thread sender([listener, &sent] {
        const int peer = ::accept(listener, nullptr, nullptr);
        char request[4096];
        [[maybe_unused]] const auto got = ::recv(peer, request, sizeof request, 0);
        const std::string header = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kBody) +
                                   "\r\n\r\n198.51.100.4\n";
        ::send(peer, header.data(), header.size(), MSG_NOSIGNAL);
        const std::string chunk(64 << 10, 'x');
        while (sent < kBody) {
            const auto n = ::send(peer, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (n <= 0) {
                break;
            }
            sent += n;
        }
        ::close(peer);
    });
    Open("http://127.0.0.1:" + QByteArray::number(ntohs(address.sin_port)) + "/");
    EXPECT_TRUE(options->presenter.ButtonClicked("Button9"));
    // Busy: no event is handled for a second.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::int64_t takenWhileBusy = sent;
    EXPECT_TRUE(QTest::qWaitFor([this] { return Button9().enabled; }, 5000));
    EXPECT_EQ(Field(), "198.51.100.4");
    sender.join();
    ::close(listener);
    // What the kernel's socket buffers hold comes on top of what the program reads.
    EXPECT_LT(takenWhileBusy, std::int64_t{32} << 20);
}

// Sends a status line and then headers without end, until the reader hangs up or the test
// ends: lines of 64 KB, or one line that never ends. It notes when it sees the hang-up.
class HeaderFlood {
public:
    explicit HeaderFlood(bool oneLine) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        sender_ = std::thread([this, oneLine] { Send(oneLine); });
    }
    ~HeaderFlood() {
        stop_ = true;
        sender_.join();
        ::close(listener_);
    }
    QByteArray Url() const { return "http://127.0.0.1:" + QByteArray::number(port_) + "/"; }
    bool HungUp() const { return hungUp_; }
    std::int64_t Sent() const { return sent_; }

private:
    bool Ready(int fd, short events) const {
        pollfd wanted{fd, events, 0};
        while (!stop_) {
            if (::poll(&wanted, 1, 50) > 0) {
                return true;
            }
        }
        return false;
    }
    void Send(bool oneLine) {
        if (!Ready(listener_, POLLIN)) {
            return;
        }
        const int peer = ::accept(listener_, nullptr, nullptr);
        char request[4096];
        [[maybe_unused]] const auto got = ::recv(peer, request, sizeof request, 0);
        std::string chunk = "HTTP/1.1 200 OK\r\n";
        ::send(peer, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        chunk = oneLine ? std::string(64 << 10, 'a')
                        : "X-Flood: " + std::string(64 << 10, 'a') + "\r\n";
        while (Ready(peer, POLLOUT)) {
            const auto n = ::send(peer, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN) {
                hungUp_ = true;
                break;
            }
            sent_ += std::max<std::int64_t>(n, 0);
        }
        ::close(peer);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> hungUp_{false};
    std::atomic<std::int64_t> sent_{0};
    std::thread sender_;
};

// Headers that never end: the lookup gives up once they pass their limit, and its connection
// ends with it, so nothing more is taken in.
TEST_F(EchoLookup, AHeaderFloodEndsWithItsConnection) {
    for (const bool oneLine : {false, true}) {
        SCOPED_TRACE(oneLine ? "one endless line" : "endless lines");
        HeaderFlood flood(oneLine);
        Open(flood.Url());
        Field() = "192.0.2.1";
        LookUp(brennix::kEchoTimeoutMs + 2000);
        ASSERT_NE(ErrorBox(), nullptr);
        EXPECT_TRUE(Holds(ErrorBox()->second, "KB of headers")) << ErrorBox()->second;
        EXPECT_EQ(Field(), "192.0.2.1");
        EXPECT_TRUE(QTest::qWaitFor([&flood] { return flood.HungUp(); }, 2000))
            << "still sending after " << flood.Sent() << " bytes";
        options.reset();
    }
}

TEST_F(EchoLookup, AServerThatNeverAnswersTimesOutWhileTheProgramRuns) {
    EchoServer silent{QByteArray()};
    Open(silent.Url());
    const int ticks = LookUp(8000);
    EXPECT_GE(ticks, 30) << "the program kept running during the wait";
    ASSERT_NE(ErrorBox(), nullptr);
    EXPECT_TRUE(Holds(ErrorBox()->second, "5 seconds")) << ErrorBox()->second;
    EXPECT_EQ(Field(), "---");
}

TEST_F(EchoLookup, TheHintNamesTheService) {
    Open("http://echo.example.net:8080/");
    EXPECT_EQ(Button9().hint, "try to get external IP-address from \"echo.example.net\"");
    options.reset();
    Open("");
    EXPECT_EQ(Button9().hint, "try to get external IP-address from \"api.ipify.org\"");
}

} // namespace
