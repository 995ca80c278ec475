#pragma once
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

namespace app {

// Says, a moment after a file was written, replaced, removed or made again, that it may have
// changed. An editor that saves by writing a new file and renaming it over the old one is
// followed too, since the file's folder is watched as well.
class FileChangeWatch : public QObject {
public:
    // changed runs on the window's thread once the writes have settled, also for changes that
    // turn out to leave the file as it was.
    FileChangeWatch(const std::string& path, std::function<void()> changed, QObject* parent);

    // Calls changed once more a moment from now: for a change that could not be taken yet.
    void LookAgainLater();

private:
    void Noticed();

    QString m_path;
    std::function<void()> m_changed;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};

} // namespace app
