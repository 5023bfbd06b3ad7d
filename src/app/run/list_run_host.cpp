#include "app/run/list_run_host.h"

#include "app/run/transfer_decision.h"

namespace quorvel {

int ListRunHost::ActiveCount() const {
    int count = 0;
    for (const FileRecord& record : list_.Records())
        count += record.Active != 0 ? 1 : 0;
    return count;
}

FileRecord ListRunHost::BeginFile(int index) {
    current_ = index;
    return AsShownInFields(list_.At(index));
}

void ListRunHost::EndFile(int index, const FileRecord& record) {
    FileRecord& kept = list_.At(index);
    // The list file keeps this PC's date too, so a new one is worth a save.
    if (kept.FileDateLocal != record.FileDateLocal) list_.ListChanged = true;
    kept.FileDateLocal = record.FileDateLocal;
}

void ListRunHost::SetFromDate(int choice, const QString& afterDate) {
    settings_.account.fromDateChoice = choice;
    settings_.account.afterDate = afterDate;
}

} // namespace quorvel
