/*
 * Makes one HTTP GET on a plain or TLS socket and hands the outcome to a callback. Start calls
 * Connect, which writes the request once the socket is ready; Read feeds what arrives to the
 * parser until it stops reading, then Redirected may connect again or Finish reports. A non-null
 * socket_ marks a lookup as running, and Finish clears it before the callback runs.
 */
#include "platform/qt/QtEchoLookup.h"

#include "platform/qt/QtText.h"

#include <QSslSocket>
#include <utility>

namespace brennix {

TEchoLookup::TEchoLookup(QObject* parent) : QObject(parent) {
    timeout_.setSingleShot(true);
    timeout_.setTimerType(Qt::PreciseTimer);
    timeout_.setInterval(kEchoTimeoutMs);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        Finish(tr("The echo service did not answer within %1 seconds.").arg(kEchoTimeoutMs / 1000));
    });
}

TEchoLookup::~TEchoLookup() {
    // Disconnected first, so that aborting cannot signal an object that is being destroyed.
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

// A call during a running lookup is ignored and its callback dropped.
void TEchoLookup::Start(const std::string& url, std::function<void(const EchoAnswer&)> ended) {
    if (socket_) {
        return;
    }
    redirects_ = 0;
    ended_ = std::move(ended);
    QString error;
    // Connect fails here before any socket exists, where Finish would return at once, so the error
    // is reported directly, before Start returns.
    if (!Connect(QUrl(QText(url)), error)) {
        EchoAnswer answer;
        answer.error = error.toStdString();
        if (auto said = std::exchange(ended_, nullptr)) {
            said(answer);
        }
        return;
    }
    // Started once per lookup; a redirection goes through Connect and does not restart it.
    timeout_.start();
}

bool TEchoLookup::Connect(const QUrl& url, QString& error) {
    response_ = EchoResponse();
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("https");
    if ((!secure && scheme != QLatin1String("http")) || url.host().isEmpty()) {
        error = tr("The echo service's address is not an http or https URL.");
        return false;
    }
    url_ = url;
    const int port = url.port(secure ? 443 : 80);
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 host comes without brackets, but the Host header needs them: ::1 with port 8080
    // becomes [::1]:8080.
    if (host.contains(':')) {
        host = '[' + host + ']';
    }
    if (url.port() != -1) {
        host += ':' + QByteArray::number(port);
    }
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (url.hasQuery()) {
        path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    }
    request_ = QByteArray::fromStdString(EchoRequest(host.toStdString(), path.toStdString()));

    // A redirection arrives here from the old socket's own signal, so that socket is deleted
    // later, not under its running handler.
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_.release()->deleteLater();
    }
    socket_ = std::make_unique<QSslSocket>();
    // Qt would otherwise take in whatever the server sends while the program is busy.
    socket_->setReadBufferSize(static_cast<qint64>(kEchoHeaderLimit));
    // Over https the request waits for the handshake, so it never leaves unencrypted.
    connect(socket_.get(), secure ? &QSslSocket::encrypted : &QSslSocket::connected, this,
            [this] { socket_->write(request_); });
    connect(socket_.get(), &QSslSocket::readyRead, this, &TEchoLookup::Read);
    connect(socket_.get(), &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // The server's closing may simply mark the end of the body, so the parser decides whether
        // the answer is good.
        if (socket_->error() == QAbstractSocket::RemoteHostClosedError) {
            Closed();
        } else {
            Finish(socket_->errorString());
        }
    });
    if (secure) {
        socket_->connectToHostEncrypted(url.host(), static_cast<quint16>(port));
    } else {
        socket_->connectToHost(url.host(), static_cast<quint16>(port));
    }
    return true;
}

// A service that moved is followed, never from a secure address to one that is not.
bool TEchoLookup::Redirected() {
    // True means the answer is dealt with, by a new connection or by an error through Finish;
    // false leaves the ending to Read.
    const int status = response_.status();
    if (response_.state() != EchoResponse::State::Failed || response_.location().empty() ||
        (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)) {
        return false;
    }
    const QUrl next = url_.resolved(QUrl(QString::fromStdString(response_.location())));
    QString error;
    if (redirects_ >= kRedirectLimit) {
        error = tr("The echo service sent the lookup on more than %1 times.").arg(kRedirectLimit);
    } else if (url_.scheme().toLower() == QLatin1String("https") &&
               next.scheme().toLower() != QLatin1String("https")) {
        error = tr("The echo service sent the lookup on to an address that is not secure.");
    } else {
        ++redirects_;
        // A refused address leaves the old socket in place, which Finish below needs in order to
        // report.
        if (Connect(next, error)) {
            return true;
        }
    }
    Finish(error);
    return true;
}

void TEchoLookup::Read() {
    char buffer[4096];
    while (socket_ && response_.state() == EchoResponse::State::Reading) {
        const qint64 got = socket_->read(buffer, sizeof buffer);
        // Nothing more for now; the next readyRead continues with the parser's state kept.
        if (got <= 0) {
            return;
        }
        response_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    if (socket_ && !Redirected()) {
        // The rest of the answer is not wanted.
        Finish({});
    }
}

void TEchoLookup::Closed() {
    // Read may end the lookup or replace the socket by following a redirection. The old socket is
    // only deleted later, so its address cannot be reused and the comparison is reliable.
    const QSslSocket* closed = socket_.get();
    Read();
    if (socket_ && socket_.get() == closed) {
        response_.End();
        Finish({});
    }
}

// An empty `error` leaves the verdict to the parser, whose problem is reported if it failed.
void TEchoLookup::Finish(const QString& error) {
    if (!socket_) {
        return;
    }
    timeout_.stop();
    // Ends the connection at once, whatever the server still sends.
    socket_->disconnect(this);
    socket_->abort();
    socket_.release()->deleteLater();
    QString said = error;
    if (said.isEmpty() && response_.state() == EchoResponse::State::Failed) {
        said = QString::fromStdString(response_.problem());
    }
    EchoAnswer answer;
    answer.ok = said.isEmpty();
    answer.body = response_.body();
    answer.whole = response_.state() == EchoResponse::State::Done && response_.whole();
    answer.error = said.toStdString();
    // Emptied before the call, so the callback may start the next lookup.
    if (auto ended = std::exchange(ended_, nullptr)) {
        ended(answer);
    }
}

} // namespace brennix
