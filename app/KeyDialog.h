#pragma once
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ApiKeyFile.h"
#include "app/KeyKeeper.h"
#include "app/WorkerThread.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class WindowThreadCalls;

// The "Flickr key" box: the key ("keyEdit", focused) and its secret ("secretEdit"), a link to
// Flickr's page that gives keys, why a key of one's own is needed, and where the key is kept
// ("placeLabel"). Save ("saveButton", the default) checks the pair with the service on a thread
// of its own, shows the service's refusal in its words ("problemLabel"), and otherwise keeps the
// pair and accepts. "forgetButton" removes a kept key.
class KeyDialog : public QDialog {
    Q_OBJECT
public:
    // serviceBaseUrl: where the check goes, ending with "/". keyGiven: the environment sets a key,
    // which wins over the one kept here. openAddress opens a page in the browser.
    KeyDialog(QWidget* parent, KeyKeeper& keeper, std::string serviceBaseUrl, bool keyGiven,
              std::function<void(const std::string&)> openAddress);
    ~KeyDialog() override;

    // The pair Save kept, and where; set once the box is accepted.
    const std::optional<ApiKeyPair>& Saved() const { return m_saved; }
    KeyPlace SavedPlace() const { return m_savedPlace; }
    // True once Forget has removed the kept key.
    bool Forgotten() const { return m_forgotten; }

private:
    void ShowKept(const KeptKey& kept);
    void CheckAndSave();
    void KeepCheckedPair(const ApiKeyPair& pair);
    void Forget();
    void SetBusy(bool busy);

    KeyKeeper& m_keeper;
    std::string m_serviceBaseUrl;
    WindowThreadCalls* m_calls;
    WorkerThread m_check{*m_calls};
    bool m_closing = false;
    std::optional<ApiKeyPair> m_saved;
    KeyPlace m_savedPlace = KeyPlace::Nowhere;
    bool m_forgotten = false;

    QLineEdit* m_keyEdit;
    QLineEdit* m_secretEdit;
    QLabel* m_placeLabel;
    QLabel* m_problemLabel;
    QPushButton* m_saveButton;
    QPushButton* m_forgetButton;
};

// The sentence of the box and the window's status that says where a kept key lies.
std::string KeyPlaceText(KeyPlace place, const std::string& filePath);

} // namespace app
