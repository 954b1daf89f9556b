#pragma once

// Routines every window uses: the backup reminder, the common window set-up, select-all on
// focus, typed amounts and the redraw lock of a list being filled.

#include "interfaces/values/Values.h"

#include <QString>

class QWidget;

// The program's version text: major, minor and revision numbers joined by "." (e.g. 1.0.0).
QString VersionText();

// True when the backup advice is due: more than 10 calendar days since the reminder date of the
// settings record, which then moves to now. With no date stored it stores now and gives false.
// The record is saved with the rest of the settings.
bool CheckBackup();

// Common set-up of a window: the window's own Close command removed when `removeClose` is true
// (a close from the title bar is refused; the program can still close it), back colour
// RGB(138, 168, 228), every date picker set to now and the text of every tab strip black; from
// then on every text box of the window, also one made later, selects its text when it is
// entered (SelectAllText).
// `layout` is accepted as callers pass it.
void PrepareForm(QWidget* window, bool removeClose, bool layout);

// Selects the whole text of the text box that has the focus (the got-focus handlers call it). When
// the box was entered by a mouse click, the text is selected again once the click is over, unless
// the click dragged a selection; a click in a box that already has the focus places the caret.
void SelectAllText();

// A typed amount, read as values::readTyped reads an amount ("12.50" and "12,50" are 12.5,
// "1.234,56" is 1234.56); a blank text is 0, a text that is no amount nullopt.
std::optional<values::Currency> ParseCurrency(const QString& text);

// Freezes (true) or releases (false) the redraw of a window. One window at a time: a lock while
// another is frozen is refused; a release frees whichever is frozen.
void LockUpdate(QWidget* window, bool lock);
// The window frozen now (nullptr when none).
QWidget* LockedWindow();
