/*
 * Keeps a tray icon for a window that works unattended. Refresh shows the icon only when the
 * window started minimised or the schedule is automatic, and a tray exists. While shown, it turns
 * off Qt's quit-on-last-window-closed so the program outlives its hidden window. The icon's menu
 * shows the window, starts Process all through the run panel, or quits by closing the window
 * first. The window's close asks KeepRunningOnClose, then calls Closed when it really goes. Every
 * Notify text is kept in notices_, whether or not a balloon appears.
 */
#include "app/ui/window_tray.h"

#include "app/run/run_engine.h"
#include "app/ui/desktop_identity.h"
#include "app/ui/frm_web_data_client.h"
#include "app/ui/run_panel.h"
#include "app/ui/schedule_panel.h"

#include <QApplication>
#include <QLocale>

namespace quorvel {

namespace {

// A function-local static, made on first use and shared by every WindowTray; an empty value leaves
// the answer to Qt.
std::optional<bool>& AvailableOverride() {
    static std::optional<bool> available;
    return available;
}

} // namespace

WindowTray::WindowTray(frm_WebDataClient& window, SchedulePanel& scheduler, RunPanel& run)
    : window_(window), scheduler_(scheduler), run_(run) {
    icon_.setIcon(ProgramIcon());
    show_ = menu_.addAction(QStringLiteral("&Show"), this, [this] { ShowWindow(); });
    processAll_ =
        menu_.addAction(QStringLiteral("&Process all"), this, [this] { run_.ClickProcessAll(); });
    menu_.addSeparator();
    quit_ = menu_.addAction(QStringLiteral("&Quit"), this, [this] { Quit(); });
    connect(&menu_, &QMenu::aboutToShow, this, [this] { UpdateMenu(); });
    icon_.setContextMenu(&menu_);
    connect(&icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                if (why == QSystemTrayIcon::Trigger) ShowWindow();
            });
    connect(&scheduler_, &SchedulePanel::ScheduleChanged, this, [this] { Refresh(); });
}

WindowTray::~WindowTray() {
    // Restores Qt's default only if Refresh had turned it off; a tray that never showed leaves the
    // setting alone.
    if (shown_) QApplication::setQuitOnLastWindowClosed(true);
}

void WindowTray::SetAvailable(std::optional<bool> available) {
    AvailableOverride() = available;
}

bool WindowTray::Available() {
    if (AvailableOverride()) return *AvailableOverride();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void WindowTray::Closed() {
    if (!shown_) return;
    shown_ = false;
    icon_.hide();
    QApplication::setQuitOnLastWindowClosed(true);
}

void WindowTray::Refresh() {
    const bool unattended = window_.StartedMinimised() || scheduler_.IsAutomatic();
    const bool show = unattended && Available();
    // Only a change of state touches the icon and the quit setting, but the tooltip is renewed on
    // every call while shown.
    if (show != shown_) {
        shown_ = show;
        icon_.setVisible(show);
        // While the tray holds the program, a box closing over a hidden window
        // must not end it.
        QApplication::setQuitOnLastWindowClosed(!show);
    }
    if (shown_) icon_.setToolTip(ToolTip());
}

QString WindowTray::ToolTip() const {
    const QString title = QString::fromLatin1(frm_WebDataClient::kApplicationTitle);
    if (window_.Engine().IsBusy()) return title + QStringLiteral("\nProcessing files");
    const auto due = scheduler_.NextDue();
    if (!due) return title + QStringLiteral("\nNo automatic run planned");
    return title + QStringLiteral("\nNext run: %1 (in %2)")
                       .arg(QLocale::c().toString(*due, QStringLiteral("d MMM yyyy HH:mm")),
                            scheduler_.DueIn().trimmed());
}

bool WindowTray::KeepRunningOnClose() {
    if (!shown_ || quitting_ || !scheduler_.IsAutomatic()) return false;
    // The first-time notice depends on the list being empty, so an earlier Notify also keeps it
    // from appearing.
    if (notices_.isEmpty()) {
        notices_ << QStringLiteral("Quorvel keeps running in the tray and processes your files "
                                   "when they are due. To end it, choose Quit in its menu.");
        icon_.showMessage(QString::fromLatin1(frm_WebDataClient::kApplicationTitle),
                          notices_.back(), ProgramIcon());
    }
    return true;
}

void WindowTray::Notify(const QString& text) {
    notices_ << text;
    if (shown_)
        icon_.showMessage(QString::fromLatin1(frm_WebDataClient::kApplicationTitle), text,
                          QSystemTrayIcon::Warning);
}

void WindowTray::ShowWindow() {
    window_.showNormal();
    window_.raise();
    window_.activateWindow();
}

void WindowTray::Quit() {
    quitting_ = true;
    // The usual shut-down: a run is asked to stop, unsaved changes are asked about.
    if (window_.close()) {
        quitProgram();
        return;
    }
    // A refused close leaves the program running, and later closes are again judged by
    // KeepRunningOnClose.
    quitting_ = false;
}

void WindowTray::UpdateMenu() {
    processAll_->setEnabled(run_.ProcessAllEnabled());
}

} // namespace quorvel
