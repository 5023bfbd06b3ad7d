/*
 * Gives each window test a temporary home, which also takes XDG_CONFIG_HOME, where settings and
 * record lines are written before Start builds the window. Start hands the window file dialogs
 * that return the test's scripted answers, and only then runs Form_Load, shows the window and
 * pumps events. The service variant adds "ann" and starts the reference service in SetUp, then
 * closes FTP and prints the service log on failure in TearDown.
 */
#include "window_fixture.h"

#include "common/peer_process.h"

#include "support/ini_store.h"
#include "support/program_home.h"
#include "transfer/ftp.h"

#include <QApplication>
#include <QMessageBox>

#include <iostream>

namespace quorvel::testing {

WindowTest::WindowTest() {
    // The autostart entry of "Run at StartUp" goes below the temporary folder.
    qputenv("XDG_CONFIG_HOME", home.Path().toUtf8());
}

void ServiceWindowTest::SetUp() {
    // An ASSERT here ends only SetUp; StoreAccount later writes this same password into the
    // settings.
    ASSERT_TRUE(
        service.AddUser({.name = "ann", .password = "p&ss word", .displayName = "Ann Example"}))
        << service.LastError().toStdString();
    ASSERT_TRUE(service.Start()) << service.LastError().toStdString();
}

void ServiceWindowTest::StoreAccount() {
    Setting(QStringLiteral("CFG_URL"), service.CfgUrl(QStringLiteral("ann")));
    Setting(QStringLiteral("UserID"), QStringLiteral("ann"));
    Setting(QStringLiteral("Password"), QStringLiteral("p&ss word"));
    Setting(QStringLiteral("DataFolder"), home.File(QStringLiteral("data")));
}

void ServiceWindowTest::TearDown() {
    ftpClose();
    if (HasFailure()) std::cerr << "Service log:\n" << service.Log().toStdString();
}

WindowTest::~WindowTest() {
    // Closed before the variable is unset, so anything the close writes still lands below the
    // temporary folder.
    if (window) window->close();
    window.reset();
    qunsetenv("XDG_CONFIG_HOME");
}

QStringList WindowTest::Boxes() const {
    QStringList shown;
    for (const auto& box : ports.prompter.shown)
        shown << box.message;
    return shown;
}

QString WindowTest::DeadServer() {
    // Nothing listens there, and no peer of this process is given the port.
    return QStringLiteral("127.0.0.1:%1").arg(FreePort());
}

void WindowTest::Setting(const QString& key, const QString& value) {
    LocalSettings(ProgramHome::SettingsFile()).SaveLocalSetting(key, value);
}

void WindowTest::WriteList(const QStringList& lines, const QString& name) {
    // Every line, the last included, ends in CRLF: {"a", "b"} becomes "a\r\nb\r\n".
    home.Write(name, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

// Line("A", "a.csv") gives " 0 ~1~A~a.csv~0~0~0~0~0~1~0~~~0"; download and upload fill the tenth
// and eleventh fields.
QString WindowTest::Line(const QString& name, const QString& fileName, int download, int upload) {
    return QStringLiteral(" 0 ~1~%1~%2~0~0~0~0~0~%3~%4~~~0")
        .arg(name, fileName)
        .arg(download)
        .arg(upload);
}

void WindowTest::UserMaintainsList() {
    Setting(QStringLiteral("GetFileList"), QStringLiteral("0"));
    Setting(QStringLiteral("GetLocalFolders"), QStringLiteral("0"));
}

frm_WebDataClient& WindowTest::StartWith(const QStringList& names) {
    UserMaintainsList();
    QStringList lines;
    for (const QString& name : names)
        lines << Line(name, name.toLower() + ".csv");
    WriteList(lines);
    return Start();
}

frm_WebDataClient& WindowTest::Start(const QStringList& arguments) {
    window = std::make_unique<frm_WebDataClient>(arguments);
    FileDialogs dialogs;
    // Ignores its arguments and returns dialogAnswer, which stays in force for later dialogs;
    // openFile's value(0) turns an empty answer into an empty path.
    auto answer = [this](auto&&...) { return dialogAnswer; };
    dialogs.openFiles = answer;
    dialogs.openFile = [answer](auto&&... args) { return answer(args...).value(0); };
    dialogs.saveFile = dialogs.openFile;
    // Logs the list name, then takes scripted answers from the front; once none are left, it
    // answers Save.
    dialogs.saveChanges = [this](QWidget*, const QString& name) {
        unsavedAsked << name;
        if (unsavedAnswers.empty()) return int(QMessageBox::Save);
        const int answer = unsavedAnswers.front();
        unsavedAnswers.erase(unsavedAnswers.begin());
        return answer;
    };
    dialogs.about = [](auto&&...) {};
    // Set before Form_Load, so any dialog raised while loading is already answered by the test.
    window->SetFileDialogs(dialogs);
    window->Form_Load();
    window->show();
    Pump();
    return *window;
}

void WindowTest::Pump() {
    // Three passes without waiting; events posted during the last pass stay queued.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QStringList WindowTest::ListNames() const {
    QStringList names;
    for (int i = 0; i < W<HintList>("Lst_Files")->count(); ++i)
        names << W<HintList>("Lst_Files")->item(i)->text();
    return names;
}

} // namespace quorvel::testing
