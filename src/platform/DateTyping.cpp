#include "platform/DateTyping.h"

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
        if (watched != m_edit || event->type() != QEvent::KeyPress)
            return false;
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed.size() == 1 && typed.front().isDigit()) {
            QLineEdit* line = m_edit->findChild<QLineEdit*>();
            if (line && !line->text().isEmpty() && line->selectedText() == line->text() && m_edit->sectionCount() > 0) {
                m_edit->setCurrentSectionIndex(0);
                m_edit->setSelectedSection(m_edit->sectionAt(0));
            }
            m_digitSection = m_edit->currentSectionIndex();
            return false;
        }
        // A digit that fills its section moves on to the next one by itself; the separator the user
        // types after it must not move on once more.
        const bool skipsAgain = typed.size() == 1 && QStringLiteral("/.- ").contains(typed.front()) &&
                                m_digitSection >= 0 && m_edit->currentSectionIndex() != m_digitSection;
        m_digitSection = -1;
        return skipsAgain;
    }

private:
    QDateTimeEdit* m_edit;
    int m_digitSection = -1; // the section the last key, a digit, was typed into; -1 after any other key
};

} // namespace

void typeDatesWhole(QDateTimeEdit* edit) {
    if (edit)
        edit->installEventFilter(new WholeDateTyping(edit));
}
