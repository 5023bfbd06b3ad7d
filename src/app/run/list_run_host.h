#pragma once
// A run over a FileList: the entries are the list's records and the fields
// are a RunSettings held here (a "FROMDATE" record changes them for the files
// after it). The client's runs, and so the window's and the command line's,
// go through it; Watch tells its owner which entry is taken and which record
// changed.

#include "app/file_list.h"
#include "app/run/run_host.h"

#include <functional>

namespace quorvel {

class ListRunHost : public RunHost {
public:
    ListRunHost(FileList& list, RunSettings settings)
        : list_(list), settings_(std::move(settings)) {}

    RunSettings Settings() const override { return settings_; }
    int EntryCount() const override { return list_.Count(); }
    int ActiveCount() const override;
    int CurrentEntry() const override { return current_; }
    FileRecord BeginFile(int index) override;
    void EndFile(int index, const FileRecord& record) override;
    void SetFromDate(int choice, const QString& afterDate) override;
    // A new list has no file yet: it waits for the name its owner asks for.
    std::optional<AppError> SaveFileList() override {
        if (list_.LoadedFile.isEmpty()) return std::nullopt;
        return list_.SaveFileList(settings_.folders);
    }
    void StampLastRun(const QString& when) override { lastRun_ = when; }

    // taken: before entry i is read (the shown entry's edits go back first);
    // changed: after entry i's record took the run's result.
    void Watch(std::function<void(int)> taken, std::function<void(int)> changed) {
        taken_ = std::move(taken);
        changed_ = std::move(changed);
    }
    void SetCurrentEntry(int index) { current_ = index; }
    // "Last:" of the latest run of all files; empty before the first.
    const QString& LastRun() const { return lastRun_; }

private:
    FileList& list_;
    RunSettings settings_;
    int current_ = -1;
    QString lastRun_;
    std::function<void(int)> taken_;
    std::function<void(int)> changed_;
};

} // namespace quorvel
