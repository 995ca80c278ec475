/*
 * Builds a form with one drop-down list per unlinked award group and turns the rows picked there
 * into a map of links. The constructor keeps the user's groups and pairs each award group with its
 * list; Chosen reads both afterwards, so the rows of every list must stay in step with the kept
 * groups.
 */
#include "app/LinkDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/QtText.h"
#include "base/Translation.h"

namespace app {

LinkDialog::LinkDialog(QWidget* parent, const scan::PoolSummary& summary)
    : QDialog(parent), m_userGroups(summary.UserGroups)
{
    setObjectName(QStringLiteral("LinkDialog"));
    setWindowTitle(ToQt(base::_("Link groups")));

    auto* note = new QLabel(ToQt(base::_("No group of yours on Flickr has the name of these award groups. "
                                         "Choose the group whose pool each one's photos go to.")));
    note->setWordWrap(true);
    auto* form = new QFormLayout;
    for (const std::string& awardGroup : summary.UnlinkedAwardGroups) {
        auto* choice = new QComboBox;
        choice->setObjectName(QStringLiteral("linkChoice"));
        choice->addItem(ToQt(base::_("(not linked)")));
        for (const flickr::FlickrGroup& group : m_userGroups)
            choice->addItem(ToQt(group.Name));
        auto* label = new QLabel(ToQt(awardGroup));
        // Left to itself a label guesses the format, and a group name that contains tags would be
        // drawn as rich text.
        label->setTextFormat(Qt::PlainText);
        form->addRow(label, choice);
        // The pointer doesn't own the list, which goes with the dialog, so Chosen must be called
        // while the dialog exists.
        m_choices.emplace_back(awardGroup, choice);
    }

    auto* buttons = new QDialogButtonBox;
    QPushButton* link = buttons->addButton(ToQt(base::_("Link")), QDialogButtonBox::AcceptRole);
    link->setObjectName(QStringLiteral("linkButton"));
    link->setDefault(true);
    buttons->addButton(ToQt(base::_("Cancel")), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

std::map<std::string, store::GroupLink> LinkDialog::Chosen() const
{
    std::map<std::string, store::GroupLink> chosen;
    for (const auto& [awardGroup, choice] : m_choices) {
        // Item 0 is "not linked"; the others follow the user's groups.
        const int index = choice->currentIndex();
        // The third row has index 2 and gives m_userGroups[1]. Index -1, a list with nothing
        // selected, is left out like 0.
        if (index > 0)
            chosen[awardGroup] = {m_userGroups[index - 1].Id, m_userGroups[index - 1].Name};
    }
    return chosen;
}

} // namespace app
