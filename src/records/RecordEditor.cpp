#include "records/RecordEditor.h"

#include "frame/SharedForm.h"
#include "interfaces/LanguageManager.h"
#include "interfaces/Values.h"
#include "platform/ButtonPlus.h"
#include "platform/DatePicker.h"
#include "platform/Dialogs.h"
#include "records/RecordsHost.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVariant>

#include <limits>

RecordEditor::RecordEditor(RecordsHost& host, bool RecordsHost::*newFlag, int tab, QObject* parent)
    : QObject(parent), m_host(host), m_flag(newFlag), m_tab(tab) {}

bool RecordEditor::isNew() const {
    return m_host.*m_flag;
}

void RecordEditor::setNew(bool on) {
    m_host.*m_flag = on;
}

void RecordEditor::New() {
    if (!mayStartNew())
        return;
    clearEditor();
    prepareNew();
    setNew(true);
    focusFirstBox();
}

bool RecordEditor::Save() {
    return isNew() ? insertRecord() : updateRecord();
}

void RecordEditor::Undo() {
    setNew(newAfterUndo());
    clearEditor();
    focusAfterUndo();
}

void RecordEditor::Delete() {
    deleteRecord();
}

bool RecordEditor::RowClick(qint32 id) {
    if (isNew()) {
        ShowPopUpMessage(rowClickRefusal(), 10, 0);
        return false;
    }
    showRecord(id);
    return true;
}

void RecordEditor::setUnitCaptions(const QString& /*distance*/, const QString& /*capacity*/) {}

void RecordEditor::prepareBox(QLineEdit* box) {
    box->setMaxLength(std::numeric_limits<int>::max());
}

void RecordEditor::preparePicker(DatePicker* picker) {
    picker->setLocale(values::programLocale());
    if (QCalendarWidget* calendar = picker->calendarWidget())
        calendar->setLocale(values::programLocale());
}

QHBoxLayout* RecordEditor::buttonRow(std::initializer_list<ButtonDef> buttons) {
    auto* row = new QHBoxLayout;
    for (const ButtonDef& b : buttons) {
        b.button = new ButtonPlus(b.caption);
        b.button->setObjectName(QString::fromLatin1(b.name));
        row->addWidget(b.button);
        connect(b.button, &ButtonPlus::clicked, this, b.click);
    }
    row->addStretch(1);
    return row;
}

bool RecordEditor::refuse(const QString& text) {
    ShowPopUpMessage(text, 10, 2);
    return false;
}

bool RecordEditor::confirm(int promptId, const QString& subject, const QString& tail) const {
    return dialogs::msgBox(m_host.HostWindow(), GetText(promptId) + subject + tail, GetText(promptId + 1),
                           dialogs::Buttons::YesNo, dialogs::Icon::Question) == dialogs::Answer::Yes;
}

void RecordEditor::showEditor() {
    m_host.SelectTab(m_tab);
}

void RecordEditor::focusFirstBox() {
    showEditor();
    if (QWidget* box = firstBox())
        box->setFocus();
}

namespace {
const char* const kBoxIndex = "recordEditorBoxIndex";
}

void RecordEditor::watchFocus(QWidget* box, int index) {
    box->setProperty(kBoxIndex, index);
    box->installEventFilter(this);
}

bool RecordEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const QVariant index = watched->property(kBoxIndex);
        if (index.isValid())
            boxGotFocus(index.toInt());
    }
    return QObject::eventFilter(watched, event);
}

bool RecordEditor::event(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::event(event);
}
