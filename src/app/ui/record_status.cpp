// The status rows of the shown record's two files. They look at files and
// may ask the service, so they are refreshed in a step of their own.

#include "app/app_services.h"
#include "app/client.h"
#include "app/ui/record_panel.h"
#include "support/files.h"
#include "support/texts.h"

#include <QApplication>
#include <QFileInfo>

namespace quorvel {

namespace {

const QColor kFileStatusColour(128, 128, 0);

// White text on the status colour, or no text on the button face.
void SetFileStatus(QLabel* label, const QString& text, bool coloured) {
    label->setText(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, coloured ? kFileStatusColour
                                                : QApplication::palette().color(QPalette::Button));
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
}

} // namespace

void RecordPanel::RefreshFileStatus() {
    // Asking the service waits for its reply in the event loop. A selection
    // made meanwhile never starts a second exchange inside the first: it asks
    // for one more refresh, which shows the latest selection when the wait is
    // over.
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    refreshing_ = true;
    do {
        refreshAgain_ = false;
        RefreshFileStatusOnce();
    } while (refreshAgain_);
    refreshing_ = false;
    Q_EMIT RefreshDone();
}

void RecordPanel::RefreshFileStatusOnce() {
    if (currentRecord_ == 0) {
        for (int i = 0; i < 2; ++i) {
            c_.Lbl_FullFilename[i]->clear();
            SetFileStatus(c_.Lbl_FileStatus[i], QString(), false);
            c_.Lbl_LastDate[i]->clear();
        }
        return;
    }
    // During a run the files are the run's: their dates are read by the
    // exchange itself and the service is busy with it. Both are looked at
    // again when the run ends.
    const bool running = client_.Engine().IsBusy();
    for (int i = 0; i < 2 && !refreshAgain_; ++i) {
        const LocationPath full = FullFilename(i);
        c_.Lbl_FullFilename[i]->setText(full.ok() ? full.path : full.refusal);
        c_.Lbl_FullFilename[i]->setToolTip(c_.Lbl_FullFilename[i]->text());
        if (running) {
            c_.Lbl_LastDate[i]->clear();
            continue;
        }
        c_.Lbl_LastDate[i]->setText(full.ok()
                                        ? client_.Services().LastDateInFile(
                                              full.path, c_.Opt_UserLocationID->SelectedIndex(), i,
                                              SelectedTypeID(), c_.chk_ShowDate[i]->isChecked())
                                        : QString());
    }
    // A selection during a wait above: the next pass shows that one.
    if (refreshAgain_) return;
    ShowLocalStatus(FullFilename(kOnThisPc));
    if (!running)
        ShowRemoteStatus(FullFilename(kAtService));
    else
        SetFileStatus(c_.Lbl_FileStatus[1], QString(), false);
}

void RecordPanel::ShowLocalStatus(const LocationPath& full) {
    QLabel* label = c_.Lbl_FileStatus[0];
    if (!full.ok()) {
        SetFileStatus(label, QStringLiteral("Refused"), true);
    } else if (!full.path.contains(QLatin1Char('.'))) {
        SetFileStatus(label, QString(), false);
    } else if (!FileExists(full.path)) {
        SetFileStatus(label, QStringLiteral("NotExist"), true);
    } else if (full.path.contains(QLatin1Char('*'))) {
        SetFileStatus(label, QStringLiteral(" - "), true);
    } else {
        SetFileStatus(label, FormatByteSize(QFileInfo(full.path).size()), true);
    }
}

void RecordPanel::ShowRemoteStatus(const LocationPath& full) {
    QLabel* label = c_.Lbl_FileStatus[1];
    if (full.path.isEmpty() || !full.ok() || !c_.chk_ShowDate[1]->isChecked()) {
        SetFileStatus(label, QString(), false);
        return;
    }
    const auto size = client_.Services().RemoteFileSize(full.path);
    SetFileStatus(label, size ? FormatByteSize(*size) : QStringLiteral("NotExist"), true);
}

} // namespace quorvel
