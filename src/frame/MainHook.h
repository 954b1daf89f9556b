#pragma once

// How the start-up reaches the main window and the control panel without depending on their
// code: the program installs a factory for each, the start-up asks it when it needs the window.

#include <functional>

class QWidget;

using MainWindowFactory = std::function<QWidget*()>;

void setMainWindowFactory(MainWindowFactory factory);
// Builds the main window without showing it (the start-up does it while the splash shows);
// nullptr when no factory is installed or it gave no window.
QWidget* prepareMainWindow();
// Shows the main window modeless and makes it the active window, the one prepared when there is
// one; nullptr when no factory is installed or it gave no window.
QWidget* showMainWindow();

// The control panel as the start-up uses it.
class ControlPanel {
public:
    virtual ~ControlPanel() = default;
    // Setup mode: the panel loads the settings record itself.
    virtual void set_OnlySetUp() = 0;
    // When PrimaVolta is true, saves the settings record (the first run).
    virtual void ScriviReportInfo(bool PrimaVolta) = 0;
    virtual QWidget* panelWidget() = 0;
};

// Returns the program's one panel (loaded on first use).
using ControlPanelFactory = std::function<ControlPanel*()>;

void setControlPanelFactory(ControlPanelFactory factory);
// The panel, nullptr when no factory is installed or it gave none.
ControlPanel* controlPanel();
