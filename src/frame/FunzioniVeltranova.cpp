#include "frame/FunzioniVeltranova.h"

#include "interfaces/services/AppUtility.h"
#include "interfaces/services/Clock.h"
#include "interfaces/settings/SettingsStore.h"
#include "platform/DatePicker.h"
#include "platform/TabStrip.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>

namespace {

// Whether `owner` already has its helper of this kind. The helpers have no meta-object of their
// own, so they are told apart by name.
template <typename Helper> bool hasHelper(const QObject* owner) {
    return owner->findChild<QObject*>(QLatin1String(Helper::kName), Qt::FindDirectChildrenOnly) != nullptr;
}

// Refuses the close that comes from the title bar once the Close command is removed; a close
// the program asks for (close()) still goes through.
class CloseCommandRemover : public QObject {
public:
    static constexpr const char* kName = "CloseCommandRemover";
    explicit CloseCommandRemover(QWidget* window) : QObject(window) { setObjectName(QLatin1String(kName)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

QPointer<QWidget> g_locked;

// A text box as the program's windows have them: a line or a text editor of its own, not the
// editing line inside a date picker, a spin box or a combo box.
bool isTextBox(const QWidget* w) {
    if (!w || !(qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
                qobject_cast<const QTextEdit*>(w)))
        return false;
    const QWidget* owner = w->parentWidget();
    return !(qobject_cast<const QAbstractSpinBox*>(owner) || qobject_cast<const QComboBox*>(owner));
}

void selectWhole(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->selectAll();
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
        rich->selectAll();
}

bool hasSelection(const QWidget* box) {
    if (auto* line = qobject_cast<const QLineEdit*>(box))
        return line->hasSelectedText();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return plain->textCursor().hasSelection();
    if (auto* rich = qobject_cast<const QTextEdit*>(box))
        return rich->textCursor().hasSelection();
    return false;
}

void deselect(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->deselect();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
        QTextCursor c = plain->textCursor();
        c.clearSelection();
        plain->setTextCursor(c);
    } else if (auto* rich = qobject_cast<QTextEdit*>(box)) {
        QTextCursor c = rich->textCursor();
        c.clearSelection();
        rich->setTextCursor(c);
    }
}

// A box entered by a mouse click: the press that gave it the focus comes right after the
// select-all and would put the caret where it landed. This lets the click place the caret, then
// selects the whole text again when the button is released, unless the user dragged a selection
// of his own. When no press arrives before the event loop runs again, the focus came some other
// way (Tab, code) and there is nothing to do.
class SelectAfterClick : public QObject {
public:
    static constexpr const char* kName = "SelectAfterClick";
    explicit SelectAfterClick(QWidget* box) : QObject(box), m_box(box) {
        setObjectName(QLatin1String(kName));
        // A text editor gets its clicks through its viewport.
        auto* area = qobject_cast<QAbstractScrollArea*>(box);
        m_clicked = area ? area->viewport() : box;
        box->installEventFilter(this);
        if (m_clicked != box)
            m_clicked->installEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            if (!m_pressed)
                finish();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (watched == m_clicked && !m_pressed) {
                m_pressed = true;
                // A press on selected text would start dragging it instead of placing the caret.
                deselect(m_box);
            }
            break;
        case QEvent::MouseButtonRelease:
            if (watched == m_clicked && m_pressed) {
                if (!hasSelection(m_box))
                    selectWhole(m_box);
                finish();
            }
            break;
        case QEvent::FocusOut:
            if (watched == m_box)
                finish();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void finish() {
        m_box->removeEventFilter(this);
        m_clicked->removeEventFilter(this);
        deleteLater();
    }

    QWidget* m_box;
    QWidget* m_clicked;
    bool m_pressed = false;
};

// Makes every text box of one window select its text when it is entered.
class SelectOnEntry : public QObject {
public:
    static constexpr const char* kName = "SelectOnEntry";
    explicit SelectOnEntry(QWidget* window) : QObject(window) {
        setObjectName(QLatin1String(kName));
        connect(qApp, &QApplication::focusChanged, this, [window](QWidget*, QWidget* now) {
            if (now && now->window() == window)
                SelectAllText();
        });
    }
};

} // namespace

QString VersionText() {
    return programVersionText();
}

bool CheckBackup() {
    ImpostazioniRec& rec = Impostazioni();
    const QDateTime now = appclock::now();
    if (values::isEmptyDate(rec.DataPromemoriaBackup)) {
        rec.DataPromemoriaBackup = values::fromQDateTime(now);
        return false;
    }
    const QDate last = values::toQDate(rec.DataPromemoriaBackup);
    if (last.daysTo(now.date()) > 10) {
        rec.DataPromemoriaBackup = values::fromQDateTime(now);
        return true;
    }
    return false;
}

void PrepareForm(QWidget* window, bool removeClose, bool) {
    if (!window)
        return;
    if (removeClose && !hasHelper<CloseCommandRemover>(window)) {
        const bool visible = window->isVisible();
        Qt::WindowFlags flags = window->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
        flags &= ~Qt::WindowCloseButtonHint;
        window->setWindowFlags(flags);
        window->installEventFilter(new CloseCommandRemover(window));
        if (visible)
            window->show();
    }
    if (!hasHelper<SelectOnEntry>(window))
        new SelectOnEntry(window);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, QColor(138, 168, 228));
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    const QDateTime now = appclock::now();
    for (QDateTimeEdit* picker : window->findChildren<QDateTimeEdit*>()) {
        // The program's own setting, not a user's change: a date picker reports none.
        if (auto* p = qobject_cast<DatePicker*>(picker))
            p->setValue(values::fromQDateTime(now));
        else
            picker->setDateTime(now);
    }
    for (TabStrip* strip : window->findChildren<TabStrip*>())
        strip->setTextColour(Qt::black);
    for (QTabBar* tabs : window->findChildren<QTabBar*>())
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabTextColor(i, Qt::black);
}

void SelectAllText() {
    QWidget* box = QApplication::focusWidget();
    if (!isTextBox(box))
        return;
    selectWhole(box);
    if (!hasHelper<SelectAfterClick>(box))
        new SelectAfterClick(box);
}

std::optional<values::Currency> ParseCurrency(const QString& text) {
    if (values::isBlank(text))
        return values::Currency(0);
    return values::readTypedAmount(text);
}

void LockUpdate(QWidget* window, bool lock) {
    if (lock) {
        if (!window || (g_locked && g_locked != window))
            return;
        window->setUpdatesEnabled(false);
        g_locked = window;
        return;
    }
    if (g_locked)
        g_locked->setUpdatesEnabled(true);
    g_locked = nullptr;
}

QWidget* LockedWindow() {
    return g_locked.data();
}
