#include "frame/Application.h"

#include "frame/SharedForm.h"
#include "interfaces/data/DataError.h"

#include <exception>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const DataError& e) {
        ShowPopUpMessage(e.description(), 10, 1);
    } catch (const std::exception& e) {
        ShowPopUpMessage(QString::fromLocal8Bit(e.what()), 10, 1);
    }
    return false;
}
