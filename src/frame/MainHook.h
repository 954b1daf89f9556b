#pragma once

// How the start-up reaches the main window without depending on its code: the program installs
// a factory that returns the main window (created on first use), the start-up shows it.

#include <functional>

class QWidget;

using MainWindowFactory = std::function<QWidget*()>;

void setMainWindowFactory(MainWindowFactory factory);
// Shows the main window modeless and makes it the active window; nullptr when no factory is
// installed or it gave no window.
QWidget* showMainWindow();
