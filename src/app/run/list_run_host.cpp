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
    if (taken_) taken_(index);
    current_ = index;
    return AsShownInFields(list_.At(index));
}

void ListRunHost::EndFile(int index, const FileRecord& record) {
    FileRecord& kept = list_.At(index);
    if (kept.FileDateLocal == record.FileDateLocal) return;
    kept.FileDateLocal = record.FileDateLocal;
    // The list file keeps this PC's date too, so a new one is worth a save.
    list_.ListChanged = true;
    if (changed_) changed_(index);
}

void ListRunHost::SetFromDate(int choice, const QString& afterDate) {
    settings_.account.fromDateChoice = choice;
    settings_.account.afterDate = afterDate;
}

} // namespace quorvel
