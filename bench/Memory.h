#pragma once

// The process's resident memory as Linux reports it, for the memory figures of the benchmarks,
// and the CPU time of the calling thread, for steps whose wall time a busy machine makes noisy.

#include <QByteArray>
#include <QFile>

#include <time.h>

namespace benchfleet {

// A figure of /proc/self/status in KiB ("VmRSS", "VmHWM"); 0 when it cannot be read.
inline double statusKib(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble();
    return 0;
}

// Starts the peak (VmHWM) again from the present resident memory, so that a benchmark's peak is
// its own and not that of the fleet's set-up before it; false when the kernel does not allow it.
inline bool resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// CPU time the calling thread has used so far, in ms.
inline double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

} // namespace benchfleet
