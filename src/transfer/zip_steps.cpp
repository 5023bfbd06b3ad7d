/*
 * Wraps the pack and unpack steps around a transfer, showing each step's progress on an optional
 * ProgressView. StartProgress sets the view up and returns a callback that shows the percent with
 * "Zip: " and the file name. FinishProgress closes the view once the step returns. A null view
 * gets a default-constructed callback, and neither call touches it.
 */
#include "transfer/zip_steps.h"

#include "support/paths.h"
#include "transfer/zip_archive.h"
#include "transfer/zip_codes.h"

namespace quorvel {

namespace {

// Percentages mode, caption at the left, no units.
ZipProgress StartProgress(ProgressView* view) {
    if (view == nullptr) return {};
    view->Initialise(-1, 0, QString());
    return [view](const QString& file, int percent) {
        view->Show(percent, QStringLiteral("Zip: ") + file);
    };
}

void FinishProgress(ProgressView* view) {
    if (view != nullptr) view->Finish();
}

} // namespace

ZipStepResult ZipForUpload(const QString& local, ProgressView* progress) {
    ZipStepResult result;
    result.zipFile = ZipFileName(local);
    result.code = ZipFiles({local}, result.zipFile, StartProgress(progress));
    FinishProgress(progress);
    result.ok = !IsZipError(result.code) && result.code != kZipNothingToDo;
    return result;
}

QString ZipUploadErrorText(const ZipStepResult& result, const QString& local) {
    return ZipErrorText(result.code, QStringLiteral("Zip")) + QStringLiteral("\r\nFile:") + local +
           QStringLiteral("\r\nZipFile:") + result.zipFile;
}

int UnzipAfterDownload(const QString& localZip, ProgressView* progress) {
    QString folder = GetPath(localZip);
    // A bare file name has no folder part, so "." unpacks it into the current directory.
    if (folder.isEmpty()) folder = QStringLiteral(".");
    const int code = UnzipFile(localZip, folder, StartProgress(progress));
    FinishProgress(progress);
    return code;
}

} // namespace quorvel
