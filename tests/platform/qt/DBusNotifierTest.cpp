/*
 * Tests DBusNotifier against a message bus started for each test, so no desktop service is
 * involved. The fixture writes a configuration, starts dbus-daemon and reads the bus address from
 * its output; Connect then opens named connections to that address. One test puts a
 * RecordingService behind the notification service's name and inspects the call it gets. The other
 * sends to a bus without that service and over a connection that never came about.
 */
#include "platform/qt/DBusNotifier.h"
#include "support/RequiredPart.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace brennix;

namespace {

// A private message bus with nothing on it but what a test registers, so the test neither
// depends on nor disturbs the desktop it runs in.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
            SKIP_UNLESS_IN_CI("dbus-daemon is not installed");
        }
        ASSERT_TRUE(dir.isValid());
        const QString config = dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // With unix:dir the daemon picks the socket's name inside the temporary folder, so runs
        // side by side do not collide. The policy lets any client own any name, which
        // registerService needs.
        file.write(QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                  "<policy context=\"default\"><allow send_destination=\"*\"/>"
                                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                                  "</busconfig>")
                       .arg(dir.path())
                       .toUtf8());
        file.close();
        // --nofork keeps the daemon in the process QProcess started, so that terminate in TearDown
        // reaches it. --print-address is the way to learn the chosen socket.
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                      QStringLiteral("--print-address")});
        ASSERT_TRUE(daemon.waitForReadyRead(5000));
        // The line ends in a line break, which must go before the text can serve as an address.
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
    }
    void TearDown() override {
        // Qt keeps connections under their names for the whole program. Without this the next test
        // would ask for the same name and get the connection to the old bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("notifier"));
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        daemon.terminate();
        daemon.waitForFinished(5000);
    }
    // TearDown closes just "notifier" and "service"; a test that uses another name must close it
    // itself.
    QDBusConnection Connect(const QString& name) {
        return QDBusConnection::connectToBus(address, name);
    }

    QTemporaryDir dir;
    QProcess daemon;
    QString address;
};

// Takes the notification service's name and keeps every Notify call it receives.
class RecordingService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QList<QVariantList> calls;

public slots:
    // The parameter types make up the D-Bus signature, so a call with other types does not reach
    // this slot.
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout) {
        // The order gives the indexes the test reads: 3 is the summary, 4 the body, 7 the timeout.
        // Of the hints only their number is kept.
        calls.append(
            {appName, replacesId, appIcon, summary, body, actions, hints.size(), expireTimeout});
        // The notification's id: 1 for the first call, as the list has already grown.
        return static_cast<uint>(calls.size());
    }
};

TEST_F(PrivateBus, SendsTheFreedesktopNotifyCall) {
    QDBusConnection service = Connect(QStringLiteral("service"));
    ASSERT_TRUE(service.isConnected());
    RecordingService recorder;
    // The object goes up before the name is taken, so whoever finds the name also finds the
    // object.
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &recorder,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));

    DBusNotifier notifier(Connect(QStringLiteral("notifier")));
    notifier.Notify("80 % of the data limit used on eth0", "80 / 100 GB · 3 days left");
    // The recorder lives in this thread and gets the call only while events are processed, which
    // this wait does.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.calls.size(), 1, 5000);
    const QVariantList call = recorder.calls.front();
    EXPECT_EQ(call[0].toString(), "Brennix");
    // 0 replaces no earlier notification, and the -1 below leaves the display time to the service.
    EXPECT_EQ(call[1].toUInt(), 0u);
    EXPECT_EQ(call[3].toString(), QString::fromUtf8("80 % of the data limit used on eth0"));
    EXPECT_EQ(call[4].toString(), QString::fromUtf8("80 / 100 GB · 3 days left"));
    EXPECT_EQ(call[7].toInt(), -1);
}

// A bus without the service, and no bus at all: the message is dropped and the caller goes
// on (the program keeps running without a notification daemon).
TEST_F(PrivateBus, WithoutAServiceOrABusTheMessageIsDropped) {
    const QDBusConnection emptyBus = Connect(QStringLiteral("notifier"));
    ASSERT_TRUE(emptyBus.isConnected());
    // Nothing listens at this path, so connecting fails. The name "service" is reused because
    // TearDown closes it.
    const QDBusConnection noBus = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("nothing-here")),
        QStringLiteral("service"));
    ASSERT_FALSE(noBus.isConnected());
    DBusNotifier onEmptyBus(emptyBus);
    DBusNotifier withoutBus(noBus);
    for (int i = 0; i < 3; ++i) {
        onEmptyBus.Notify("summary", "body");
        withoutBus.Notify("summary", "body");
    }
    // The bus is still there and answers: the calls left nothing stuck on it.
    EXPECT_TRUE(emptyBus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")));
}

} // namespace

#include "DBusNotifierTest.moc"
