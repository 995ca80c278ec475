#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/DesktopOpen.h"

namespace app {

// Keeps an eye on the addresses handed to the desktop, on the window's thread, and tells when one
// could not be opened. xdg-open that finds no browser says so within a moment; one still running
// after a while has started a browser, and what that browser ends with later is not a failure.
class OpenFailureWatch : public QObject {
public:
    // whenFailed runs on the window's thread, once for each address that could not be opened.
    OpenFailureWatch(std::function<void(const std::string& address)> whenFailed, QObject* parent);

    void Watch(const std::string& address, std::shared_ptr<const base::DesktopOpening> opening);

private:
    struct Watched {
        std::string Address;
        std::shared_ptr<const base::DesktopOpening> Opening;
        QElapsedTimer Since;
    };

    void LookAtOutcomes();

    std::function<void(const std::string&)> m_whenFailed;
    std::vector<Watched> m_watched;
    QTimer m_poll;
};

} // namespace app
