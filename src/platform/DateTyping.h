#pragma once

// A date box takes a date typed whole ("1/9/2021", "25.12.2026", "01/07/26", "010726"), however
// the box was entered (a click into any section, Tab, a shortcut): the first digit or separator
// starts a fresh text, shown as it is typed, and leaving the box (Tab, a click elsewhere) or Enter
// takes it as the date; a text that is no date gives the date back as it was, Escape too.
// Backspace takes back the last character. A day alone ("15", "15/3") keeps the shown month and
// year; a two-digit year is windowed (values::readTypedDate). Arrow keys still step a section.

class QDateTimeEdit;

void typeDatesWhole(QDateTimeEdit* edit);
