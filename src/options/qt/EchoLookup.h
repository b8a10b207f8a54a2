#pragma once

#include "options/EchoResponse.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

class QSslSocket;

namespace brennix {

// One GET to the echo service at a time, on this thread's event loop: the answer arrives as a
// signal. The lookup's time is bounded, and so is how much of the answer is taken in, headers
// included; its connection ends with it. Qt's own HTTP client reads headers in its worker
// thread without bound and cannot be stopped while a server keeps sending them, so the
// request is made here on a socket of our own.
class TEchoLookup : public QObject {
    Q_OBJECT
public:
    explicit TEchoLookup(QObject* parent = nullptr);
    ~TEchoLookup() override;
    // Does nothing while a lookup runs.
    void Start(const QUrl& url);
    bool Running() const { return socket_ != nullptr; }
    // How many redirections are followed, within the one time limit.
    static constexpr int kRedirectLimit = 5;

signals:
    // The start of the answer's body (`whole` when it is all of it) and, when the lookup
    // failed, why; `error` may hold text from the server: show it as plain text.
    void Ended(const QByteArray& body, bool whole, const QString& error);

private:
    // False, with `error` set, when `url` cannot be asked.
    bool Connect(const QUrl& url, QString& error);
    bool Redirected();
    void Read();
    void Closed();
    void Finish(const QString& error);

    std::unique_ptr<QSslSocket> socket_;
    QUrl url_;
    int redirects_ = 0;
    QByteArray request_;
    EchoResponse response_;
    QTimer timeout_;
};

} // namespace brennix
