#pragma once

// A date box takes a date typed whole ("1/9/2021", "25.12.2026", "01/07/26", "010726"), however
// the box was entered (a click into any section, Tab, a shortcut): the first digit or separator
// starts a fresh text, shown as it is typed, and leaving the box (Tab, a click elsewhere, also on
// a button that takes no focus) or Enter takes it as the date; a text that is no date gives back
// the date the box held when the typing began, Escape too. Backspace takes back the last
// character. A day alone ("15", "15/3") keeps the month and year the box showed; a two-digit year
// is windowed (values::readTypedDate). Arrow keys still step a section. A date set while the
// user types (from code, or picked in the calendar) ends the typing and is what the box holds.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class QDateTimeEdit;
class QKeyEvent;
class QLineEdit;
class QValidator;

class DateTyping : public QObject {
public:
    explicit DateTyping(QDateTimeEdit* edit);

    // Whether a typed text is waiting to be taken.
    bool typing() const { return m_typing; }
    // The text typed so far becomes the box's date, as leaving the box would make it.
    void take();
    // The text typed so far is dropped: the box shows its date again.
    void drop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(const QKeyEvent* key);
    QLineEdit* editingLine() const;
    void showTyped();
    void end(const QDate& typed);
    void stop();

    QDateTimeEdit* m_edit;
    bool m_typing = false;
    bool m_ending = false;
    bool m_tracking = true;
    QDateTime m_start;
    QString m_typed;
    // The box's own checking of its text, set aside while the user types.
    QPointer<const QValidator> m_checking;
};

// Makes `edit` take whole typed dates; the typing belongs to the box.
DateTyping* typeDatesWhole(QDateTimeEdit* edit);
