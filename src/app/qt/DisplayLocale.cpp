/*
 * Sets the decimal separator for displayed quantities from Qt's default locale, once at the call
 * and again at a LocaleChange event. The caller owns the event filter that does this, and
 * destroying it ends the updates.
 */
#include "app/qt/DisplayLocale.h"

#include "traffic/FormatBytes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

namespace brennix {

namespace {

void ApplyLocaleDecimalPoint() {
    SetDisplayDecimalPoint(QLocale().decimalPoint().toStdString());
}

// Installed on the application, so it sees the events of every object.
class LocaleChangeFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LocaleChange) {
            ApplyLocaleDecimalPoint();
        }
        // The base returns false, so the event still goes on to its receiver.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

std::unique_ptr<QObject> FollowLocaleDecimalPoint(QCoreApplication& app) {
    auto filter = std::make_unique<LocaleChangeFilter>();
    app.installEventFilter(filter.get());
    ApplyLocaleDecimalPoint();
    return filter;
}

} // namespace brennix
