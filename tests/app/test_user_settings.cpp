/*
 * Pins down how the user's sign-in data is kept in User.dat: "Name=value" lines ended by CR LF.
 * Tests either write raw text and read it through the program, or let the program write and
 * compare the file byte for byte, so both the tolerant reading and the exact writing are fixed.
 * Each works in its own temporary folder, where file rights and leftover files can be checked too.
 * The later tests cover the OAuth lines, which are written only when there is an OAuth token.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "app/UserSettings.h"
#include "base/Errors.h"
#include "tests/support/FileMode.h"

namespace {

namespace fs = std::filesystem;

// A line is split at its first "=", and the name before it must match whole except for letter
// case. That is why "a=b==" survives as a token, while "UserID = x" is skipped for the blank after
// its name and "UserID=y" is taken. A name that is not found gives an empty value, not a failed
// read.
TEST(ReadUserSettings, ReadsNamesInAnyCaseAndWholeValues)
{
    const struct {
        const char* Content;
        const char* UserId;
        const char* Token;
    } cases[] = {
        {"UserID=12345678@N90\r\nToken=72157-abc\r\n", "12345678@N90", "72157-abc"},
        {"userid=1@N2\r\nTOKEN=t\r\n", "1@N2", "t"},         // names in other capitals
        {"UserID=1@N2\r\nToken=a=b==\r\n", "1@N2", "a=b=="}, // "=" in the token kept
        {"Token=only\r\n", "", "only"},                      // no UserId line
        {"UserID=\r\nToken=t\r\n", "", "t"},
        {"Token=first\nUserID=u\nToken=second\n", "u", "first"}, // first line of a name counts
        {"garbage\r\nUserID = x\r\nUserID=y\r\n", "y", ""},      // lines without the name ignored
        {"UserID= 1@N2 \r\n", " 1@N2 ", ""},                     // values are not trimmed
    };
    for (const auto& c : cases) {
        // A fresh folder for each case, so no file carries over from the one before.
        TempFolder folder;
        folder.Write("User.dat", c.Content);
        const auto read = app::ReadUserSettings(folder.File("User.dat"));
        ASSERT_TRUE(read.has_value()) << c.Content;
        EXPECT_EQ(read->UserId, c.UserId) << c.Content;
        EXPECT_EQ(read->Token, c.Token) << c.Content;
    }
}

// A missing file and an empty one look the same to the caller: no value, and no exception.
TEST(ReadUserSettings, MissingOrEmptyFileRestoresNothing)
{
    TempFolder folder;
    EXPECT_FALSE(app::ReadUserSettings(folder.File("User.dat")).has_value());
    folder.Write("User.dat", "");
    EXPECT_FALSE(app::ReadUserSettings(folder.File("User.dat")).has_value());
}

TEST(WriteUserSettings, WritesTwoLinesOwnerOnlyAndAtomically)
{
    TempFolder folder;
    folder.Write("User.dat", "UserID=old\r\nToken=old-token\r\nextra line that must go\r\n");
    // Starts from the widest rights, so the 0600 expected below cannot be inherited from the old
    // file.
    fs::permissions(folder.File("User.dat"), fs::perms::all);
    const mode_t previousMask = umask(0); // the owner-only rights must not depend on the umask

    app::WriteUserSettings(folder.File("User.dat"), {"12345678@N90", "721-a=b"});
    // The umask belongs to the whole process, so it is put back before the checks create or read
    // anything else.
    umask(previousMask);

    EXPECT_EQ(folder.Read("User.dat"), "UserID=12345678@N90\r\nToken=721-a=b\r\n");
    EXPECT_EQ(FileMode(folder.File("User.dat")), 0600u);

    // The listing would show a temporary file left beside the target after the rename.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"User.dat"});

    const auto read = app::ReadUserSettings(folder.File("User.dat"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->UserId, "12345678@N90");
    EXPECT_EQ(read->Token, "721-a=b");
}

// The UserID and Token lines are written even without values, unlike the OAuth lines.
TEST(WriteUserSettings, EmptyValuesStillGiveBothLines)
{
    TempFolder folder;
    app::WriteUserSettings(folder.File("User.dat"), {"", ""});
    EXPECT_EQ(folder.Read("User.dat"), "UserID=\r\nToken=\r\n");
}

TEST(WriteUserSettings, FailureRaisesAndLeavesNoTemporaryFile)
{
    TempFolder folder;
    // The parent folder does not exist, so there is nowhere to write even a temporary file.
    EXPECT_THROW(app::WriteUserSettings(folder.File("missing/User.dat"), {"u", "t"}), base::FileError);

    // A folder in the file's place: the rename fails, the temporary file is removed.
    fs::create_directory(folder.File("User.dat"));
    // Gives the folder content, so the last check can show that the failed write left it
    // untouched.
    folder.Write("User.dat/keep", "x");
    try {
        app::WriteUserSettings(folder.File("User.dat"), {"u", "t"});
        ADD_FAILURE() << "no error raised";
    } catch (const base::FileError& error) {
        EXPECT_NE(error.Message.find("User.dat"), std::string::npos) << error.Message;
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"User.dat"});
    EXPECT_EQ(folder.Read("User.dat/keep"), "x");
}

} // namespace

namespace {

// The initialiser is positional: user id, token, OAuth token, OAuth secret, then the write
// permission.
TEST(UserSettingsOAuth, TokenAndSecretAreTwoMoreNamedLines)
{
    TempFolder folder;
    app::WriteUserSettings(folder.File("User.dat"), {"12345678@N90", "", "72157-a", "s=cret"});
    EXPECT_EQ(folder.Read("User.dat"),
              "UserID=12345678@N90\r\nToken=\r\nOAuthToken=72157-a\r\nOAuthTokenSecret=s=cret\r\n");

    // The secret comes first on purpose: its name begins with "oauthtoken", so a reader that
    // matched only the start of a name would take this line for the token.
    folder.Write("User.dat", "oauthtokensecret=s2\r\nUserID=u\r\nOAUTHTOKEN=t2\r\n");
    const auto read = app::ReadUserSettings(folder.File("User.dat"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->OAuthToken, "t2");
    EXPECT_EQ(read->OAuthTokenSecret, "s2");

    // A file of the frob exchange reads with no OAuth token, and keeps its lines when saved again.
    folder.Write("User.dat", "UserID=u\r\nToken=721-frob\r\n");
    const auto old = app::ReadUserSettings(folder.File("User.dat"));
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(old->OAuthToken, "");
    app::WriteUserSettings(folder.File("User.dat"), *old);
    EXPECT_EQ(folder.Read("User.dat"), "UserID=u\r\nToken=721-frob\r\n");
}

// Posting's write permission is a third line, which only a write token has, and which keeping
// the user id keeps.
TEST(UserSettingsOAuth, WritePermissionLineFollowsItsToken)
{
    TempFolder folder;
    app::WriteUserSettings(folder.File("User.dat"), {"u", "", "72157-w", "s", true});
    EXPECT_EQ(folder.Read("User.dat"),
              "UserID=u\r\nToken=\r\nOAuthToken=72157-w\r\nOAuthTokenSecret=s\r\nOAuthPermission=write\r\n");
    // Changing the user id must carry the other values over, the permission among them.
    app::RememberUserId(folder.File("User.dat"), "v");
    EXPECT_TRUE(app::ReadUserSettings(folder.File("User.dat"))->OAuthWrites);

    // The line's presence is not enough: the value "read" grants no write permission.
    folder.Write("User.dat", "UserID=u\r\noauthpermission=read\r\n");
    EXPECT_FALSE(app::ReadUserSettings(folder.File("User.dat"))->OAuthWrites);

    // The permission flag is set but the OAuth token is empty, so none of the three OAuth lines is
    // written.
    app::WriteUserSettings(folder.File("User.dat"), {"u", "721-frob", "", "", true});
    EXPECT_EQ(folder.Read("User.dat"), "UserID=u\r\nToken=721-frob\r\n") << "no token, no permission";
}

// Unlike WriteUserSettings, which drops unknown lines, forgetting keeps them: "note=kept" stays.
// Names are compared whole and in any letter case, so "oauthTokenSecret" goes and
// "OAuthTokenSecrets" stays.
TEST(UserSettingsOAuth, ForgettingRemovesOnlyTheOAuthLines)
{
    TempFolder folder;
    folder.Write("User.dat", "UserID=u\r\nToken=721-frob\r\nOAuthToken=t\r\nnote=kept\r\noauthTokenSecret=s\r\n"
                             "OAuthTokenSecrets=not ours\r\nOAuthPermission=write\r\n");
    fs::permissions(folder.File("User.dat"), fs::perms::all);
    app::ForgetOAuthToken(folder.File("User.dat"));

    EXPECT_EQ(folder.Read("User.dat"), "UserID=u\r\nToken=721-frob\r\nnote=kept\r\nOAuthTokenSecrets=not ours\r\n");
    EXPECT_EQ(FileMode(folder.File("User.dat")), 0600u);

    // Forgetting in a missing file is a quiet no-op and must not create one.
    app::ForgetOAuthToken(folder.File("missing.dat"));
    EXPECT_FALSE(fs::exists(folder.File("missing.dat")));
}

} // namespace
