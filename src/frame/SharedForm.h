#pragma once

// The shared popup: a window that is never shown and hosts the popup control `Alert`.
//   kind 0 notice:  the message, "alert.wav", Secs seconds
//   kind 2 message: the message, "message.wav", Secs seconds (10 become 30)
//   kind 1 error:   a fixed line asking to paste the error on the support forum, bold red,
//                   "alarm.wav", 32 seconds; the message goes to the clipboard
//   other kinds:    nothing
// Display times are taken as a 16-bit product of Secs and 1000: outside -32..32 seconds the
// time last set stays in force. Every call waits 50 ms before and after.

#include "interfaces/data/DataError.h"

#include <QApplication>
#include <QList>
#include <QString>
#include <QWidget>

class PopupAlert;

class SharedForm : public QWidget {
    Q_OBJECT
public:
    // One call and what it put on screen (read by tests).
    struct Call {
        QString message;
        qint16 secs = 0;
        qint32 kind = 0;
        bool shown = false; // false for kinds that show nothing
        QString text;       // the text shown
        qint32 displayTime = 0;
        QString soundFile;
        qint32 colour = 0;
        bool bold = false;
    };

    // The program's one SharedForm, loaded (invisibly) on first use.
    static SharedForm& instance();

    void ShowPopUpMessage(const QString& Message, qint16 Secs, qint32 KindMessage);

    PopupAlert* Alert = nullptr;

    const QList<Call>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    // The fixed line of an error popup.
    static QString errorLine();

private:
    explicit SharedForm(QWidget* parent = nullptr);
    QList<Call> m_calls;
};

// Short form for the callers: SharedForm::instance().ShowPopUpMessage(...).
void ShowPopUpMessage(const QString& Message, qint16 Secs, qint32 KindMessage);

// The hourglass for the life of a scope.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Runs one step; a data-component failure is shown as an error popup and the caller goes on.
// Returns whether the step ran to its end.
template <typename Step> bool reportOnDataError(Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const DataError& e) {
        ShowPopUpMessage(e.description(), 10, 1);
        return false;
    }
}
