#pragma once
#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "app/ApiKeyFile.h"

namespace app {

// Where the typed-in key is kept.
enum class KeyPlace {
    Nowhere,
    Keyring, // the desktop's keyring, through the Secret Service
    File,    // ApiKeyFileName in the data folder, readable by its owner only
};

// What a look for the kept key found.
struct KeptKey {
    std::optional<ApiKeyPair> Pair;
    KeyPlace Place = KeyPlace::Nowhere;
    bool KeyringAnswers = false; // a Secret Service answered, with or without a key
};

// Keeps the key in the desktop's keyring when one answers, otherwise in a file of the data
// folder. Every step is asynchronous on the window's thread (the keyring is reached over D-Bus);
// its end is handed to the callback there. Errors of the file go to the general error handler.
class KeyKeeper : public QObject {
    Q_OBJECT
public:
    // dataFolder ends with "/".
    KeyKeeper(std::string dataFolder, QObject* parent);

    std::string FilePath() const { return m_dataFolder + ApiKeyFileName; }

    // The keyring first, then the file.
    void Load(std::function<void(const KeptKey&)> done);
    // Into the keyring, the file then removed; into the file when the keyring refuses. Nowhere
    // when the file could not be written either.
    void Save(const ApiKeyPair& pair, std::function<void(KeyPlace)> done);
    // From both places.
    void Forget(std::function<void()> done);

private:
    std::string m_dataFolder;
};

} // namespace app
