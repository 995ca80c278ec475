#include "app/PostDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/QtText.h"
#include "base/Format.h"
#include "base/Translation.h"
#include "base/Trim.h"
#include "report/ReadyBlock.h"

namespace app {

namespace {

// A box's text takes "&" for a shortcut: a title's own shows as written.
QString PlainCaption(const std::string& text)
{
    return ToQt(text).replace(QStringLiteral("&"), QStringLiteral("&&"));
}

std::string GroupCaption(const scan::ReadyGroup& group)
{
    const std::string name(group.Link.GroupName.empty() ? group.AwardGroup : base::Trim(group.Link.GroupName));
    const flickr::PoolThrottle& limit = group.Throttle;
    return name + " - " + report::LimitText(limit.Mode, limit.Count, limit.Remaining);
}

} // namespace

PostDialog::PostDialog(QWidget* parent, const scan::PoolSummary& summary) : QDialog(parent)
{
    setObjectName(QStringLiteral("PostDialog"));
    setWindowTitle(ToQt(base::_("Post to group pools")));

    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    for (const scan::ReadyGroup& group : summary.Ready) {
        auto* label = new QLabel(ToQt(GroupCaption(group)));
        label->setObjectName(QStringLiteral("groupLabel"));
        label->setTextFormat(Qt::PlainText);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        listLayout->addWidget(label);
        auto& boxes = m_groups.emplace_back(group.Link.GroupId, std::vector<std::pair<QCheckBox*, std::string>>{});
        for (const scan::ReadyPhoto& photo : group.Photos) {
            auto* box = new QCheckBox(PlainCaption(photo.Title.empty() ? photo.PhotoId : photo.Title));
            box->setObjectName(QStringLiteral("photoCheck"));
            box->setChecked(true);
            connect(box, &QCheckBox::toggled, this, [this] { ShowCheckedCount(); });
            listLayout->addWidget(box);
            boxes.second.emplace_back(box, photo.PhotoId);
        }
    }
    listLayout->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);

    auto* buttons = new QDialogButtonBox;
    m_postButton = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_postButton->setObjectName(QStringLiteral("postButton"));
    m_postButton->setDefault(true);
    QPushButton* cancel = buttons->addButton(ToQt(base::_("Cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(ToQt(base::_("Each photo is added to the group's pool, one at a time, within the "
                                         "group's limit as Flickr states it just before.")));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    resize(420, 360);
    ShowCheckedCount();
}

std::vector<scan::PoolPosting> PostDialog::Chosen() const
{
    std::vector<scan::PoolPosting> chosen;
    for (const auto& [groupId, boxes] : m_groups) {
        scan::PoolPosting posting{groupId, {}};
        for (const auto& [box, photoId] : boxes) {
            if (box->isChecked())
                posting.PhotoIds.push_back(photoId);
        }
        if (!posting.PhotoIds.empty())
            chosen.push_back(std::move(posting));
    }
    return chosen;
}

void PostDialog::ShowCheckedCount()
{
    size_t checked = 0;
    for (const scan::PoolPosting& posting : Chosen())
        checked += posting.PhotoIds.size();
    m_postButton->setText(
        ToQt(base::FillIn(base::_n("Post %s photo", "Post %s photos", checked), {std::to_string(checked)})));
    m_postButton->setEnabled(checked > 0);
}

} // namespace app
