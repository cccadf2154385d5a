// The notifier on a bus of the test's own, with a stand-in for the
// desktop's notification service.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include "ScopedEnvironment.h"
#include "platform/QtDBusNotifier.h"

using namespace zarvo;

namespace {

// Takes every call to /org/freedesktop/Notifications and answers Notify
// with an id.
class FakeNotifications : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        calls.push_back(message);
        // The id goes out as an unsigned int, the type in which Notify returns it.
        connection.send(message.createReply(QVariant::fromValue(1U)));
        // True tells Qt that the call has been dealt with; on false it would answer with an error
        // of its own.
        return true;
    }
    std::vector<QDBusMessage> calls;
};

// A session bus for the test alone; none when dbus-daemon cannot start.
class PrivateBus {
public:
    // With --nofork the daemon stays the direct child process, so the destructor can end it, and
    // --print-address makes it write its address as the first line of output. Any failure leaves
    // the address empty, which is how a test knows to skip.
    PrivateBus()
    {
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        if (!daemon_.waitForStarted() || !daemon_.waitForReadyRead(10000))
            return;
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        daemon_.kill();
        // Waits until the process has really ended, since a QProcess should not be destroyed while
        // its program runs.
        daemon_.waitForFinished();
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

TEST(QtDBusNotifier, SendsNotifyToTheServiceThatOwnsTheName)
{
    PrivateBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon could not start";
    ScopedEnvironment env;
    // The session bus is looked up through this variable, so it must be set before the notifier is
    // made.
    env.set("DBUS_SESSION_BUS_ADDRESS", bus.address().toStdString());
    QtDBusNotifier notifier;

    // No service owns the name yet: nothing is shown, nothing waits.
    notifier.notify("demo: 2 zips in /home/me/zips");

    // The service gets a connection of its own, under its own name, apart from the one the
    // notifier uses.
    QDBusConnection service = QDBusConnection::connectToBus(bus.address(), "fake-notifications");
    ASSERT_TRUE(service.isConnected());
    FakeNotifications notifications;
    // The object is registered before the name is claimed, so that a call arriving once the name
    // is owned finds something to answer it.
    ASSERT_TRUE(service.registerVirtualObject("/org/freedesktop/Notifications", &notifications));
    ASSERT_TRUE(service.registerService("org.freedesktop.Notifications"));

    notifier.notify("demo failed: cannot name the finished zip demo01.zip: Is a directory");
    // Waiting this way keeps the event loop running, and the fake, which lives in this same
    // process, needs that to receive the call.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notifications.calls.empty(); }, 10000));
    ASSERT_EQ(notifications.calls.size(), 1u) << "the call before the service was there is not kept";
    const QDBusMessage& call = notifications.calls.front();
    EXPECT_EQ(call.interface(), "org.freedesktop.Notifications");
    EXPECT_EQ(call.member(), "Notify");
    const QList<QVariant> args = call.arguments();
    // Checked before the arguments are indexed. Numbers 5 and 6, the actions and hints, are not
    // compared.
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args[0].toString(), "Zarvo32");
    EXPECT_EQ(args[1].toUInt(), 0U);
    EXPECT_EQ(args[2].toString(), "zarvo32");
    EXPECT_EQ(args[3].toString(), "demo failed: cannot name the finished zip demo01.zip: Is a directory");
    EXPECT_EQ(args[4].toString(), "");
    // -1 leaves it to the desktop how long the message stays up.
    EXPECT_EQ(args[7].toInt(), -1);
    // Qt keeps a named connection until it is told to drop it, even after the local object is
    // gone.
    QDBusConnection::disconnectFromBus("fake-notifications");
}

} // namespace
