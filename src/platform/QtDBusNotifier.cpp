#include "platform/QtDBusNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>

namespace zarvo {

namespace {

inline const char* const kService = "org.freedesktop.Notifications";

// Without an address libdbus would start a bus of its own (autolaunch);
// the desktop's bus is named, or sits at its usual place.
bool sessionBusNamed()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + "/bus");
}

} // namespace

void QtDBusNotifier::notify(const std::string& summary)
{
    if (!sessionBusNamed())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, "/org/freedesktop/Notifications", kService, "Notify");
    call << QString("Zarvo32") << 0U << QString("zarvo32") << QString::fromStdString(summary) << QString()
         << QStringList() << QVariantMap() << -1;
    // Nothing waits for the answer (the notification's id, or the error of
    // a bus where no service has the name).
    bus.send(call);
}

} // namespace zarvo
