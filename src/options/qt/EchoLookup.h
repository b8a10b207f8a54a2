#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>
#include <QUrl>

class QNetworkReply;

namespace brennix {

// One GET to the echo service at a time, off the user-interface thread's critical path: the
// answer arrives as a signal. The time is bounded, and so is how much of the body is read.
class TEchoLookup : public QObject {
    Q_OBJECT
public:
    explicit TEchoLookup(QObject* parent = nullptr);
    ~TEchoLookup() override;
    // Does nothing while a lookup runs.
    void Start(const QUrl& url);
    bool Running() const { return reply_ != nullptr; }

signals:
    void Answered(const QByteArray& body);
    // `error` may hold text from the server: show it as plain text.
    void Failed(const QString& error);

private:
    void Read();
    void Finish();
    void Done();

    QNetworkAccessManager manager_;
    QNetworkReply* reply_ = nullptr;
    QTimer timeout_;
    QByteArray body_;
    bool timedOut_ = false;
    bool full_ = false;
};

} // namespace brennix
