#include "mainwindow/Main.h"
#include "admin/ConfiguraAccess.h"
#include "admin/PannelloDiControllo.h"
#include "frame/Application.h"
#include "frame/MainHook.h"
#include "frame/Splash.h"
#include "interfaces/data/DatabaseConfig.h"
#include "interfaces/refdata/Archivetta.h"
#include "reference/CodiceFiscaleWindow.h"
#include "reports/Form_FiltroData.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>

namespace {
ControlPanel* controlPanelWindow() {
    return &PannelloDiControllo::instance();
}

// The one main window, made when the start-up first asks for it and never unloaded.
QWidget* mainWindow() {
    static QPointer<Main> main;
    if (!main) {
        main = new Main;
        main->hooks.PannelloDiControllo = []() -> QWidget* {
            ControlPanel* panel = controlPanel();
            return panel ? panel->panelWidget() : nullptr;
        };
        main->hooks.FiltroData = [] { Form_FiltroData::Mostra(main); };
    }
    return main;
}
} // namespace

int main(int argc, char** argv) {
    // The command line is the program's own: Qt is given the program name alone, so no word of
    // it (a "-platform" or "-style" with nonsense after it) can stop the start.
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words.append(QString::fromLocal8Bit(argv[i]));
    int qtArgc = argc > 0 ? 1 : 0;
    Application app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltranova"));
    setMainWindowFactory(mainWindow);
    setControlPanelFactory(controlPanelWindow);
    // The panel's choice of the database type opens the location dialog on the shared configuration.
    PannelloDiControllo::setConfiguraAccessHook(
        [] { ConfiguraAccess::mostra(sharedDatabaseConfig(), &PannelloDiControllo::instance()); });
    // The reference data's tax-code tool: one modeless window over the main window.
    Archivetta::setCodiceFiscaleOpener([] { CodiceFiscaleWindow::mostra(mainWindow()); });
    Splash::Start(words.join(QLatin1Char(' ')));
    return app.exec();
}
