#include "app/FileChangeWatch.h"

#include <QFileInfo>

namespace app {

namespace {

// An editor's save can take several writes and renames.
constexpr int SettleMilliseconds = 300;

} // namespace

FileChangeWatch::FileChangeWatch(const std::string& path, std::function<void()> changed, QObject* parent)
    : QObject(parent), m_path(QString::fromStdString(path)), m_changed(std::move(changed))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, [this] { m_changed(); });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FileChangeWatch::Noticed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FileChangeWatch::Noticed);
    m_watcher.addPath(QFileInfo(m_path).absolutePath());
    if (QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
}

void FileChangeWatch::LookAgainLater()
{
    m_settle.start();
}

void FileChangeWatch::Noticed()
{
    // A file renamed over or removed is no longer watched; the one in its place is.
    if (QFileInfo::exists(m_path) && !m_watcher.files().contains(m_path))
        m_watcher.addPath(m_path);
    m_settle.start();
}

} // namespace app
