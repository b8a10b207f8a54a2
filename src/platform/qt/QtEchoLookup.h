#pragma once

#include "platform/EchoLookup.h"
#include "platform/EchoResponse.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>

class QSslSocket;

namespace brennix {

// One GET to the echo service at a time, on this thread's event loop. The lookup's time is bounded,
// and so is how much of the answer is taken in, headers included; its connection ends with it. Qt's
// own HTTP client reads headers in its worker thread without bound and cannot be stopped while a
// server keeps sending them, so the request is made here on a socket of our own.
class TEchoLookup final : public QObject, public IEchoLookup {
    Q_OBJECT
public:
    explicit TEchoLookup(QObject* parent = nullptr);
    ~TEchoLookup() override;
    void Start(const std::string& url, std::function<void(const EchoAnswer&)> ended) override;
    bool Running() const override { return socket_ != nullptr; }
    // How many redirections are followed, within the one time limit.
    static constexpr int kRedirectLimit = 5;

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
    std::function<void(const EchoAnswer&)> ended_;
};

} // namespace brennix
