#include "frame/MainHook.h"

#include <QWidget>

namespace {
MainWindowFactory g_factory;
} // namespace

void setMainWindowFactory(MainWindowFactory factory) {
    g_factory = std::move(factory);
}

QWidget* showMainWindow() {
    if (!g_factory)
        return nullptr;
    QWidget* main = g_factory();
    if (!main)
        return nullptr;
    main->show();
    main->raise();
    main->activateWindow();
    return main;
}
