#include "app/KeyKeeper.h"

#include <qt6keychain/keychain.h>

#include "app/Application.h"
#include "app/QtText.h"

namespace app {

namespace {

// The keyring entry: one per user, the key and the secret on two lines.
const QString KeyringService = QStringLiteral("Quillmark");
const QString KeyringEntry = QStringLiteral("Flickr API key");

std::optional<ApiKeyPair> PairOfEntry(const QString& text)
{
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    if (lineEnd <= 0 || lineEnd + 1 >= text.size())
        return std::nullopt;
    return ApiKeyPair{FromQt(text.left(lineEnd)), FromQt(text.mid(lineEnd + 1))};
}

template <class Job>
Job* NewJob(QObject* parent)
{
    auto* job = new Job(KeyringService, parent);
    job->setAutoDelete(true);
    job->setKey(KeyringEntry);
    return job;
}

} // namespace

KeyKeeper::KeyKeeper(std::string dataFolder, QObject* parent) : QObject(parent), m_dataFolder(std::move(dataFolder))
{
}

void KeyKeeper::Load(std::function<void(const KeptKey&)> done)
{
    auto* job = NewJob<QKeychain::ReadPasswordJob>(this);
    connect(job, &QKeychain::Job::finished, this, [this, done = std::move(done)](QKeychain::Job* finished) {
        KeptKey kept;
        const QKeychain::Error error = finished->error();
        kept.KeyringAnswers = error == QKeychain::NoError || error == QKeychain::EntryNotFound;
        if (error == QKeychain::NoError)
            kept.Pair = PairOfEntry(static_cast<QKeychain::ReadPasswordJob*>(finished)->textData());
        if (kept.Pair) {
            kept.Place = KeyPlace::Keyring;
        } else {
            RunHandler([&] { kept.Pair = ReadApiKeyFile(FilePath()); });
            kept.Place = kept.Pair ? KeyPlace::File : KeyPlace::Nowhere;
        }
        done(kept);
    });
    job->start();
}

void KeyKeeper::Save(const ApiKeyPair& pair, std::function<void(KeyPlace)> done)
{
    auto* job = NewJob<QKeychain::WritePasswordJob>(this);
    job->setTextData(ToQt(pair.Key + "\n" + pair.Secret));
    connect(job, &QKeychain::Job::finished, this, [this, pair, done = std::move(done)](QKeychain::Job* finished) {
        KeyPlace place = KeyPlace::Nowhere;
        RunHandler([&] {
            if (finished->error() == QKeychain::NoError) {
                place = KeyPlace::Keyring;
                // An older copy in the file would outlive a later Forget of the keyring's.
                RemoveApiKeyFile(FilePath());
            } else {
                WriteApiKeyFile(FilePath(), pair);
                place = KeyPlace::File;
            }
        });
        done(place);
    });
    job->start();
}

void KeyKeeper::Forget(std::function<void()> done)
{
    auto* job = NewJob<QKeychain::DeletePasswordJob>(this);
    connect(job, &QKeychain::Job::finished, this, [this, done = std::move(done)](QKeychain::Job*) {
        RunHandler([&] { RemoveApiKeyFile(FilePath()); });
        done();
    });
    job->start();
}

} // namespace app
