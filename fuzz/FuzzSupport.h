#pragma once

// What every fuzz target shares: a Qt application object, a scratch folder that lives as long as
// the run, and writing the input to a file there (the targets read files, as the program does).

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace fuzz {

inline QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "veltranova_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

inline const QDir& scratch() {
    static QTemporaryDir dir;
    static const QDir d(dir.path());
    return d;
}

inline QString writeInput(const QString& name, const QByteArray& bytes) {
    const QString path = scratch().filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort(); // the scratch folder itself failed: nothing this run could tell
    return path;
}

inline QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A property the reader must keep: a failure is a finding.
inline void require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace fuzz
