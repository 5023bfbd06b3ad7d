// The window and the client it shows: the fields go into the client before
// it reads them (a run, a sign-in) and the client's changes come back into
// the fields (the entry a run takes, a record's new local date, a "FROMDATE"
// choice, a replaced list).

#include "app/client.h"
#include "app/run/run_engine.h"
#include "app/ui/account_panel.h"
#include "app/ui/frm_web_data_client.h"
#include "app/ui/record_panel.h"
#include "app/ui/run_panel.h"
#include "app/ui/schedule_panel.h"
#include "support/date_text.h"

namespace quorvel {

void frm_WebDataClient::PushToClient() {
    record_->StoreFields();
    PushSettingsToClient();
    client_.Select(SelectedRow());
}

void frm_WebDataClient::PushSettingsToClient() {
    client_.SetAccount(AccountFieldsShown());
    RunOptions options;
    account_->Store(options);
    options.fromDateChoice = c_.Opt_Whichdates->SelectedIndex();
    options.afterDate = c_.Txt_AfterDate->text();
    record_->Store(options);
    run_->Store(options);
    client_.SetOptions(options);
    scheduler_->Store();
}

void frm_WebDataClient::ShowClientOptions() {
    const RunOptions& options = client_.Options();
    if (c_.Txt_AfterDate->text() != options.afterDate) c_.Txt_AfterDate->setText(options.afterDate);
    c_.Opt_Whichdates->SetIndex(options.fromDateChoice);
}

RunSummary frm_WebDataClient::Process(int which) {
    // A command never starts while another one waits for its reply: the run
    // starts when the wait is over.
    if (record_->Refreshing()) {
        processAfterRefresh_ = which;
        return {};
    }
    // The shown record's edits count: its "Active" box decides the total,
    // and the list the run saves holds them.
    PushToClient();
    const RunSummary summary =
        which == RunEngine::kProcessAll ? client_.RunAll(*run_) : client_.RunCurrent(*run_);
    ShowClientOptions();
    if (summary.ran && which == RunEngine::kProcessAll) {
        scheduler_->Show();
        scheduler_->CalculateNextProcessDue();
    }
    return summary;
}

bool frm_WebDataClient::ShowSignInResult(const SignInResult& result) {
    for (const AppError& notice : result.notices)
        ShowError(notice);
    if (!result.ok && !result.reason.isEmpty()) ShowStatus(result.reason);
    return result.ok;
}

} // namespace quorvel
