#include "mainwindow/Main.h"
#include "admin/PannelloDiControllo.h"
#include "frame/MainHook.h"
#include "frame/Splash.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>

namespace {
// The one main window, made when the start-up first asks for it and never unloaded.
QWidget* mainWindow() {
    static QPointer<Main> main;
    if (!main) {
        main = new Main;
        main->hooks.PannelloDiControllo = [] { return &PannelloDiControllo::instance(); };
    }
    return main;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltranova"));
    setMainWindowFactory(mainWindow);
    Splash::Start(QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')));
    return app.exec();
}
