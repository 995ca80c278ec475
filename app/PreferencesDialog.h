#pragma once
#include <QDialog>
#include <functional>
#include <string>

#include "app/Preferences.h"

class QCheckBox;
class QSpinBox;

namespace app {

// The Preferences box: notifications on or off ("notifyCheck"), the re-read days
// ("rereadDaysEdit"), and the key ("keyButton", which opens the "Flickr key" box). A setting the
// environment makes is shown, greyed, with the variable's name: it wins while it is set. OK
// writes the user's choices to Preferences.dat of the data folder.
class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    // dataFolder ends with "/"; openKeyBox opens the "Flickr key" box over the window.
    PreferencesDialog(QWidget* parent, std::string dataFolder, std::function<void()> openKeyBox);

private:
    void Save();

    std::string m_path;
    Preferences m_preferences; // as read at opening
    QCheckBox* m_notifyCheck;
    QSpinBox* m_rereadDaysEdit;
};

} // namespace app
