/*
 * Checks that byte quantities are written with the decimal separator of the default locale, at the
 * start and after each locale change, until the follower is destroyed.
 */
#include "app/qt/DisplayLocale.h"
#include "traffic/FormatBytes.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QWidget>
#include <gtest/gtest.h>

using namespace brennix;

namespace {

// Puts the default locale and the display separator back after the test.
class DisplayLocale : public ::testing::Test {
protected:
    // Both values are global to the process, so later tests would inherit a German comma without
    // this.
    void TearDown() override {
        QLocale::setDefault(saved);
        SetDisplayDecimalPoint(".");
    }

    static void ChangeLocale(const QLocale& locale, QObject& receiver) {
        QLocale::setDefault(locale);
        // Setting the default locale alone is not relied on here; the event is sent directly to
        // the receiver, so its handling is finished on return.
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(&receiver, &change);
    }

    QLocale saved;
    const QLocale german{QLocale::German, QLocale::Germany};
};

TEST_F(DisplayLocale, TheQuantityTextsFollowTheLocaleFromTheStartAndOnEveryChange) {
    QLocale::setDefault(german);
    auto follower = FollowLocaleDecimalPoint(*QCoreApplication::instance());
    EXPECT_EQ(FormatBytes(1048576), "1,00 MB") << "at start";

    ChangeLocale(QLocale::c(), *QCoreApplication::instance());
    EXPECT_EQ(FormatBytes(1048576), "1.00 MB") << "a change told to the application";

    QWidget window;
    ChangeLocale(german, window);
    EXPECT_EQ(FormatBytes(1048576), "1,00 MB") << "a change told to a window";

    // Destroying the follower ends the following, so the comma from the last change must remain.
    follower.reset();
    ChangeLocale(QLocale::c(), *QCoreApplication::instance());
    EXPECT_EQ(FormatBytes(1048576), "1,00 MB") << "no longer followed";
}

} // namespace
