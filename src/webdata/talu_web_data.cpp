// Creation, settings, list fillers, traces and the error report.
#include "webdata/talu_web_data.h"

#include "support/date_text.h"
#include "support/log_file.h"
#include "support/paths.h"
#include "webdata/date_texts.h"
#include "webdata/request.h"
#include "webdata/simple_cipher.h"
#include "webdata/webdata_error.h"

#include <cstdlib>

namespace quorvel {

CTALUWebData::CTALUWebData(QObject* parent) : QObject(parent) {
    remotePort_ = 80;
    // Each word is stored at its command's index; slots of the 16-entry array not set here stay
    // empty strings.
    commandWords_[kCommandSendData] = QStringLiteral("SENDDATA");
    commandWords_[kCommandGetData] = QStringLiteral("GETDATA");
    commandWords_[kCommandGetLastDate] = QStringLiteral("GETLASTDATE");
    commandWords_[kCommandGetFolder] = QStringLiteral("GETFOLDER");
    commandWords_[kCommandGetUserFolders] = QStringLiteral("GETUSERFOLDERS");
    // The key goes through SetEncryptKey so it is expanded the same way as a key set later.
    SetEncryptKey(QStringLiteral("583640917"));
    webFolder_ = QStringLiteral("/wd");
    // The default ender runs after a Yes to the error question and stops the process with a
    // failure status; SetProgramEnder replaces it.
    endProgram_ = [] { std::exit(EXIT_FAILURE); };
}

CTALUWebData::~CTALUWebData() {
    // A reply still coming is cut off here: its whole appended records stay,
    // but a file being replaced keeps its old contents.
    try {
        // Abandon can throw WebDataError, and an exception leaving a destructor would end the
        // program, so it is caught here.
        output_.Abandon();
    } catch (const WebDataError&) {
        // The object is going away; there is no one left to tell.
    }
    // socket_ is a QPointer, so a socket already destroyed reads as null and is skipped.
    if (socket_) socket_->Close();
}

void CTALUWebData::SetUserCancel(int value) {
    userCancel_ = value != 0;
}

void CTALUWebData::EnableLog(int which, int value) {
    // Any nonzero value turns that log on.
    if (which >= 0 && which < static_cast<int>(enableLog_.size()))
        enableLog_[static_cast<std::size_t>(which)] = value != 0;
}

void CTALUWebData::MyWinsock(SocketControl* socket) {
    // Every connection from the old socket to this object is removed first, so a replaced socket's
    // events no longer reach it.
    if (socket_) disconnect(socket_, nullptr, this, nullptr);
    socket_ = socket;
    // A null socket leaves the object with no socket attached.
    if (!socket) return;
    // Closed carries an index that Disconnect does not take, so a lambda drops it.
    connect(socket, &SocketControl::Closed, this, [this](int) { Disconnect(); });
    connect(socket, &SocketControl::Connected, this, &CTALUWebData::Connect);
    connect(socket, &SocketControl::ConnectionRequested, this, &CTALUWebData::ConnectionRequest);
    connect(socket, &SocketControl::DataArrived, this, &CTALUWebData::DataArrival);
    connect(socket, &SocketControl::ErrorOccurred, this, &CTALUWebData::WError);
    connect(socket, &SocketControl::SendCompleted, this, &CTALUWebData::SendComplete);
    connect(socket, &SocketControl::SendProgressed, this, &CTALUWebData::SendProgress);
}

void CTALUWebData::SetUserID(const QString& userId) {
    // An empty or unchanged ID keeps the connection open; either way the value is stored.
    if (!userId.isEmpty() && userId != userId_) Disconnect();
    userId_ = userId;
}

void CTALUWebData::SetPassword(const QString& password) {
    if (!password.isEmpty() && password != password_) Disconnect();
    password_ = password;
}

void CTALUWebData::SetFromDate(int doFromDate, const QString& fromDate) {
    doFromDate_ = false;
    // A text that is not a date leaves the filter off and fromDate_ unchanged, whatever doFromDate
    // says.
    if (IsDateText(fromDate)) {
        fromDate_ = DateTimeValue(fromDate);
        doFromDate_ = doFromDate != 0;
    }
}

bool CTALUWebData::SendNewData(const QString& localFilename, int location, int dateFormat) {
    remoteFile_ = GetFileName(localFilename);
    dateFormat_ = dateFormat;
    fileLocation_ = location;
    Prompter& prompter = prompter_ ? *prompter_ : CurrentPrompter();
    // Nothing is sent: a notice is shown and success returned, though remoteFile_, dateFormat_ and
    // fileLocation_ are still updated.
    prompter.MyMsgBox(QStringLiteral("Should be doing php incremental upload: ") + localFilename +
                          QStringLiteral("=>") + remoteFile_ + QStringLiteral(" DateFormat:") +
                          QString::number(dateFormat),
                      kButtonsOk);
    return true;
}

QString CTALUWebData::URLEncode(const QString& text) const {
    return quorvel::URLEncode(text);
}

QString CTALUWebData::WinsockStatus(std::int32_t code) const {
    return SocketStateText(code);
}

void CTALUWebData::LoadComboWithIPAddresses(ComboSink& combo) const {
    LoadIPAddresses(combo);
}
void CTALUWebData::LoadComboWithIntervals(ComboSink& combo) const {
    LoadIntervals(combo);
}
void CTALUWebData::LoadComboWithDataTypes(ComboSink& combo) const {
    LoadDataTypes(combo);
}

void CTALUWebData::SetEncryptKey(const QString& key) {
    // The expanded form, not the given text, is what EncryptKey later returns.
    encryptKey_ = ExpandKey(key);
}

QString CTALUWebData::EncryptSimple(const QString& text) {
    const std::optional<QString> result = quorvel::EncryptSimple(text, encryptKey_);
    // An empty optional means the text could not be encrypted with this key; the error is reported
    // and an empty string returned.
    if (result) return *result;
    ErrorReport(QStringLiteral("EncryptSimple"), QStringLiteral("Subscript out of range"));
    return {};
}

// ---- traces and reports ----

void CTALUWebData::TraceSent(const QString& text) {
    // Log index 1 covers sent lines, 2 received lines and 4 received data; index 3 goes only to
    // ShowLog, not to the log file.
    if (Logging(1)) LogLine(QStringLiteral("S>") + text);
}

void CTALUWebData::TraceReceived(const QString& text) {
    if (Logging(2)) LogLine(QStringLiteral("R>") + text);
}

void CTALUWebData::TraceReceivedData(const QString& text) {
    if (Logging(4)) LogLine(QStringLiteral("RD>") + text);
}

void CTALUWebData::TraceDebug(const QString& text) {
    if (Logging(3)) Q_EMIT ShowLog(QStringLiteral("D>") + text);
}

void CTALUWebData::ShowStatusText(const QString& text) {
    Q_EMIT ShowStatus(text);
}

void CTALUWebData::ReportAsyncError(const QString& text) {
    // Asynchronous errors reach the trace, the log file and the status line.
    LogLine(QStringLiteral("A-error> ") + text);
    Q_EMIT ShowStatus(text);
}

void CTALUWebData::LogLine(const QString& text) {
    Q_EMIT ShowLog(text);
    // Every traced line is also written to the log file, with the class name in front.
    WriteLogFile(QStringLiteral("CTALUWebData:") + text);
}

void CTALUWebData::ErrorReport(const QString& where, const QString& description) {
    // The status shows the description and the place joined by a bar before the question is asked.
    Q_EMIT ShowStatus(description + QStringLiteral("|") + where);
    Prompter& prompter = prompter_ ? *prompter_ : CurrentPrompter();
    const int answer =
        prompter.SystemMsgBox(description + QStringLiteral("\r\nTALUWebData:") + where +
                                  QStringLiteral("\r\nDo you want to debug ?"),
                              kButtonsYesNo | kIconQuestion);
    // Only a Yes ends the program, and only when an ender is set.
    if (answer == kAnswerYes && endProgram_) endProgram_();
}

void CTALUWebData::ShowBusy() {
    // busyShown_ keeps Push and Pop paired: repeated ShowBusy calls push once, and RestorePointer
    // pops only after a push.
    if (busyShown_) return;
    // Without a current busy pointer nothing is pushed and busyShown_ stays false, so the matching
    // RestorePointer does nothing.
    if (BusyPointer* busy = CurrentBusyPointer()) {
        busy->Push();
        busyShown_ = true;
    }
}

void CTALUWebData::RestorePointer() {
    if (!busyShown_) return;
    // The flag is cleared even when no busy pointer exists any more, so a later ShowBusy can push
    // again.
    busyShown_ = false;
    if (BusyPointer* busy = CurrentBusyPointer()) busy->Pop();
}

} // namespace quorvel
