#include "platform/DateTyping.h"

#include "interfaces/values/Values.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class WholeDateTyping : public QObject {
public:
    explicit WholeDateTyping(QDateTimeEdit* edit) : QObject(edit), m_edit(edit) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_edit)
            return false;
        if (event->type() == QEvent::FocusOut) {
            take();
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool dateChar =
            typed.size() == 1 && !command &&
            ((typed.front() >= u'0' && typed.front() <= u'9') || QStringLiteral("/.-").contains(typed.front()));
        if (dateChar) {
            if (!m_typing) {
                m_typing = true;
                m_typed.clear();
                m_tracking = m_edit->keyboardTracking();
                // The text typed so far is no date yet: the box must not read it on every key.
                m_edit->setKeyboardTracking(false);
            }
            m_typed += typed;
            showTyped();
            return true;
        }
        if (!m_typing)
            return false;
        switch (key->key()) {
        case Qt::Key_Backspace:
            m_typed.chop(1);
            showTyped();
            return true;
        case Qt::Key_Escape:
            end(QDate());
            return true;
        default:
            // Any other key (Enter, Tab, an arrow) takes the date first; other characters are no
            // part of a date.
            take();
            return !typed.isEmpty() && typed.front().isPrint() && !command;
        }
    }

private:
    void showTyped() {
        if (QLineEdit* line = m_edit->findChild<QLineEdit*>()) {
            line->setText(m_typed);
            line->setCursorPosition(int(m_typed.size()));
        }
    }

    void take() {
        if (m_typing)
            end(values::readTypedDate(m_typed, m_edit->date()));
    }

    // Typing ends: the date typed into the box when it is one the box takes; otherwise the box
    // shows its date again.
    void end(const QDate& typed) {
        m_typing = false;
        m_edit->setKeyboardTracking(m_tracking);
        if (typed.isValid() && typed >= m_edit->minimumDate() && typed <= m_edit->maximumDate() &&
            typed != m_edit->date())
            m_edit->setDate(typed);
        else
            m_edit->setDateTime(m_edit->dateTime());
    }

    QDateTimeEdit* m_edit;
    bool m_typing = false;
    bool m_tracking = true;
    QString m_typed;
};

} // namespace

void typeDatesWhole(QDateTimeEdit* edit) {
    if (edit)
        edit->installEventFilter(new WholeDateTyping(edit));
}
