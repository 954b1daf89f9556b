#pragma once

// The benchmark executable runs itself again for the figures that must be a process's own: the
// memory of the main window, and the program's start from the moment its process starts.

#include <QByteArray>
#include <QStringList>

namespace benchfleet {

// What this process is for: "" for the benchmark run itself, "memory" or "startup" for a child.
inline QByteArray childRole() {
    return qgetenv("VELTRANOVA_BENCH_CHILD");
}

// The start child: the program's start-up (splash, then the main window over the fleet); prints
// when the main window is on screen, then how long closing it took. Its exit status.
int runStartupChild();

// Runs this executable again for `role` with `arguments`; its output goes to ours. Its exit status.
int runChild(const QByteArray& role, const QStringList& arguments);

// The deadlines of every vehicle read straight on sqlite3 (the raw figure of "Visualizza tutte"), ms.
double rawAllDeadlinesMs();

// The memory benchmarks are registered only in their own process.
void registerMemoryBenchmarks();

} // namespace benchfleet
