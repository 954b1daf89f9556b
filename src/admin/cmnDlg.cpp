#include "admin/cmnDlg.h"

#include "interfaces/data/DataError.h"
#include "platform/Dialogs.h"

#include <QFileInfo>

QString cmnDlg::ConvertFilter(const QString& filter) {
    QString out = filter;
    out.replace(QLatin1Char('|'), QChar(0));
    while (!out.endsWith(QString(2, QChar(0))))
        out.append(QChar(0));
    return out;
}

QString cmnDlg::QtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i);
        // The system takes "*.a;*.b"; Qt reads the patterns from the parentheses, blank-separated.
        const QString patterns = QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (!description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            description += QStringLiteral(" (") + patterns + QLatin1Char(')');
        out.append(description);
    }
    return out.join(QStringLiteral(";;"));
}

QString cmnDlg::TrimNull(const QString& text) {
    const qsizetype pair = text.indexOf(QString(2, QChar(0)));
    if (pair >= 0)
        return text.left(pair).replace(QChar(0), QLatin1Char(' '));
    const qsizetype nul = text.indexOf(QChar(0));
    return nul >= 0 ? text.left(nul) : text;
}

QString cmnDlg::FileBuffer(const QString& name, qint32 size) {
    return name.leftJustified(size - 1, QLatin1Char(' '), true) + QChar(0);
}

void cmnDlg::ShowDialog(int mode) {
    m_apiReturn = 0;
    m_extendedError = 0;
    const qint32 size = MaxFileSize < 1 ? kDefaultBufferSize : MaxFileSize;
    // The buffer must hold the proposed name and its NUL; otherwise no dialog is shown.
    if (FileName.size() >= size || (mode != 1 && mode != 2))
        return;

    dialogs::FileRequest request;
    request.save = mode == 2;
    request.title = DialogTitle;
    request.folder = InitDir;
    request.fileName = FileName;
    request.filter = QtFilter(Filter);
    request.filterIndex = FilterIndex;
    request.defaultExt = DefaultExt;
    request.flags = Flags;
    const dialogs::FileChoice choice = dialogs::current().chooseFiles(m_owner, request);

    if (!choice.files.isEmpty()) {
        // What the system would write into the buffer: the path and a NUL, or for a multiple
        // selection the folder and the names, each ending with a NUL, and one NUL more.
        QString buffer;
        if (choice.files.size() == 1) {
            buffer = choice.files.first() + QChar(0);
        } else {
            buffer = QFileInfo(choice.files.first()).absolutePath() + QChar(0);
            for (const QString& f : choice.files)
                buffer += QFileInfo(f).fileName() + QChar(0);
            buffer += QChar(0);
        }
        if (buffer.size() > size) {
            m_extendedError = kErrBufferTooSmall;
            throw DataError(kErrorBufferTooSmall, QStringLiteral("cmnDlg"), QStringLiteral("Buffer to small"));
        }
        m_apiReturn = 1;
        FileName = TrimNull(buffer);
        FileTitle = choice.files.size() == 1 ? QFileInfo(choice.files.first()).fileName() : QString();
        FilterIndex = choice.filterIndex;
        return;
    }
    if (CancelError)
        throw DataError(kErrorCancel, QStringLiteral("cmnDlg"), QStringLiteral("Cancel was selected."));
}
