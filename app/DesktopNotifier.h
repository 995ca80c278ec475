#pragma once
#include <QObject>
#include <functional>
#include <string>

#include "report/RunChanges.h"

namespace app {

// Tells the desktop, through the notification service on the session bus, when a run's stars
// became "passed". Without a bus or a service nothing is shown and nothing is said; with the
// setting off (NotificationSetting.h) nothing is sent.
class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifier(QObject* parent = nullptr);

    // One notification for the run's changes, if a star became "passed" and the user wants it
    // (NotificationsWanted of dataFolder). With open, the call
    // does not wait for the service and the notification's action calls open while this object
    // lives; without, the call waits for the service (up to two seconds) and there is no action.
    void NotifyPassed(const report::RunChanges& changes, const std::string& dataFolder,
                      std::function<void()> open = {});

private slots:
    // The service's ActionInvoked signal; the slot's name is the bus signal's.
    void OnActionInvoked(uint id, const QString& action);

private:
    uint m_shownId = 0; // the notification whose action opens, 0 for none
    std::function<void()> m_open;
    bool m_listening = false;
};

} // namespace app
