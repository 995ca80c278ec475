#pragma once
#include <QString>
#include <string>

namespace app {

// The program keeps its texts as std::string with CR LF line breaks; widgets want QString
// with plain line feeds.
inline QString ToQt(const std::string& text)
{
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

inline std::string FromQt(const QString& text)
{
    return text.toStdString();
}

} // namespace app
