#pragma once

// The start of the program. The splash window reads the command line: with "-setup" only the
// control panel opens (setup mode); otherwise it enforces one running instance, checks the
// database, runs the settings step, shows the splash control, builds the main window behind it
// and, when that has finished, hands over to the main window.

#include "interfaces/values/Values.h"

#include <QString>
#include <QWidget>

class SplashControl;

// Pre-release marks, read back from the splash control at start.
extern bool VersioneBeta;
extern qint16 NumeroBeta;

// The empty date (day zero, shown as 30/12/1899).
values::Date GetEmptyDate();

class Splash : public QWidget {
    Q_OBJECT
public:
    explicit Splash(QWidget* parent = nullptr);

    // Loads the splash window with `commandLine` (the program's arguments after its name, joined
    // by blanks), runs its load and shows it unless the start has already gone elsewhere. The
    // window is returned while it stays loaded, else nullptr.
    static Splash* Start(const QString& commandLine);

    void setCommandLine(const QString& commandLine) { m_commandLine = commandLine; }
    QString commandLine() const { return m_commandLine; }

    void Form_Load();
    // Builds the main window while the splash shows, then lets the splash finish.
    void PrepareMain();
    void KX_Splash_1_Complete();
    void KX_Splash_1_Abort();
    void Form_Unload();

    // False when the database cannot be reached: the critical box was shown and the program ends.
    bool CheckDatabase();
    void InitImpostazioni();
    void CreateComponents();
    void InitSDKDatabase();
    void ShowMain();
    // Runs Form_Unload and destroys the window.
    void Unload();

    bool isUnloaded() const { return m_unloaded; }
    // True once the start-up has ended the program.
    bool hasEndedProgram() const { return m_ended; }

    SplashControl* KX_Splash_1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void endProgram();

    QString m_commandLine;
    bool m_unloaded = false;
    bool m_ended = false;
};
