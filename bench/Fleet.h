#pragma once

// What the benchmarks share about the synthetic fleet: where its file is and the day it is read on.
// bench_data.cpp builds the file (once, reused while its version holds); the window benchmarks read it.

#include <QByteArray>
#include <QDate>
#include <QString>

namespace benchfleet {

// The number of vehicles: $VELTRANOVA_BENCH_VEHICLES, else 10,000.
inline int vehicles() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("VELTRANOVA_BENCH_VEHICLES", &ok);
    return ok && n > 0 ? n : 10000;
}

// $VELTRANOVA_BENCH_DB, else /tmp/veltranova_bench_fleet_<vehicles>.db.
inline QString path() {
    const QByteArray env = qgetenv("VELTRANOVA_BENCH_DB");
    return env.isEmpty() ? QStringLiteral("/tmp/veltranova_bench_fleet_%1.db").arg(vehicles())
                         : QString::fromLocal8Bit(env);
}

// "Today" of every benchmark: the generated deadlines are due as documented on this day.
inline QDate today() {
    return QDate(2024, 6, 15);
}

} // namespace benchfleet
