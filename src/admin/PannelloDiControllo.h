#pragma once

// The control panel: the print margins and the scrolling option of the settings record, a SQL
// console on the database, compaction in setup mode, the database type and saving the settings.

#include "frame/MainHook.h"

#include <QMainWindow>
#include <QPixmap>

#include <functional>

class ButtonPlus;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class TabStrip;

class PannelloDiControllo : public QMainWindow, public ControlPanel {
    Q_OBJECT
public:
    // The program's one panel, loaded on first use.
    static PannelloDiControllo& instance();
    static bool isLoaded();
    // Closes and destroys the panel; the next use loads it afresh.
    static void unload();
    // What opens the database location dialog (modal; returns when it has closed).
    static void setConfiguraAccessHook(std::function<void()> hook);

    // Setup mode: loads the settings record from the store and stamps it with the version.
    void set_OnlySetUp() override;
    // When PrimaVolta is true, saves the settings record with the store's flag set.
    void ScriviReportInfo(bool PrimaVolta) override;
    QWidget* panelWidget() override { return this; }

    // Reads the margins back from their boxes and saves the settings record with the store's flag
    // set; in setup mode the program then ends.
    void SaveImpostazioni();
    // Compaction and repair of the database (setup mode and the embedded database only).
    void Manutenzione();

    // A margin box's text as the stored margin: read as a number up to the first character that
    // is not part of one (blanks skipped, "." as the point), halves rounded to even; 0 when there
    // is no number or it does not fit 16 bits.
    static qint16 marginFromText(const QString& text);

    bool OnlySetUp = false;
    // How long a console statement may run before it is interrupted.
    qint64 sqlLimitMs = 60 * 1000;

    TabStrip* SmartTab_Opzioni = nullptr;
    QLabel* LabelReport = nullptr;
    QLineEdit* Textsx = nullptr;
    QLineEdit* Textrx = nullptr;
    QLineEdit* Texttop = nullptr;
    QLineEdit* Textbottom = nullptr;
    ButtonPlus* ButtonPlus_Options = nullptr;
    QPlainTextEdit* Text_SqlContainer = nullptr;
    ButtonPlus* ButtonPlus_DB = nullptr;
    ButtonPlus* ButtonPlus_AccessCompactRepair = nullptr;
    QLabel* Image_topright = nullptr;
    QPixmap Image_LedVerde;
    QPixmap Image_LedRosso;

    QMenu* nav_menu = nullptr;
    QAction* menu_menu = nullptr;
    QAction* help_menu = nullptr;
    QAction* menu_uscita = nullptr;
    QMenu* configura_menu = nullptr;
    QAction* default_menu = nullptr;

    // The handlers, public so that a caller can act as the user does.
    void ButtonPlus_Options_Click(int index);
    void ButtonPlus_DB_MenuItemClick(int index, const QString& caption);
    void menu_menu_Click();
    void menu_uscita_Click();
    void default_menu_Click();
    // What Enter in the console does (before the box takes the key as usual).
    void RunConsole();

protected:
    // Leaving the panel saves the settings record: in setup mode the program ends, otherwise the
    // main window comes back.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PannelloDiControllo(QWidget* parent = nullptr);
    void buildVari();
    void buildDatabase();
    void buildMenus();
    void ShowMargini();
    void ShowOpzioni();
    void ShowStatoOpzione(ButtonPlus* button, bool value);
    void ToggleOpzione(ButtonPlus* button);
    void RefreshTipoDatabase();
};
