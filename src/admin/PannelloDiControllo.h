#pragma once

// The control panel. For now the window itself with what the start-up calls: entering setup
// mode and writing the settings record at the first run. Its tabs and commands come later.

#include "frame/MainHook.h"

#include <QMainWindow>

class PannelloDiControllo : public QMainWindow, public ControlPanel {
    Q_OBJECT
public:
    // The program's one panel, loaded on first use.
    static PannelloDiControllo& instance();
    static bool isLoaded();
    // Closes and destroys the panel; the next use loads it afresh.
    static void unload();

    // Setup mode: loads the settings record from the store and stamps it with the version.
    void set_OnlySetUp() override;
    // When PrimaVolta is true, saves the settings record with the store's flag set.
    void ScriviReportInfo(bool PrimaVolta) override;
    QWidget* panelWidget() override { return this; }

    // Saves the settings record with the store's flag set; in setup mode the program then ends.
    void SaveImpostazioni();

    bool OnlySetUp = false;

protected:
    // Leaving the panel saves the settings record: in setup mode the program ends, otherwise the
    // main window comes back.
    void closeEvent(QCloseEvent* event) override;

private:
    explicit PannelloDiControllo(QWidget* parent = nullptr);
};
