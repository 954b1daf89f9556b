#pragma once

// Reading written files back with programs that are not ours: poppler's tools, unrtf, and the
// Python readers of tests/export (xlrd for workbooks, Python's own HTML parser).

#include <QDebug>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace readers {

// Runs a program; its standard output, or nothing and a warning with its errors.
inline QByteArray run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << program << args.join(QLatin1Char(' ')) << "failed:" << p.readAllStandardError();
        return {};
    }
    return p.readAllStandardOutput();
}

// The readers run on the system's Python, where the distribution installs xlrd.
inline QJsonDocument runScript(const char* script, const QString& file) {
    const QByteArray out = run(QStringLiteral("/usr/bin/python3"),
                               {QStringLiteral(VELTRANOVA_SOURCE_DIR "/tests/export/") + QLatin1String(script), file});
    return QJsonDocument::fromJson(out);
}

} // namespace readers
