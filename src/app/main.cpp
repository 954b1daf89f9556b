#include "frame/MainHook.h"
#include "frame/Splash.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStringList>

namespace {
// The main window until its own class takes over: a bare window with its menu bar.
QWidget* mainWindow() {
    static QPointer<QMainWindow> main;
    if (!main) {
        main = new QMainWindow;
        main->setObjectName(QStringLiteral("Main"));
        main->setWindowTitle(QStringLiteral("Veltranova"));
        main->menuBar()->addMenu(QStringLiteral("&File"));
        main->resize(1024, 720);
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
