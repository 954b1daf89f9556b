#pragma once

// Reading a PDF back with poppler's own tools, not with our code.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace poppler {

// The tool's output; a text saying it failed when it did.
inline QString run(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString info(const QString& file) {
    return run(QStringLiteral("pdfinfo"), {file});
}

// The page count pdfinfo reports; -1 when it reports none.
inline int pages(const QString& file) {
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)\\n")).match(info(file));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of one page (from 1), laid out as on the page.
inline QString text(const QString& file, int page) {
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                             QStringLiteral("-l"), QString::number(page), file, QStringLiteral("-")});
}

} // namespace poppler
