#include "app/Application.h"

#include <QMessageBox>

#include "app/QtText.h"
#include "rtl/Exceptions.h"
#include "rtl/Translation.h"

namespace app {

namespace {

void ShowErrorBox(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    ToQt(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), ErrorDisplay(ShowErrorBox)
{
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const rtl::Exception& error) {
        ShowException(error.Message);
    } catch (const std::exception& error) {
        ShowException(error.what());
    } catch (...) {
        ShowException(rtl::_("An unknown error occurred"));
    }
    return false;
}

std::string TApplication::ErrorBoxText(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        message += '.';
    return message;
}

void TApplication::ShowException(const std::string& message)
{
    ErrorDisplay(ErrorBoxText(message));
}

} // namespace app
