#include "platform/DateTyping.h"

#include "interfaces/values/Values.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

DateTyping::DateTyping(QDateTimeEdit* edit) : QObject(edit), m_edit(edit) {
    edit->installEventFilter(this);
    // A date the box is given while the user types (the program's own setting, a day picked in
    // the calendar) is newer than the text typed so far.
    connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (m_typing && !m_ending)
            stop();
    });
}

bool DateTyping::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusOut) {
            take();
            return false;
        }
        return event->type() == QEvent::KeyPress && keyPressed(static_cast<QKeyEvent*>(event));
    }
    // While the user types: a press anywhere but in the box leaves it, also where the focus stays
    // (a button that takes no focus), and before that press does anything.
    if (m_typing && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* pressed = static_cast<QWidget*>(watched);
        if (pressed != m_edit && !m_edit->isAncestorOf(pressed))
            take();
    }
    return false;
}

bool DateTyping::keyPressed(const QKeyEvent* key) {
    const QString typed = key->text();
    const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool dateChar =
        typed.size() == 1 && !command &&
        ((typed.front() >= u'0' && typed.front() <= u'9') || QStringLiteral("/.-").contains(typed.front()));
    if (dateChar) {
        if (!m_typing) {
            m_typing = true;
            m_typed.clear();
            m_start = m_edit->dateTime();
            m_tracking = m_edit->keyboardTracking();
            // The text typed so far is no date yet: the box must not read it on every key, and its
            // checking of the text would put the whole date back in its place.
            m_edit->setKeyboardTracking(false);
            if (QLineEdit* line = editingLine()) {
                m_checking = line->validator();
                line->setValidator(nullptr);
            }
            qApp->installEventFilter(this);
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
        drop();
        return true;
    default:
        // Any other key (Enter, Tab, an arrow) takes the date first; other characters are no part
        // of a date.
        take();
        return !typed.isEmpty() && typed.front().isPrint() && !command;
    }
}

QLineEdit* DateTyping::editingLine() const {
    return m_edit->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

void DateTyping::showTyped() {
    if (QLineEdit* line = editingLine()) {
        line->setText(m_typed);
        line->setCursorPosition(int(m_typed.size()));
    }
}

void DateTyping::take() {
    if (m_typing)
        end(values::readTypedDate(m_typed, m_start.date()));
}

void DateTyping::drop() {
    if (m_typing)
        end(QDate());
}

// Typing ends: the date typed into the box when it is one the box takes; otherwise the box holds
// and shows again the date it had when the typing began.
void DateTyping::end(const QDate& typed) {
    stop();
    m_ending = true;
    if (typed.isValid() && typed >= m_edit->minimumDate() && typed <= m_edit->maximumDate())
        m_edit->setDate(typed);
    else
        m_edit->setDateTime(m_start);
    m_ending = false;
}

void DateTyping::stop() {
    m_typing = false;
    qApp->removeEventFilter(this);
    m_edit->setKeyboardTracking(m_tracking);
    if (QLineEdit* line = editingLine(); line && m_checking)
        line->setValidator(m_checking);
    m_checking = nullptr;
}

DateTyping* typeDatesWhole(QDateTimeEdit* edit) {
    return edit ? new DateTyping(edit) : nullptr;
}
