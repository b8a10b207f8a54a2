/*
 * Fetches a short text over HTTP without blocking. Start sends the request, Read gathers the body
 * piece by piece, and Finish turns the end of the transfer into one Answered or Failed signal. A
 * non-null reply_ marks a running lookup. The timer and a full body both end the transfer through
 * abort(), which leads to Finish; timedOut_ and full_ tell it why.
 */
#include "options/qt/EchoLookup.h"

#include "options/ExternalAddress.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace brennix {

TEchoLookup::TEchoLookup(QObject* parent) : QObject(parent) {
    timeout_.setSingleShot(true);
    timeout_.setTimerType(Qt::PreciseTimer);
    timeout_.setInterval(kEchoTimeoutMs);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        if (reply_ != nullptr) {
            timedOut_ = true;
            reply_->abort();
        }
    });
}

TEchoLookup::~TEchoLookup() {
    if (reply_ != nullptr) {
        // Disconnected first, so that abort() cannot call Finish while this object is being
        // destroyed.
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

void TEchoLookup::Start(const QUrl& url) {
    if (reply_ != nullptr) {
        return;
    }
    body_.clear();
    timedOut_ = false;
    full_ = false;
    QNetworkRequest request(url);
    reply_ = manager_.get(request);
    // Qt would otherwise take in whatever the server sends while the program is busy, and
    // only the start of the answer is wanted.
    reply_->setReadBufferSize(static_cast<qint64>(kEchoAnswerLimit));
    connect(reply_, &QNetworkReply::readyRead, this, &TEchoLookup::Read);
    connect(reply_, &QNetworkReply::finished, this, &TEchoLookup::Finish);
    timeout_.start();
}

void TEchoLookup::Read() {
    const auto room = static_cast<qint64>(kEchoAnswerLimit) - body_.size();
    if (room > 0) {
        body_ += reply_->read(room);
    }
    if (body_.size() >= static_cast<qsizetype>(kEchoAnswerLimit) && !full_) {
        // The address is at the start; the rest of a long answer is not wanted.
        full_ = true;
        reply_->abort();
    }
}

void TEchoLookup::Finish() {
    QNetworkReply* reply = reply_;
    if (reply == nullptr) {
        return;
    }
    if (!full_ && reply->error() == QNetworkReply::NoError) {
        Read();
    }
    // An aborted reply reports an error, so a body cut at the limit counts as success through
    // full_.
    const bool ok = full_ || reply->error() == QNetworkReply::NoError;
    const QString error =
        timedOut_
            ? tr("The echo service did not answer within %1 seconds.").arg(kEchoTimeoutMs / 1000)
            : reply->errorString();
    // The error text is copied before this. Running() is already false when a slot hears the
    // signal.
    Done();
    if (ok) {
        emit Answered(body_);
    } else {
        emit Failed(error);
    }
}

void TEchoLookup::Done() {
    timeout_.stop();
    reply_->disconnect(this);
    reply_->deleteLater();
    reply_ = nullptr;
}

} // namespace brennix
