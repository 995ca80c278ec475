#include "app/AddressField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "app/QtText.h"
#include "base/Translation.h"

namespace app {

namespace {

// Wide enough for a sign-in page's address to show a good part of itself.
constexpr int FieldWidth = 360;

} // namespace

QWidget* NewAddressField(const QString& address, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* field = new QLineEdit(address, row);
    field->setObjectName(QStringLiteral("addressField"));
    field->setReadOnly(true);
    field->setMinimumWidth(FieldWidth);
    field->setCursorPosition(0);
    field->setToolTip(address);
    auto* copy = new QPushButton(ToQt(base::_("Copy")), row);
    copy->setObjectName(QStringLiteral("copyButton"));
    copy->setAutoDefault(false);
    QObject::connect(copy, &QPushButton::clicked, row, [address] { QGuiApplication::clipboard()->setText(address); });
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    layout->addWidget(copy);
    return row;
}

} // namespace app
