#include "records/CostoDaAttivita.h"

#include "frame/FunzioniVeltranova.h"
#include "frame/SharedForm.h"
#include "interfaces/data/DataError.h"
#include "interfaces/data/Records.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/language/LanguageManager.h"
#include "platform/ButtonPlus.h"
#include "platform/DatePicker.h"
#include "platform/Dialogs.h"
#include "records/AttivitaEditor.h"
#include "records/FieldTable.h"
#include "records/RecordEditor.h"
#include "records/RecordLists.h"
#include "records/RecordsHost.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QStyle>

#include <cmath>
#include <optional>

namespace {

// A km answer, read as the km boxes read it and rounded down; a blank answer is 0, nullopt when
// it is no number or does not fit 32 bits.
std::optional<qint32> kmFromAnswer(const QString& text) {
    const std::optional<double> v = records::readBox(text, records::Read::Whole);
    return v ? values::toInt32(std::floor(*v)) : std::nullopt;
}

void zeroWhenEmpty(QLineEdit* box) {
    if (box && box->text().isEmpty())
        box->setText(QStringLiteral("0"));
}

} // namespace

CostoDaAttivita::CostoDaAttivita(RecordsHost& host, AttivitaEditor& attivita, RecordLists& lists, QObject* parent)
    : QObject(parent), m_host(host), m_attivita(attivita), m_lists(lists) {
    ButtonPlus_Delete_CreaCosto = new ButtonPlus(QString());
    ButtonPlus_Delete_CreaCosto->setObjectName(QStringLiteral("ButtonPlus_Delete_CreaCosto"));
    ButtonPlus_Delete_CreaCosto->setCheckable(false);
    ButtonPlus_Delete_CreaCosto->setToolTip(QStringLiteral("Crea un costo basato sulla corrente attività"));
    ButtonPlus_Delete_CreaCosto->setPicture(attivita.panel()->style()->standardPixmap(QStyle::SP_FileDialogNewFolder));
    connect(ButtonPlus_Delete_CreaCosto, &ButtonPlus::clicked, this, [this] { CreateCostoFromAttivita(); });

    // Beside the two marking buttons, in the editor's last row.
    QWidget* after = m_attivita.ButtonPlus_Attivita_NonSvolta;
    QBoxLayout* row = nullptr;
    for (QLayout* l : after->parentWidget()->findChildren<QLayout*>())
        if (l->indexOf(after) >= 0)
            row = qobject_cast<QBoxLayout*>(l);
    if (row)
        row->insertWidget(row->indexOf(after) + 1, ButtonPlus_Delete_CreaCosto);
    else
        ButtonPlus_Delete_CreaCosto->setParent(m_attivita.panel());
}

void CostoDaAttivita::setCostBoxes(QLineEdit* importo, QLineEdit* km) {
    m_costoImporto = importo;
    m_costoKm = km;
}

void CostoDaAttivita::CreateCostoFromAttivita() {
    if (m_host.TargaCorrente().isEmpty()) {
        ShowPopUpMessage(GetText("156"), 10, 2);
        return;
    }
    if (m_host.ModoNuovaAttivita) {
        ShowPopUpMessage(GetText("157"), 10, 2);
        return;
    }
    const qint32 key = m_attivita.GetSelectedAttivitaID();
    if (key <= 0)
        return;

    // The proposals are what the editor shows now, not the stored activity.
    const QString dataProposta = values::dateToText(m_attivita.DTPicker_Programmata->value());
    const QString notaProposta = m_attivita.Text_Attivita_programmata[1]->text();
    const QString importoProposto = m_attivita.Text_Attivita_programmata[4]->text();
    const QString kmProposti = m_attivita.Text_Attivita_programmata[3]->text();

    AttivitaRec attivita;
    skipOnDataError([&] { attivita = m_host.Sdk().ReadAttivita(key); });
    QWidget* window = m_host.HostWindow();
    if (!m_attivita.confirm(158, attivita.TipoAttivita.Attivita, QString()))
        return;
    zeroWhenEmpty(m_costoImporto);
    zeroWhenEmpty(m_costoKm);

    const std::optional<QString> data = dialogs::inputBox(window, GetText("160"), GetText("161"), dataProposta);
    if (!data)
        return;
    const std::optional<values::Date> giorno = values::toDate(*data);
    if (!giorno) {
        ShowPopUpMessage(GetText("907") + *data + GetText("908"), 10, 2);
        return;
    }
    const std::optional<QString> descrizione = dialogs::inputBox(window, GetText("162"), GetText("163"), notaProposta);
    if (!descrizione)
        return;
    const std::optional<QString> tipo = dialogs::inputBox(window, GetText("164"), GetText("165"), GetText("166"));
    if (!tipo)
        return;
    const std::optional<QString> importo = dialogs::inputBox(window, GetText("167"), GetText("168"), importoProposto);
    if (!importo)
        return;
    const std::optional<QString> km = dialogs::inputBox(window, GetText("169"), GetText("170"), kmProposti);
    if (!km)
        return;

    // An answer that is no number is refused, naming its prompt and what was typed: no cost is made.
    const std::optional<values::Currency> importoLetto = ParseCurrency(*importo);
    const std::optional<qint32> kmLetti = kmFromAnswer(*km);
    if (!importoLetto || !kmLetti) {
        const bool importoErrato = !importoLetto;
        ShowPopUpMessage(records::conversionError(QStringLiteral("Main.CreateCostoFromAttivita"),
                                                  importoErrato ? GetText("168") : GetText("170"),
                                                  importoErrato ? *importo : *km)
                             .description(),
                         10, 2);
        return;
    }

    CostoRec costo;
    costo.IDCosto = 0;
    costo.Data = *giorno;
    costo.Descrizione = *descrizione;
    costo.TipoCosto = *tipo;
    costo.Importo = *importoLetto;
    costo.Km = *kmLetti;
    costo.Note = QString();
    const bool scritto = records::reportOnDataError([&] {
        costo.IDVeicolo = m_host.Sdk().GetIDVeicolo(m_host.TargaCorrente());
        m_host.Sdk().WriteCosto(costo);
    });
    if (!scritto)
        return;
    // The new cost shows at once, and its type among the cost types.
    skipOnDataError([this] {
        m_lists.BarRefreshCosti();
        m_lists.LoadCosti();
    });
}
