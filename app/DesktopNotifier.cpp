#include "app/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include "app/NotificationSetting.h"
#include "app/PassedStars.h"
#include "app/QtText.h"
#include "base/Translation.h"

namespace app {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
// A service that does not answer within this is taken as none.
constexpr int ReplyTimeoutMs = 2000;

} // namespace

DesktopNotifier::DesktopNotifier(QObject* parent) : QObject(parent)
{
}

void DesktopNotifier::NotifyPassed(const report::RunChanges& changes, const std::string& dataFolder,
                                   std::function<void()> open)
{
    const std::string text = PassedStarsText(changes);
    if (text.empty() || !NotificationsWanted(dataFolder))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Asking the bus whether the service is there waits for its answer: the window does not ask,
    // its call simply fails without a service.
    if (!open && (!bus.interface() || !bus.interface()->isServiceRegistered(Service).value()))
        return;
    if (open && !m_listening)
        m_listening = bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                                  SLOT(OnActionInvoked(uint, QString)));
    QStringList actions;
    if (open)
        actions << QStringLiteral("default") << ToQt(base::_("Open the report"));
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    call << QStringLiteral("Quillmark") << uint(0) << QStringLiteral("quillmark") << ToQt(text) << QString() << actions
         << QVariantMap() << int(-1);
    if (!open) {
        bus.call(call, QDBus::Block, ReplyTimeoutMs);
        return;
    }
    // The window does not wait for the service: the action is held once its id is known.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, ReplyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, open = std::move(open)] {
        const QDBusPendingReply<uint> reply = *watcher;
        if (!reply.isError()) {
            m_shownId = reply.value();
            m_open = open;
        }
        watcher->deleteLater();
    });
}

void DesktopNotifier::OnActionInvoked(uint id, const QString& action)
{
    if (id == 0 || id != m_shownId || !m_open || action != QStringLiteral("default"))
        return;
    m_open();
}

} // namespace app
