#pragma once

// How a top-level window meets the screen it opens on and the keyboard: a window is never larger
// than the free area of that screen (the window manager's frame included), may open centred over
// the window it replaces, grows when a text it shows wraps onto more lines, and closes on Escape
// as a dialog does.

#include <QSize>

class QScreen;
class QWidget;

namespace windowfit {

// The screen a window opens on: that of `over` when there is one, else the one under the mouse
// pointer, else the primary screen.
QScreen* screenFor(const QWidget* over);

// `wanted`, made no larger than the free area of `screen` less the room of a window frame.
QSize fitted(QSize wanted, const QScreen* screen);

// Sizes `window` to `wanted`, no larger than the screen it opens on (that of `over` when given)
// allows; the window manager places it.
void fitToScreen(QWidget* window, QSize wanted, const QWidget* over = nullptr);

// Centres `window` at its present size on the screen of `over` (or the pointer's screen).
void centreOn(QWidget* window, const QWidget* over);

// Makes `window` as tall as its wrapped texts need at their widths (a text that got longer),
// never shorter than it is, and moves it up when it then reaches past its screen's bottom.
void growToContents(QWidget* window);

// Escape closes `window` (as the title bar's close button does), wherever the focus is in it.
void closeOnEscape(QWidget* window);

} // namespace windowfit
