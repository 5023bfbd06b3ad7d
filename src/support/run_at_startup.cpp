#include "support/run_at_startup.h"

#include "support/error_box.h"
#include "support/program_home.h"
#include "support/replacing_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorvel {

namespace {

const QString kWhere = QStringLiteral("RunAtStartup:");
const QString kDescription = QStringLiteral("Porlan Schedule");

QString ConfigFolder(bool allUsers) {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (allUsers) {
        const QString dirs = env.value(QStringLiteral("XDG_CONFIG_DIRS"));
        const QString first = dirs.section(QLatin1Char(':'), 0, 0);
        return first.isEmpty() ? QStringLiteral("/etc/xdg") : first;
    }
    // A relative XDG_CONFIG_HOME is invalid and ignored, as desktops do.
    const QString home = env.value(QStringLiteral("XDG_CONFIG_HOME"));
    return QDir::isAbsolutePath(home) ? home : QDir::homePath() + QStringLiteral("/.config");
}

// One argument of an Exec line: quoted when it holds a reserved character,
// with the desktop-entry escapes applied.
QString ExecArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`=");
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    QString out;
    for (const QChar c : argument) {
        if (quote && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                      c == QLatin1Char('\\')))
            out += QLatin1Char('\\');
        out += c;
    }
    if (quote) out = QLatin1Char('"') + out + QLatin1Char('"');
    // Field codes start with "%"; a literal one is doubled.
    out.replace(QLatin1Char('%'), QLatin1String("%%"));
    // The whole value is a string of the entry file, where "\" is escaped too.
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return out;
}

bool FileFound(const QString& path) {
    return QFileInfo::exists(path);
}

QStringList Split(const QString& arguments) {
    return arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The keys by which a desktop switches an entry off without deleting it, and
// the value that means off.
struct OffSwitch {
    const char* key;
    const char* offValue;
};
constexpr OffSwitch kOffSwitches[] = {{"Hidden", "true"}, {"X-GNOME-Autostart-enabled", "false"}};

// For a line that sets an off switch ("key=value", blanks allowed around
// "=" as in desktop entries): whether it switches the entry off. None for
// any other line.
std::optional<bool> OffSwitchOf(const QString& line) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) return std::nullopt;
    const QString key = line.left(equals).trimmed();
    const QString value = line.mid(equals + 1).trimmed();
    for (const OffSwitch& off : kOffSwitches)
        if (key == QLatin1String(off.key)) return value == QLatin1String(off.offValue);
    return std::nullopt;
}

// The entry's lines, each marked when it is an off switch of the
// "[Desktop Entry]" group (another group's keys say nothing of the entry).
struct EntryLines {
    QStringList lines;
    std::vector<bool> offSwitch;
    bool switchedOff = false;
};

EntryLines ReadEntry(const QString& path) {
    EntryLines entry;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return entry;
    entry.lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    bool mainGroup = false;
    for (const QString& line : entry.lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')))
            mainGroup = trimmed == QLatin1String("[Desktop Entry]");
        const std::optional<bool> off = mainGroup ? OffSwitchOf(trimmed) : std::nullopt;
        entry.offSwitch.push_back(off.has_value());
        entry.switchedOff = entry.switchedOff || off.value_or(false);
    }
    return entry;
}

// Takes the desktop's off switches out of an existing entry, keeping the
// rest of it (its own Exec line) as it is.
bool SwitchEntryOn(const QString& path, const QString& where) {
    const EntryLines entry = ReadEntry(path);
    if (!entry.switchedOff) return true;
    QStringList kept;
    for (qsizetype i = 0; i < entry.lines.size(); ++i)
        if (!entry.offSwitch[static_cast<std::size_t>(i)]) kept << entry.lines[i];
    if (const auto error = ReplaceFileContents(path, kept.join(QLatin1Char('\n')).toUtf8()))
        return ShowErrorBox(*error, where);
    return true;
}

} // namespace

QString AutostartEntryText(const QString& name, const QString& exePath, const QString& arguments) {
    return AutostartEntryText(name, exePath, Split(arguments));
}

QString AutostartEntryText(const QString& name, const QString& exePath,
                           const QStringList& arguments) {
    QStringList exec{ExecArgument(exePath)};
    for (const QString& argument : arguments)
        exec << ExecArgument(argument);
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Comment=%2\n"
                          "Exec=%3\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(name, kDescription, exec.join(QLatin1Char(' ')));
}

QString ShortcutFileName(bool allUsers) {
    return ConfigFolder(allUsers) + QStringLiteral("/autostart/") + ProgramHome::ProgramName() +
           QStringLiteral(".desktop");
}

bool CreateShortcut(bool allUsers, const QString& arguments) {
    return CreateShortcut(allUsers, Split(arguments));
}

bool CreateShortcut(bool allUsers, const QStringList& arguments) {
    const QString path = ShortcutFileName(allUsers);
    const QString where =
        kWhere + QStringLiteral("CreateShortcut switch= ") + arguments.join(QLatin1Char(' '));
    // An entry the desktop switched off is switched on again, not replaced.
    if (FileFound(path)) return SwitchEntryOn(path, where);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return ShowErrorBox(QStringLiteral("Cannot create the folder of ") + path, where);
    const QString text = AutostartEntryText(ProgramHome::ProgramName(),
                                            QCoreApplication::applicationFilePath(), arguments);
    if (const auto error = ReplaceFileContents(path, text.toUtf8()))
        return ShowErrorBox(*error, where);
    return true;
}

bool DeleteShortcutFile(const QString& path) {
    if (!FileFound(path)) return true;
    QFile file(path);
    if (!file.remove())
        return ShowErrorBox(file.errorString(),
                            kWhere + QStringLiteral("DeleteShortcutFile:") + path);
    return true;
}

int GetRunAtStartup(bool allUsers, const QString& arguments) {
    return GetRunAtStartup(allUsers, Split(arguments));
}

int GetRunAtStartup(bool allUsers, const QStringList& /*arguments*/) {
    // The arguments are only needed to move a Windows Run-key value; see the header.
    const QString path = ShortcutFileName(allUsers);
    // The desktop's own settings switch an entry off by a key, not by deleting it.
    return FileFound(path) && !ReadEntry(path).switchedOff ? 1 : 0;
}

void SetRunAtStartup(int on, bool allUsers, const QString& arguments) {
    SetRunAtStartup(on, allUsers, Split(arguments));
}

void SetRunAtStartup(int on, bool allUsers, const QStringList& arguments) {
    if (on != 0)
        CreateShortcut(allUsers, arguments);
    else
        DeleteShortcutFile(ShortcutFileName(allUsers));
}

} // namespace quorvel
