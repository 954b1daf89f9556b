#include "platform/WindowFit.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace windowfit {

namespace {

// What a window manager's title bar and borders take, for a window that has no frame yet.
constexpr QSize kFrameRoom(12, 40);

QSize frameRoom(const QWidget* window) {
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    return window->isVisible() && frame.width() > 0 ? frame : kFrameRoom;
}

QRect freeArea(const QScreen* screen) {
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

QScreen* screenFor(const QWidget* over) {
    if (over && over->window()->screen())
        return over->window()->screen();
    if (QScreen* pointer = QGuiApplication::screenAt(QCursor::pos()))
        return pointer;
    return QGuiApplication::primaryScreen();
}

QSize fitted(QSize wanted, const QScreen* screen) {
    return wanted.boundedTo(freeArea(screen).size() - kFrameRoom);
}

void fitToScreen(QWidget* window, QSize wanted, const QWidget* over) {
    const QScreen* screen = screenFor(over);
    // A minimum the screen cannot hold gives way: the window fits, its scroll areas scroll.
    const QSize size = fitted(wanted, screen);
    window->setMinimumSize(window->minimumSize().boundedTo(size));
    window->resize(size);
}

void centreOn(QWidget* window, const QWidget* over) {
    const QRect area = freeArea(screenFor(over));
    const QSize outer = window->size() + frameRoom(window);
    // Whole on the screen even when it is larger than the screen's free area.
    const int x = std::max(area.left(), area.center().x() - outer.width() / 2);
    const int y = std::max(area.top(), area.center().y() - outer.height() / 2);
    // Once the window has its native window, the window manager is told the frame's place (a
    // move would place the inner window, its title bar off the top of the screen); before, the
    // first showing takes the position as the frame's.
    if (QWindow* handle = window->windowHandle())
        handle->setFramePosition(QPoint(x, y));
    else
        window->move(x, y);
}

void growToContents(QWidget* window) {
    // Each wrapped text asks for the lines it takes at its width; the window's layout then makes
    // the window as tall as they need.
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->wordWrap())
            label->setMinimumHeight(label->text().isEmpty() ? 0 : label->heightForWidth(label->width()));
    if (QLayout* layout = window->layout())
        layout->activate();
    const int height = std::max(window->height(), window->minimumSizeHint().height());
    if (height > window->height())
        window->resize(window->width(), height);
    // Grown past the bottom of its screen: moved up so that its last line shows there.
    const QRect area = freeArea(screenFor(window));
    const QRect frame = window->frameGeometry();
    const int over = frame.bottom() - area.bottom();
    if (window->isVisible() && over > 0)
        window->move(frame.left(), std::max(area.top(), frame.top() - over));
}

void closeOnEscape(QWidget* window) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

} // namespace windowfit
