#include "frame/MainHook.h"

#include <QPointer>
#include <QWidget>

namespace {
MainWindowFactory g_mainFactory;
ControlPanelFactory g_panelFactory;
QPointer<QWidget> g_prepared;
} // namespace

void setMainWindowFactory(MainWindowFactory factory) {
    g_mainFactory = std::move(factory);
    g_prepared = nullptr;
}

QWidget* prepareMainWindow() {
    if (!g_prepared && g_mainFactory)
        g_prepared = g_mainFactory();
    return g_prepared;
}

QWidget* showMainWindow() {
    QWidget* main = g_prepared;
    g_prepared = nullptr;
    if (!main && g_mainFactory)
        main = g_mainFactory();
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
