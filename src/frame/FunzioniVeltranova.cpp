#include "frame/FunzioniVeltranova.h"

#include "interfaces/AppUtility.h"
#include "interfaces/Clock.h"
#include "interfaces/SettingsStore.h"
#include "platform/TabStrip.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTextEdit>

namespace {

// Refuses the close that comes from the title bar once the Close command is removed; a close
// the program asks for (close()) still goes through.
class CloseCommandRemover : public QObject {
public:
    using QObject::QObject;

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
    if (removeClose && !window->findChild<CloseCommandRemover*>(QString(), Qt::FindDirectChildrenOnly)) {
        const bool visible = window->isVisible();
        Qt::WindowFlags flags = window->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
        flags &= ~Qt::WindowCloseButtonHint;
        window->setWindowFlags(flags);
        window->installEventFilter(new CloseCommandRemover(window));
        if (visible)
            window->show();
    }
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, QColor(138, 168, 228));
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    const QDateTime now = appclock::now();
    for (QDateTimeEdit* picker : window->findChildren<QDateTimeEdit*>())
        picker->setDateTime(now);
    for (TabStrip* strip : window->findChildren<TabStrip*>())
        strip->setTextColour(Qt::black);
    for (QTabBar* tabs : window->findChildren<QTabBar*>())
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabTextColor(i, Qt::black);
}

void SelectAllText() {
    QWidget* w = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->selectAll();
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        rich->selectAll();
}

values::Currency ParseCurrency(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return values::toCurrency(t).value_or(0);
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
