#pragma once
#include <QString>
#include <string>

#include "net/Windows1252.h"

namespace app {

// The program keeps its texts as std::string with CR LF line breaks; widgets want QString
// with plain line feeds. Texts from the service's replies come in Windows-1252 and are shown
// as the service wrote them.
inline QString ToQt(const std::string& text)
{
    return QString::fromStdString(net::ReadableUtf8(text)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

inline std::string FromQt(const QString& text)
{
    return text.toStdString();
}

} // namespace app
