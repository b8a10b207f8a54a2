// The external address lookup against a real HTTP server on 127.0.0.1 that answers the way
// echo services and broken networks do.
#include "FakeMonitor.h"
#include "options/qt/TFormOptions.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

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

class EchoLookup : public ::testing::Test {
protected:
    void Open(const QByteArray& url) {
        qputenv("BRENNIX_ECHO_URL", url);
        monitor.ReadAdapters();
        options = std::make_unique<TFormOptions>(monitor);
        qunsetenv("BRENNIX_ECHO_URL");
        options->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(options.get()));
    }
    // Clicks the lookup button and waits for the lookup to end, counting the ticks of a
    // timer that stands for the sampling meanwhile.
    int LookUp(int waitMs = 3000) {
        QTimer sampling;
        int ticks = 0;
        QObject::connect(&sampling, &QTimer::timeout, [&ticks] { ++ticks; });
        sampling.start(100);
        QTest::mouseClick(options->Button9, Qt::LeftButton);
        EXPECT_FALSE(options->Button9->isEnabled()) << "one lookup at a time";
        EXPECT_EQ(options->cursor().shape(), Qt::WaitCursor);
        EXPECT_TRUE(QTest::qWaitFor([this] { return options->Button9->isEnabled(); }, waitMs));
        EXPECT_NE(options->cursor().shape(), Qt::WaitCursor);
        return ticks;
    }
    QMessageBox* ErrorBox() const {
        auto* box = options->findChild<QMessageBox*>();
        return box != nullptr && box->isVisible() ? box : nullptr;
    }

    FakeMonitor monitor;
    std::unique_ptr<TFormOptions> options;
};

TEST_F(EchoLookup, AnswersShowTheirLeadingAddress) {
    const struct {
        const char* what;
        QByteArray response;
        const char* shown;
    } cases[] = {
        {"address and line break", Ok("203.0.113.7\n"), "203.0.113.7"},
        {"address and text", Ok("203.0.113.7 is where you are"), "203.0.113.7"},
        {"HTML", Ok("<html><body>203.0.113.7</body></html>"), ""},
        {"IPv6", Ok("2001:db8::1\n"), "2001"},
        {"empty body", Ok(""), "---"},
        {"huge body", Ok("198.51.100.4" + QByteArray(8 << 20, 'x')), "198.51.100.4"},
    };
    for (const auto& c : cases) {
        EchoServer server(c.response);
        Open(server.Url());
        LookUp();
        EXPECT_EQ(options->lblExtIP->text().toStdString(), c.shown) << c.what;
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
    EXPECT_EQ(options->lblExtIP->text(), "198.51.100.4");
    EXPECT_EQ(ErrorBox(), nullptr);
}

TEST_F(EchoLookup, FailuresShowTheErrorAndKeepTheField) {
    EchoServer notFound("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QByteArray refused = "http://127.0.0.1:" + QByteArray::number(closed.serverPort()) + "/";
    closed.close();
    for (const QByteArray& url : {notFound.Url(), refused}) {
        Open(url);
        options->lblExtIP->setText("192.0.2.1");
        LookUp();
        ASSERT_NE(ErrorBox(), nullptr) << url.toStdString();
        EXPECT_FALSE(ErrorBox()->text().isEmpty());
        EXPECT_EQ(options->lblExtIP->text(), "192.0.2.1");
        options.reset();
    }
}

// The error text holds what the server sent (the reason phrase of its status line): it is
// shown as it is, never read as markup.
TEST_F(EchoLookup, TheErrorIsShownAsPlainText) {
    const QByteArray markup = "<b>x</b><img src=\"http://127.0.0.1:9/\">";
    EchoServer server("HTTP/1.1 404 " + markup + "\r\nContent-Length: 0\r\n\r\n");
    Open(server.Url());
    LookUp();
    ASSERT_NE(ErrorBox(), nullptr);
    EXPECT_TRUE(ErrorBox()->text().contains(markup)) << ErrorBox()->text().toStdString();
    EXPECT_EQ(ErrorBox()->textFormat(), Qt::PlainText);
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
    QTest::mouseClick(options->Button9, Qt::LeftButton);
    // Busy: no event is handled for a second.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::int64_t takenWhileBusy = sent;
    EXPECT_TRUE(QTest::qWaitFor([this] { return options->Button9->isEnabled(); }, 5000));
    EXPECT_EQ(options->lblExtIP->text(), "198.51.100.4");
    sender.join();
    ::close(listener);
    // What the kernel's socket buffers hold comes on top of what the program reads.
    EXPECT_LT(takenWhileBusy, std::int64_t{32} << 20);
}

TEST_F(EchoLookup, AServerThatNeverAnswersTimesOutWhileTheProgramRuns) {
    EchoServer silent{QByteArray()};
    Open(silent.Url());
    const int ticks = LookUp(8000);
    EXPECT_GE(ticks, 30) << "the program kept running during the wait";
    ASSERT_NE(ErrorBox(), nullptr);
    EXPECT_TRUE(ErrorBox()->text().contains("5 seconds")) << ErrorBox()->text().toStdString();
    EXPECT_EQ(options->lblExtIP->text(), "---");
}

TEST_F(EchoLookup, TheHintNamesTheService) {
    Open("http://echo.example.net:8080/");
    EXPECT_EQ(options->Button9->toolTip(),
              "try to get external IP-address from \"echo.example.net\"");
    options.reset();
    Open("");
    EXPECT_EQ(options->Button9->toolTip(), "try to get external IP-address from \"api.ipify.org\"");
}

} // namespace
