#include "records/RecordEditor.h"

#include "frame/FunzioniVeltranova.h"
#include "frame/SharedForm.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/language/LanguageManager.h"
#include "interfaces/values/Values.h"
#include "platform/ButtonPlus.h"
#include "platform/DatePicker.h"
#include "platform/Dialogs.h"
#include "records/RecordsHost.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>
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
    focusBox(firstBox());
}

bool RecordEditor::Save() {
    return isNew() ? insertRecord() : updateRecord();
}

void RecordEditor::Undo() {
    setNew(newAfterUndo());
    clearEditor();
    prepareUndo();
    focusAfterUndo();
}

void RecordEditor::focusAfterUndo() {
    focusBox(undoBox());
}

void RecordEditor::Delete() {
    deleteRecord();
}

bool RecordEditor::vehicleLoaded(int refusalId) const {
    return !m_host.TargaCorrente().isEmpty() || refuse(GetText(refusalId));
}

bool RecordEditor::vehicleStored(int unknownId) const {
    const QString targa = m_host.TargaCorrente();
    bool esiste = false;
    if (!::reportOnDataError([&] { esiste = m_host.Sdk().ExistsVeicolo(targa); }))
        return false;
    return esiste || refuse(GetText(unknownId) + targa + QStringLiteral("!"));
}

qint32 RecordEditor::currentVehicleId() const {
    return m_host.Sdk().GetIDVeicolo(m_host.TargaCorrente());
}

bool RecordEditor::mayStartNewRecord(int noVehicleId, int againId) {
    if (!vehicleLoaded(noVehicleId))
        return false;
    // Starting again drops what is typed: only on Yes.
    return !isNew() || confirm(againId, QString(), QString());
}

void RecordEditor::deleteSelected(const DeleteSteps& steps) {
    if (steps.noVehicleId != 0 && !vehicleLoaded(steps.noVehicleId))
        return;
    const qint32 key = steps.selected();
    if (key <= 0)
        return;
    QString subject;
    if (!::reportOnDataError([&] { subject = steps.subject(key); }))
        return;
    if (!confirm(steps.promptId, subject, steps.tail))
        return;
    if (!::reportOnDataError([&] { steps.remove(key); }))
        return;
    steps.after();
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

void RecordEditor::prepareCheck(QCheckBox* box) {
    connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
}

void RecordEditor::setPlainCaption(QLabel* label, const QString& caption) {
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
}

bool RecordEditor::refuse(const QString& text) {
    ShowPopUpMessage(text, 10, 2);
    return false;
}

bool RecordEditor::confirm(int promptId, const QString& subject, const QString& tail) const {
    return ask(GetText(promptId) + subject + tail, GetText(promptId + 1));
}

bool RecordEditor::ask(const QString& prompt, const QString& title) const {
    return dialogs::msgBox(m_host.HostWindow(), prompt, title, dialogs::Buttons::YesNo, dialogs::Icon::Question) ==
           dialogs::Answer::Yes;
}

void RecordEditor::offerReload(const QString& why) {
    if (ask(why + QStringLiteral(".\n\nCaricare il record come l'altro programma lo ha salvato? Le modifiche fatte "
                                 "qui e non salvate andranno perse."),
            QStringLiteral("Record modificato da un altro programma")))
        reloadRecord();
}

void RecordEditor::showEditor() {
    m_host.SelectTab(m_tab);
}

void RecordEditor::focusBox(QWidget* box) {
    showEditor();
    if (box)
        box->setFocus();
}

QLineEdit* RecordEditor::makeBox(const QString& name) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    prepareBox(box);
    return box;
}

DatePicker* RecordEditor::makePicker(const QString& name) {
    auto* picker = new DatePicker;
    picker->setObjectName(name);
    preparePicker(picker);
    return picker;
}

QCheckBox* RecordEditor::makeCheck(const QString& name, const QString& caption) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    prepareCheck(box);
    return box;
}

QLabel* RecordEditor::makeCaption(const QString& name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

ButtonPlus* RecordEditor::makeButton(const QString& name, const QString& caption) {
    auto* button = new ButtonPlus(caption);
    button->setObjectName(name);
    button->setCheckable(false);
    return button;
}

QWidget* RecordEditor::boxRow(QLineEdit* box) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("Row_") + box->objectName());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(box, 1);
    return row;
}

QWidget* RecordEditor::makePanel(const QString& name, QGridLayout* grid, QHBoxLayout* buttons, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    return panel;
}

QHBoxLayout* RecordEditor::makeButtons(const ButtonSet& set, const Buttons& into) {
    auto name = [&set](const char* role) {
        return QStringLiteral("ButtonPlus_%1_%2").arg(QLatin1String(role), set.kind);
    };
    into.New = makeButton(set.newName.isEmpty() ? name("New") : set.newName, set.newCaption);
    into.Save = makeButton(name("Save"), QStringLiteral("Salva"));
    into.Undo = makeButton(name("Undo"), set.undoCaption);
    into.Delete = makeButton(name("Delete"), QStringLiteral("Elimina"));
    if (set.undoCaption.isEmpty()) {
        into.Undo->setPicture(into.Undo->style()->standardPixmap(QStyle::SP_BrowserReload));
        into.Undo->setToolTip(QStringLiteral("Annulla"));
    }
    connect(into.New, &ButtonPlus::clicked, this, [this] { New(); });
    if (set.save)
        connect(into.Save, &ButtonPlus::clicked, this, set.save);
    else
        connect(into.Save, &ButtonPlus::clicked, this, [this] { Save(); });
    connect(into.Undo, &ButtonPlus::clicked, this, [this] { Undo(); });
    connect(into.Delete, &ButtonPlus::clicked, this, [this] { Delete(); });
    auto* row = new QHBoxLayout;
    for (ButtonPlus* button : {into.New, into.Save, into.Undo, into.Delete})
        row->addWidget(button);
    row->addStretch(1);
    return row;
}

namespace {

// Selects the whole text of its box when the box gets the focus.
class SelectOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched == parent())
            SelectAllText();
        return false;
    }
};

} // namespace

void RecordEditor::selectAllOnFocus(QLineEdit* box) {
    box->installEventFilter(new SelectOnFocus(box));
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
