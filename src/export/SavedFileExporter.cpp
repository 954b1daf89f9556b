#include "export/SavedFileExporter.h"

#include <QSaveFile>

namespace report {

bool SavedFileExporter::write(const PageModel& model, const QString& fileName) {
    m_error.clear();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!writeTo(file, model)) {
        file.cancelWriting();
        return false;
    }
    // The save file would commit what reached the disk before a failed write (a full disk): the
    // last buffered bytes are written and checked here.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString error = file.errorString();
        file.cancelWriting();
        return fail(error);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool SavedFileExporter::fail(const QString& message) {
    m_error = message;
    return false;
}

} // namespace report
