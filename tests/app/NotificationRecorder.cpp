/*
 * Answers notification calls on a D-Bus connection of its own: Notify adds each to Shown, and
 * Click sends the signal a user's click would cause.
 */
#include "NotificationRecorder.h"

#include <cstdlib>

namespace {

const QString Name = QStringLiteral("recorder");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

NotificationRecorder::NotificationRecorder()
    : m_bus(QDBusConnection::connectToBus(QString::fromLocal8Bit(std::getenv("DBUS_SESSION_BUS_ADDRESS")), Name))
{
    // The object is registered before the name, so whoever finds the name finds the object; a
    // failed step leaves m_serving false.
    m_serving = m_bus.isConnected() && m_bus.registerObject(Path, this, QDBusConnection::ExportAllSlots) &&
                m_bus.registerService(Interface);
}

NotificationRecorder::~NotificationRecorder()
{
    m_bus.unregisterService(Interface);
    m_bus.unregisterObject(Path);
    QDBusConnection::disconnectFromBus(Name);
}

void NotificationRecorder::Click(uint id)
{
    QDBusMessage signal = QDBusMessage::createSignal(Path, Interface, QStringLiteral("ActionInvoked"));
    signal << id << QStringLiteral("default");
    m_bus.send(signal);
}

uint NotificationRecorder::Notify(const QString&, uint, const QString&, const QString& summary, const QString&,
                                  const QStringList& actions, const QVariantMap&, int)
{
    // Ids count from 1: with two entries in Shown, the next gets 3.
    Shown.push_back({static_cast<uint>(Shown.size() + 1), summary.toStdString(), actions});
    return Shown.back().Id;
}
