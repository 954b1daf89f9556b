#include "platform/WindowFit.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLayout>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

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
    centreOn(window, over);
}

void centreOn(QWidget* window, const QWidget* over) {
    const QRect area = freeArea(screenFor(over));
    const QSize outer = window->size() + frameRoom(window);
    const QPoint centre = over && over->isVisible() ? over->window()->frameGeometry().center() : area.center();
    // Over the owner, yet whole on its screen.
    const int x = std::clamp(centre.x() - outer.width() / 2, area.left(),
                             std::max(area.left(), area.right() + 1 - outer.width()));
    const int y = std::clamp(centre.y() - outer.height() / 2, area.top(),
                             std::max(area.top(), area.bottom() + 1 - outer.height()));
    window->move(x, y);
}

void growToContents(QWidget* window) {
    QLayout* layout = window->layout();
    if (!layout)
        return;
    layout->activate();
    const int needed =
        layout->hasHeightForWidth() ? layout->totalHeightForWidth(window->width()) : layout->totalSizeHint().height();
    const int room = freeArea(screenFor(window)).height() - frameRoom(window).height();
    const int height = std::min(std::max(needed, window->height()), std::max(room, window->height()));
    if (height > window->height())
        window->resize(window->width(), height);
}

void closeOnEscape(QWidget* window) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

} // namespace windowfit
