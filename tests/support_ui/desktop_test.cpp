/*
 * Tests the desktop-facing helpers: a counted busy pointer over Qt's override-cursor stack, a
 * folder chooser that asks through a replaceable dialog function, and an installed desktop opener
 * that hands files to QDesktopServices as file URLs. Each test replaces one global hook (the
 * cursor stack, the folder dialog, the URL handler for "file" or the desktop opener) and puts it
 * back before it ends, so later tests start from a clean state.
 */
#include "support/ui/desktop_opener.h"
#include "support/ui/folder_chooser.h"
#include "support/ui/mouse_pointer.h"

#include "support/shell_open.h"

#include "common/recorders.h"
#include "common/temp_home.h"

#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QUrl>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Returns the shape of the top override cursor, or the arrow when none is set.
Qt::CursorShape Shown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
}

// Another pointer is shown before each test.
class BusyPointerTest : public ::testing::Test {
protected:
    // A pointing hand is pushed first, so the test can tell the busy pointer's own cursor apart
    // from what was there before it.
    BusyPointerTest() { QGuiApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor)); }
    // Pops every override left over, so the next test starts with none.
    ~BusyPointerTest() override {
        while (QGuiApplication::overrideCursor() != nullptr)
            QGuiApplication::restoreOverrideCursor();
    }
};

TEST_F(BusyPointerTest, NestedPointersKeepTheHourglassUntilAllAreGone) {
    // The port ignores unmatched pops and gives back what it holds.
    {
        OverrideBusyPointer busy;
        {
            BusyGuard first(&busy);
            BusyGuard second(&busy);
            // Two nested guards still show a single hourglass.
            EXPECT_EQ(Shown(), Qt::WaitCursor);
        }
        busy.Pop();
        // The extra Pop after both guards are gone must not remove the fixture's cursor.
        EXPECT_EQ(Shown(), Qt::PointingHandCursor);
        // This push is still open when busy is destroyed; the check after the block shows it is
        // given back.
        busy.Push();
    }
    EXPECT_EQ(Shown(), Qt::PointingHandCursor);
}

TEST(FolderChooserTest, PromptStartAndWhatComesBack) {
    QUrl reply;
    QString prompt;
    QString start;
    // Records the prompt and the start folder and returns reply; an empty URL stands for a
    // cancelled dialog.
    ScopedFolderDialog scoped([&](QWidget*, const QString& p, const QString& s) {
        prompt = p;
        start = s;
        return reply;
    });
    QString folder;
    EXPECT_FALSE(BrowseForFolder(nullptr, folder, "data")); // cancelled
    // With no stored folder, the dialog starts in the current directory, and the prompt is built
    // from the kind of folder passed in.
    EXPECT_EQ(start, QDir::currentPath());
    EXPECT_EQ(prompt, "Choose data folder");
    EXPECT_TRUE(folder.isEmpty());

    folder = "/home\\user"; // a stored backslash is a separator
    // A URL that is not a local file is refused, and the stored folder is left as it was.
    reply = QUrl("sftp://server/share");
    EXPECT_FALSE(BrowseForFolder(nullptr, folder, "user"));
    EXPECT_EQ(start, "/home/user");
    EXPECT_EQ(folder, "/home\\user");

    reply = QUrl::fromLocalFile("/home/user/My Data/");
    EXPECT_TRUE(BrowseForFolder(nullptr, folder, "user"));
    // The trailing slash is dropped and the result uses native separators.
    EXPECT_EQ(folder, QDir::toNativeSeparators("/home/user/My Data"));
}

// Takes the desktop's "file" requests instead of starting an application.
class FileUrlCatcher : public QObject {
    Q_OBJECT
public:
    // Registers the Open slot for the "file" scheme; the destructor unregisters it so later tests
    // do not reach this object.
    FileUrlCatcher() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    ~FileUrlCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> opened;
public Q_SLOTS:
    void Open(const QUrl& url) { opened << url; }
};

TEST(DesktopOpenerTest, FileReachesTheDesktopAsAUrlNeverAsACommand) {
    testing::RecordingPorts ports;
    testing::TempHome home;
    // The blanks, '#' and ';' in the name check that the path arrives whole, as a URL.
    const QString file = home.Write("site 1 #2;rm -rf.txt", "x");
    FileUrlCatcher catcher;
    InstallDesktopOpener();
    EXPECT_TRUE(ShellOpenFile(file)); // a missing file's box is log_and_shell_test's
    SetDesktopOpener({});
    ASSERT_EQ(catcher.opened.size(), 1);
    // The URL converts back to exactly the path that was written.
    EXPECT_EQ(catcher.opened[0].toLocalFile(), file);
    EXPECT_TRUE(ports.prompter.shown.empty());
}

} // namespace
} // namespace quorvel

#include "desktop_test.moc"
