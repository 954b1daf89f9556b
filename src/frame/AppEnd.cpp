#include "frame/AppEnd.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {
std::function<void(int)> g_handler;
} // namespace

void EndProgram(int code) {
    if (g_handler) {
        g_handler(code);
        return;
    }
    // Queued, so it also ends a program whose loop has not started yet.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

void setEndProgramHandler(std::function<void(int)> handler) {
    g_handler = std::move(handler);
}
