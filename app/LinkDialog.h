#pragma once
#include <QDialog>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "scan/ReadyToPost.h"
#include "store/PoolRecords.h"

class QComboBox;

namespace app {

// The "Link groups" box: for each award group no name matched, a list of the user's groups on
// the service ("linkChoice"), "not linked" at first; OK ("linkButton") keeps the choices.
class LinkDialog : public QDialog {
    Q_OBJECT
public:
    LinkDialog(QWidget* parent, const scan::PoolSummary& summary);

    // Award-group name -> the group chosen for it; the ones left unlinked are not in it.
    std::map<std::string, store::GroupLink> Chosen() const;

private:
    std::vector<flickr::FlickrGroup> m_userGroups;
    std::vector<std::pair<std::string, QComboBox*>> m_choices;
};

} // namespace app
