#pragma once
#include <QDialog>
#include <string>
#include <utility>
#include <vector>

#include "scan/PoolPosting.h"
#include "scan/ReadyToPost.h"

class QCheckBox;
class QPushButton;

namespace app {

// The "Post" box: the photos ready to post, by group ("groupLabel": the group and its remaining
// limit), each checked at first ("photoCheck"); its default button ("postButton") says how many
// photos it posts and is disabled while none is checked.
class PostDialog : public QDialog {
    Q_OBJECT
public:
    PostDialog(QWidget* parent, const scan::PoolSummary& summary);

    // The checked photos, by group, in the order shown.
    std::vector<scan::PoolPosting> Chosen() const;

private:
    void ShowCheckedCount();

    // Group id, then each photo's box with its id.
    std::vector<std::pair<std::string, std::vector<std::pair<QCheckBox*, std::string>>>> m_groups;
    QPushButton* m_postButton;
};

} // namespace app
