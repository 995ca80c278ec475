#include <clocale>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/MessageBoxes.h"
#include "app/QtText.h"
#include "base/Settings.h"
#include "base/Translation.h"

int main(int argc, char** argv)
{
    app::Application application(argc, argv);
    // Qt adopts the user's locale; the logic formats and parses numbers the C way.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName(QStringLiteral("Quillmark"));

    const base::Settings settings = base::ReadSettingsFromEnvironment();
    const std::string programFolder = app::FromQt(QCoreApplication::applicationDirPath()) + "/";

    // Before the window exists, so that its creation translates the captions.
    if (const auto refused = base::LoadTranslation(programFolder, base::TranslationLanguage()))
        app::ShowMessageBox(app::MessageKind::Warning, *refused);

    app::MainWindow form(settings, programFolder);
    form.show();
    return application.exec();
}
