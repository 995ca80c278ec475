#include <QGuiApplication>
#include <clocale>
#include <cstdlib>

#include "app/Application.h"
#include "app/CommandLineOptions.h"
#include "app/CommandLineScan.h"
#include "app/DataFolders.h"
#include "app/MainWindow.h"
#include "app/MessageBoxes.h"
#include "app/QtText.h"
#include "app/Usage.h"
#include "app/WindowSlot.h"
#include "base/Errors.h"
#include "base/Settings.h"
#include "base/Translation.h"

namespace {
// How far each further window on one data folder stands from the one before, in pixels.
constexpr int WindowSlotStep = 40;
} // namespace

int main(int argc, char** argv)
{
    // Answered without a display: the man page is made from --help at build time.
    if (const auto answered = app::AnswerInformationOption(argc, argv))
        return *answered;
    // The command line needs no display: it is answered before any window can exist.
    if (app::IsCommandLineScan(argc, argv))
        return app::RunCommandLineScan(argc, argv, QUILLMARK_INSTALLED_DATA);
    app::Application application(argc, argv);
    // Qt adopts the user's locale; the logic formats and parses numbers the C way.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName(QStringLiteral("Quillmark"));
    // The desktop entry the windows belong to, for the desktop's menu and task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmark"));

    const base::Settings settings = base::ReadSettingsFromEnvironment();
    const app::ProgramFolders folders =
        app::FindProgramFolders(app::FromQt(QCoreApplication::applicationDirPath()) + "/", QUILLMARK_INSTALLED_DATA,
                                std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));

    // Before the window exists, so that its creation translates the captions.
    if (const auto refused = base::LoadTranslation(folders.Shipped, base::TranslationLanguage()))
        app::ShowMessageBox(app::MessageKind::Warning, *refused);
    try {
        app::FillDataFolder(folders);
    } catch (const base::Error& error) {
        // The start-up step then says which file is missing.
        app::ShowMessageBox(app::MessageKind::Error, app::Application::ErrorBoxText(error.Message));
    }

    app::MainWindow form(settings, folders.Data);
    // A second window on the same data folder stands down and right of the first.
    const app::WindowSlot slot(folders.Data);
    form.move(form.pos() + QPoint(WindowSlotStep, WindowSlotStep) * slot.Index());
    form.show();
    return application.exec();
}
