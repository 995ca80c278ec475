#pragma once
// The desktop's notification service, on the test's own session bus through a connection of its
// own: it notes every notification it is sent and can say that the user clicked one.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <string>
#include <vector>

struct RecordedNotification {
    uint Id = 0;
    std::string Summary;
    QStringList Actions;
};

class NotificationRecorder : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    NotificationRecorder();
    ~NotificationRecorder() override;

    // Registered on the bus; false when the test's bus is missing.
    bool Serving() const { return m_serving; }
    // The user clicks the notification's default action.
    void Click(uint id);

    std::vector<RecordedNotification> Shown;

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout);

private:
    QDBusConnection m_bus;
    bool m_serving = false;
};
