#include "frame/MainHook.h"

#include <QWidget>

namespace {
MainWindowFactory g_mainFactory;
ControlPanelFactory g_panelFactory;
} // namespace

void setMainWindowFactory(MainWindowFactory factory) {
    g_mainFactory = std::move(factory);
}

QWidget* showMainWindow() {
    if (!g_mainFactory)
        return nullptr;
    QWidget* main = g_mainFactory();
    if (!main)
        return nullptr;
    main->show();
    main->raise();
    main->activateWindow();
    return main;
}

void setControlPanelFactory(ControlPanelFactory factory) {
    g_panelFactory = std::move(factory);
}

ControlPanel* controlPanel() {
    return g_panelFactory ? g_panelFactory() : nullptr;
}
