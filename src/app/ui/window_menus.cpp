// The File menu with its recent file lists, and the Help menu.

#include "app/client.h"
#include "app/ui/file_list_panel.h"
#include "app/ui/frm_web_data_client.h"
#include "support/program_home.h"

namespace quorvel {

void frm_WebDataClient::ConnectMenus() {
    // "&Contents" has no help file to open yet.
    c_.mnu_Help[0]->setEnabled(false);
    connect(c_.mnu_Help[1], &QAction::triggered, this, [this] { mnu_About_Click(); });
}

QString frm_WebDataClient::AboutText() {
    // The text is rich text, so the folder path is HTML-escaped: a folder containing & or < shows
    // as written instead of being read as markup.
    return QStringLiteral("<p><b>Quorvel %1</b></p>"
                          "<p>Keeps the files of your data loggers and weather stations in step "
                          "with your account on the web service.</p>"
                          "<p>Settings, logs and the file list: %2</p>")
        .arg(QStringLiteral(QUORVEL_VERSION), ProgramHome::Folder().toHtmlEscaped());
}

void frm_WebDataClient::mnu_About_Click() {
    dialogs_.about(this, QStringLiteral("About"), AboutText());
}

void frm_WebDataClient::ConfigureRecentFiles() {
    // The recent-file entries are rebuilt according to whether the list comes from the user.
    list_->ConfigureRecentFiles(FileListFromUser());
}

void frm_WebDataClient::AddToRecentFiles(const QString& fileName) {
    recent_.Add(fileName);
    // Rebuilt after Add so the new name shows in the menu at once; the file is then shown as the
    // loaded one.
    ConfigureRecentFiles();
    SetLoadedFile(fileName);
}

} // namespace quorvel
