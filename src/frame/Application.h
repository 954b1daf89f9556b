#pragma once

// The program's application object. Its event dispatch is the last stop of a failure: a
// data-component error (or any other exception) that an event handler let escape is shown in the
// error popup, and the program goes on with the next event instead of ending.

#include <QApplication>

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
