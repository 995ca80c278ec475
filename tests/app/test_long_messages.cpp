// Texts of megabytes, from the service or from GroupInfo.txt, froze the window in the box that
// showed them: every box gets the first 2000 bytes, never half a UTF-8 character, and a note that
// the rest was cut.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <ostream>

#include "RunWindowTest.h"
#include "app/MessageBoxes.h"

namespace {

const std::string Cut = "\r\n(the rest of the message was cut)";
const std::string Grave = "\xC3\xA8"; // è

std::string Repeated(const std::string& piece, size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

std::string FailReply(const std::string& code, const std::string& message)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"fail\">\n\t<err code=\"" + code + "\" msg=\"" +
           message + "\" />\n</rsp>\n";
}

struct LongText {
    const char* Name;
    std::string GroupFile;       // GroupInfo.txt; empty: the one group of the run tests
    std::string TokenCheckReply; // the service's answer to the saved token's check; empty: no run
    bool ErrorBox;               // the general error handler's box, or an information box
    std::string Shown;
};

void PrintTo(const LongText& text, std::ostream* out)
{
    *out << text.Name;
}

const std::string FailHead = "Flickr call error in TAuth:\n1 - ";

const LongText Texts[] = {
    // The message names the file, whose folder's length varies: the test fills the rest with as
    // many whole "è" as the limit takes, so the cut may not land inside one.
    {"GroupInfoLineOf4MiB", "[x" + Repeated(Grave, 2 << 20) + "\r\nAWARD-A\r\n\r\n3\r\n2\r\n1\r\n", "", false,
     "Group name is wrong\r\n{GroupInfo.txt}, line 1: a group's name stands between square brackets, such as "
     "[Golden Hour Awards]\r\n\r\nGroup name: [x"},
    // The code is no number: the conversion error quotes it.
    {"ErrCodeOf1MiB", "", FailReply(std::string(1 << 20, 'c'), "m"), true, "'" + std::string(1999, 'c') + Cut},
    // The service's "é" reaches the message as Windows-1252 bytes, each a character of its own.
    {"ErrMsgOf1MiB", "", FailReply("1", Repeated("\xC3\xA9", 1 << 19)), true,
     FailHead + std::string(2000 - FailHead.size(), '\xE9') + Cut},
    {"UnrecognisedStatusOf4MiB", "", "<html>" + std::string(4 << 20, 'h'), true,
     "Unrecognised REST response status\r\n<html>" + std::string(2000 - 41, 'h') + Cut},
};

class LongMessages : public RunWindowTest, public testing::WithParamInterface<LongText> {
protected:
    LongMessages() : RunWindowTest(1) {}
};

TEST_P(LongMessages, CutAtACharacterWithANote)
{
    const LongText& text = GetParam();
    m_data.Write("User.dat", "UserID=" + UserId + "\r\nToken=" + m_auth->IssueToken() + "\r\n");
    if (!text.GroupFile.empty())
        m_data.Write("GroupInfo.txt", text.GroupFile);
    if (!text.TokenCheckReply.empty())
        m_service.ScriptReply("flickr.auth.checkToken", text.TokenCheckReply);

    OpenWindow(base::SignInMethod::Frob);
    if (!text.TokenCheckReply.empty())
        Press("startButton");

    std::string shown = text.Shown;
    if (const size_t file = shown.find("{GroupInfo.txt}"); file != std::string::npos) {
        shown.replace(file, 15, m_data.File("GroupInfo.txt"));
        shown += Repeated(Grave, (2000 - shown.size()) / 2) + Cut;
    }
    const auto& boxes = text.ErrorBox ? m_boxes.Errors : m_boxes.Messages;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], shown);
    EXPECT_TRUE((text.ErrorBox ? m_boxes.Messages : m_boxes.Errors).empty());
}

INSTANTIATE_TEST_SUITE_P(OverLongTexts, LongMessages, testing::ValuesIn(Texts),
                         [](const testing::TestParamInfo<LongText>& info) { return std::string(info.param.Name); });

// The real box, not only a recorder in its place, gets the cut text.
TEST(MessageBox, ShowsTheCutText)
{
    QString shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
            closer.stop();
        }
    });
    closer.start(10);
    app::ShowMessageBox(app::MessageKind::Error, std::string(4 << 20, 'x'));
    EXPECT_EQ(shown.toStdString(), std::string(2000, 'x') + "\n(the rest of the message was cut)");
}

} // namespace
