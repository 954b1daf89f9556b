#include "frame/KX_Language_shared.h"

#include "frame/ReportsControl.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>

namespace {

// The key of a control in the language file: its objectName, or for an element of a control
// array named "Name_3" or "Name[3]" also "Name(3)".
QStringList controlKeys(const QString& objectName) {
    QStringList keys{objectName};
    static const QRegularExpression element(QStringLiteral("^(.+?)(?:_(\\d+)|\\[(\\d+)\\])$"));
    const QRegularExpressionMatch m = element.match(objectName);
    if (m.hasMatch())
        keys.append(
            QStringLiteral("%1(%2)").arg(m.captured(1), m.captured(2).isEmpty() ? m.captured(3) : m.captured(2)));
    return keys;
}

const QString* lookup(const QHash<QString, QString>& captions, const QStringList& keys, const QString& suffix = {}) {
    for (const QString& k : keys) {
        const auto it = captions.constFind(k + suffix);
        if (it != captions.cend())
            return &*it;
    }
    return nullptr;
}

bool setProperty(QObject* o, const char* name, const QString& value) {
    const QMetaObject* mo = o->metaObject();
    const int idx = mo->indexOfProperty(name);
    if (idx < 0 || !mo->property(idx).isWritable())
        return false;
    return mo->property(idx).write(o, value);
}

// The caption of one widget; text boxes and other controls without a caption are left alone.
void setCaption(QWidget* w, const QString& text) {
    if (auto* menu = qobject_cast<QMenu*>(w))
        menu->setTitle(text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        group->setTitle(text);
    else if (!setProperty(w, "caption", text))
        setProperty(w, "title", text);
}

// Tab captions and tooltips: Name.Tab(i) and Name.TabToolTip(i).
void setTabs(QWidget* w, const QHash<QString, QString>& captions, const QStringList& keys) {
    int count = 0;
    auto* tabWidget = qobject_cast<QTabWidget*>(w);
    auto* tabBar = qobject_cast<QTabBar*>(w);
    const QMetaObject* mo = w->metaObject();
    const int invokable = mo->indexOfMethod("setTabText(int,QString)");
    const int invokableTip = mo->indexOfMethod("setTabToolTip(int,QString)");
    if (tabWidget)
        count = tabWidget->count();
    else if (tabBar)
        count = tabBar->count();
    else if (invokable >= 0 && mo->indexOfProperty("count") >= 0)
        count = mo->property(mo->indexOfProperty("count")).read(w).toInt();
    for (int i = 0; i < count; ++i) {
        if (const QString* t = lookup(captions, keys, QStringLiteral(".Tab(%1)").arg(i))) {
            if (tabWidget)
                tabWidget->setTabText(i, *t);
            else if (tabBar)
                tabBar->setTabText(i, *t);
            else
                mo->method(invokable).invoke(w, Q_ARG(int, i), Q_ARG(QString, *t));
        }
        if (const QString* t = lookup(captions, keys, QStringLiteral(".TabToolTip(%1)").arg(i))) {
            if (tabWidget)
                tabWidget->setTabToolTip(i, *t);
            else if (tabBar)
                tabBar->setTabToolTip(i, *t);
            else if (invokableTip >= 0)
                mo->method(invokableTip).invoke(w, Q_ARG(int, i), Q_ARG(QString, *t));
        }
    }
}

QString formName(const QWidget* form) {
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : form->objectName();
}

void applyCaptions(QWidget* form, const QHash<QString, QString>& captions) {
    if (captions.isEmpty())
        return;
    if (const auto it = captions.constFind(QStringLiteral("Caption")); it != captions.cend())
        form->setWindowTitle(*it);
    const auto widgets = form->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (w->objectName().isEmpty())
            continue;
        const QStringList keys = controlKeys(w->objectName());
        if (const QString* t = lookup(captions, keys))
            setCaption(w, *t);
        if (const QString* t = lookup(captions, keys, QStringLiteral(".ToolTip")))
            w->setToolTip(*t);
        setTabs(w, captions, keys);
    }
    const auto actions = form->findChildren<QAction*>();
    for (QAction* a : actions) {
        if (a->objectName().isEmpty())
            continue;
        if (const QString* t = lookup(captions, controlKeys(a->objectName())))
            a->setText(*t);
    }
}

} // namespace

void InitLanguage(const QString& path) {
    LanguageManager& lm = sharedLanguageManager();
    lm.LoadLanguageFile(path, 0);
    lm.SetLanguage(lm.GetLanguage());
}

QString LanguageFilePath() {
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return GetCartella(5) + exe + QStringLiteral(".lan");
}

void TranslateForm(const QString& application, QWidget* form, const QString& language) {
    if (!form)
        return;
    applyCaptions(form, sharedLanguageManager().TranslateForm(application, formName(form), language));
    // What the window composes itself (a vehicle's name in a frame caption, texts by message ID)
    // is not in the file's captions: the window and its editors put it back on this event.
    QEvent changed(QEvent::LanguageChange);
    QCoreApplication::sendEvent(form, &changed);
}

void TranslateForm(QWidget* form) {
    TranslateForm(QStringLiteral("Veltranova"), form, sharedLanguageManager().GetLanguage());
}

void BuildLanguageMenu(QMenu* menu, QList<QAction*>& items) {
    const LanguageManager& lm = sharedLanguageManager();
    const QString current = lm.GetLanguage();
    if (!items.isEmpty() && items.first()) {
        items.first()->setText(QStringLiteral("&") + current);
        items.first()->setData(current);
    }
    for (qint32 i = 1; i <= lm.GetLanguageCount(); ++i) {
        const QString name = lm.GetLanguageName(i);
        if (name == current)
            continue;
        auto* item = new QAction(QStringLiteral("&") + name, menu);
        item->setData(name);
        item->setCheckable(true);
        item->setChecked(false);
        if (menu)
            menu->addAction(item);
        items.append(item);
    }
}

void CheckLanguageMenu(const QList<QAction*>& items, const QString& language) {
    for (QAction* item : items) {
        if (!item)
            continue;
        item->setCheckable(true);
        item->setChecked(item->data().toString() == language);
    }
}

QString LanguageMenuTag(const QList<QAction*>& items, int index) {
    return (index >= 0 && index < items.size() && items.at(index)) ? items.at(index)->data().toString() : QString();
}

void LanguageMenuClick(QWidget* form, const QList<QAction*>& items, int index, QString& lingua) {
    if (index < 0 || index >= items.size())
        return;
    const QString tag = LanguageMenuTag(items, index);
    TranslateForm(QStringLiteral("Veltranova"), form, tag);
    lingua = tag;
    CheckLanguageMenu(items, tag);
}
