#include <QMessageBox>
#include <clocale>

#include "app/Application.h"
#include "app/QtText.h"
#include "app/Unit1.h"
#include "rtl/Settings.h"
#include "rtl/Translation.h"

int main(int argc, char** argv)
{
    app::TApplication application(argc, argv);
    // Qt adopts the user's locale; the logic formats and parses numbers the C way.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName(QStringLiteral("Quillmark"));

    const rtl::TSettings settings = rtl::ReadSettingsFromEnvironment();
    const std::string programFolder = app::FromQt(QCoreApplication::applicationDirPath()) + "/";

    // Before the window exists, so that its creation translates the captions.
    if (const auto refused = rtl::LoadTranslation(programFolder, rtl::TranslationLanguage())) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Localization problem"), app::ToQt(*refused),
                        QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

    app::TForm1 form(settings, programFolder);
    form.show();
    return application.exec();
}
