// Marking the selected activity done or not done, the next occurrence of a periodic activity
// prepared in the editor, and the toggle between all activities and those not yet done.

#include "records/AttivitaEditor.h"

#include "frame/FunzioniVeltranova.h"
#include "frame/SharedForm.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/language/LanguageManager.h"
#include "interfaces/services/Clock.h"
#include "platform/ButtonPlus.h"
#include "records/RecordLists.h"
#include "records/RecordsHost.h"

#include <limits>

QDate AttivitaEditor::addMonths(const QDate& from, qint32 months) {
    // QDate clamps a day the target month lacks to that month's last day.
    return from.addMonths(months);
}

qint32 AttivitaEditor::keyToMark(const QString& tail, const QString& title) {
    if (host().TargaCorrente().isEmpty())
        return refuse(GetText("193"));
    if (isNew())
        return refuse(GetText("194"));
    const qint32 key = GetSelectedAttivitaID();
    if (key == 0)
        return 0;
    // A failed read leaves the name empty in the question.
    AttivitaRec a;
    skipOnDataError([&] { a = host().Sdk().ReadAttivita(key); });
    return ask(GetText("195") + a.TipoAttivita.Attivita + tail, title) ? key : 0;
}

void AttivitaEditor::SetAttivitaSvolta() {
    const qint32 key = keyToMark(GetText("196"), GetText("197"));
    if (key == 0)
        return;
    bool periodica = false;
    skipOnDataError([&] { periodica = host().Sdk().ReadAttivita(key).Periodica; });
    // A mark that did not reach the database is said, and no next occurrence is offered for it.
    const bool marked = records::reportOnDataError([&] { host().Sdk().MarkAttivitaSvolta(key); });
    if (marked && periodica) {
        AttivitaRec a;
        skipOnDataError([&] { a = host().Sdk().ReadAttivita(key); });
        if (ask(GetText("198") + QString::number(a.OgniKm) + GetText("199") + QString::number(a.OgniMesi) +
                    GetText("200"),
                GetText("201")))
            prepareNextOccurrence(a);
    }
    refreshLists();
}

void AttivitaEditor::prepareNextOccurrence(const AttivitaRec& a) {
    // Into the editor as it stands, not cleared first: the boxes left alone keep what it showed.
    records::setCheckValue(Check_programmata[0], 1);
    Text_Attivita_programmata[0]->setText(a.TipoAttivita.Attivita);
    const QDate due = addMonths(appclock::today(), a.OgniMesi);
    if (values::inDateRange(values::fromQDate(due)))
        DTPicker_Programmata->setValue(values::fromQDate(due));
    const qint64 km = qint64(a.KMScadenza) + a.OgniKm;
    if (km >= std::numeric_limits<qint32>::min() && km <= std::numeric_limits<qint32>::max())
        Text_Attivita_programmata[3]->setText(QString::number(km));
    Text_Attivita_programmata[4]->setText(values::currencyToText(a.Importo));
    Text_Attivita_programmata[1]->setText(a.Note);
    if (a.OgniMesi > 0)
        records::setCheckValue(Check_programmata[1], 1);
    if (a.OgniKm > 0)
        records::setCheckValue(Check_programmata[2], 1);
    Text_Attivita_programmata[7]->setText(QString::number(a.OgniKm));
    Text_Attivita_programmata[8]->setText(QString::number(a.OgniMesi));
    ShowPopUpMessage(GetText("202"), 10, 0);
    setNew(true);
}

void AttivitaEditor::SetAttivitaNonSvolta() {
    const qint32 key = keyToMark(GetText("527"), GetText("528"));
    if (key == 0)
        return;
    records::reportOnDataError([&] { host().Sdk().MarkAttivitaNonSvolta(key); });
    refreshLists();
}

void AttivitaEditor::ButtonPlus_AttivitaSvolte_Click() {
    ButtonPlus_AttivitaSvolte->setPressed(!ButtonPlus_AttivitaSvolte->isPressed());
    showAttivitaSvolteCaption();
    refreshLists();
}

void AttivitaEditor::showAttivitaSvolteCaption() {
    // The caption names the view a further click gives: every activity, or those not done.
    ButtonPlus_AttivitaSvolte->setCaption(ButtonPlus_AttivitaSvolte->isPressed() ? GetText("1002") : GetText("1001"));
}

void AttivitaEditor::retranslate() {
    showAttivitaSvolteCaption();
}

bool AttivitaEditor::attivitaSvoltePremuto() const {
    return ButtonPlus_AttivitaSvolte->isPressed();
}
