#include "records/BarreTipi.h"

#include "frame/ReportsControl.h"
#include "frame/SharedForm.h"
#include "interfaces/data/DataError.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/language/LanguageManager.h"
#include "interfaces/settings/SettingsStore.h"
#include "platform/ExplorerBar.h"
#include "records/RecordsHost.h"

#include <QHash>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSet>

namespace {

constexpr int kBarWidth = 220;

void storeSectionState(const ExplorerBarSection* section) {
    if (section)
        sharedSettingsStore().SetIntValue(section->key(), qint16(section->state()));
}

void setBoxText(QLineEdit* box, const QString& text) {
    if (box)
        box->setText(text);
}

} // namespace

BarreTipi::BarreTipi(RecordsHost& host, QWidget* barsParent, QObject* parent) : QObject(parent), m_host(host) {
    vbalExplorerBarCtl_Attivita = makeBar("vbalExplorerBarCtl_Attivita",
                                          QStringLiteral("Seleziona l'attività fra quelli già esistenti"), barsParent);
    vbalExplorerBarCtl_Costi =
        makeBar("vbalExplorerBarCtl_Costi",
                QStringLiteral("Seleziona il costo fra quelli già esistenti per il veicolo selezionato"), barsParent);
    connect(vbalExplorerBarCtl_Attivita, &ExplorerBar::itemClick, this,
            &BarreTipi::vbalExplorerBarCtl_Attivita_ItemClick);
    connect(vbalExplorerBarCtl_Costi, &ExplorerBar::itemClick, this, &BarreTipi::vbalExplorerBarCtl_Costi_ItemClick);
    connect(vbalExplorerBarCtl_Attivita, &ExplorerBar::barStateChange, this,
            &BarreTipi::vbalExplorerBarCtl_Attivita_BarStateChange);
    connect(vbalExplorerBarCtl_Costi, &ExplorerBar::barStateChange, this,
            &BarreTipi::vbalExplorerBarCtl_Costi_BarStateChange);
}

ExplorerBar* BarreTipi::makeBar(const char* name, const QString& tooltip, QWidget* parent) {
    auto* bar = new ExplorerBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setBackgroundColours(QColor(128, 128, 255), Qt::white);
    bar->setToolTip(tooltip);
    bar->setFixedWidth(kBarWidth);
    return bar;
}

void BarreTipi::setAttivitaBoxes(QLineEdit* attivita, QLineEdit* tipo) {
    m_attivita = attivita;
    m_tipo = tipo;
}

void BarreTipi::setCostiBoxes(QLineEdit* descrizione, QLineEdit* tipoCosto) {
    m_descrizioneCosto = descrizione;
    m_tipoCosto = tipoCosto;
}

template <typename Fill> void BarreTipi::build(ExplorerBar& bar, Fill&& fill) {
    bar.setRedraw(false);
    const auto paint = qScopeGuard([&bar] { bar.setRedraw(true); });
    bar.clearSections();
    skipOnDataError([&] { fill(bar); });
}

ExplorerBarSection* BarreTipi::addSection(ExplorerBar& bar, const QString& key, const QString& title) {
    ExplorerBarSection* s = bar.addSection(key, title);
    s->setSpecial(true);
    s->setTooltip(QString());
    s->setState(ExplorerBarSection::Closed);
    return s;
}

QList<TipoAttivitaRec> BarreTipi::DistinctTipiAttivita(const QList<TipoAttivitaRec>& catalogo) {
    QList<TipoAttivitaRec> gruppi;
    QSet<QString> visti;
    for (const TipoAttivitaRec& voce : catalogo)
        if (!visti.contains(voce.Tipo)) {
            visti.insert(voce.Tipo);
            gruppi.append(voce);
        }
    return gruppi;
}

void BarreTipi::BarInitAttivita() {
    build(*vbalExplorerBarCtl_Attivita, [this](ExplorerBar& bar) {
        const QList<TipoAttivitaRec> catalogo = m_host.Sdk().GetTipiAttivita();
        // The entries of each group in catalogue order, gathered in one pass: a catalogue of
        // thousands of entries would otherwise be walked once per group.
        QHash<QString, QList<const TipoAttivitaRec*>> perGruppo;
        for (const TipoAttivitaRec& voce : catalogo)
            perGruppo[voce.Tipo].append(&voce);
        for (const TipoAttivitaRec& gruppo : DistinctTipiAttivita(catalogo)) {
            ExplorerBarSection* s = addSection(bar, gruppo.Tipo, GetText("322") + gruppo.Tipo);
            for (const TipoAttivitaRec* voce : perGruppo.value(gruppo.Tipo))
                s->addEntry(MakeID(voce->ID), voce->Attivita);
        }
    });
}

void BarreTipi::BarInitCosti() {
    build(*vbalExplorerBarCtl_Costi, [this](ExplorerBar& bar) {
        const QString targa = m_host.TargaCorrente();
        VeltranovaSDK& sdk = m_host.Sdk();
        for (const QString& tipo : sdk.GetTipiCosto(targa)) {
            ExplorerBarSection* s = addSection(bar, tipo, GetText("321") + tipo);
            for (const QString& descrizione : sdk.GetDescrizioniCosto(targa, tipo))
                s->addEntry(QString(), descrizione);
        }
    });
}

void BarreTipi::vbalExplorerBarCtl_Attivita_ItemClick(ExplorerBarEntry* entry) {
    if (!entry)
        return;
    if (m_host.TargaCorrente().isEmpty()) {
        ShowPopUpMessage(GetText("503"), 10, 2);
        return;
    }
    setBoxText(m_attivita, entry->text());
    // The group is the one of the clicked entry, that is its section: an activity name listed
    // under two groups must not always give the first of them.
    setBoxText(m_tipo, entry->section()->key());
}

void BarreTipi::vbalExplorerBarCtl_Costi_ItemClick(ExplorerBarEntry* entry) {
    if (!entry)
        return;
    const QString descrizione = entry->text();
    setBoxText(m_descrizioneCosto, descrizione);
    VeltranovaSDK& sdk = m_host.Sdk();
    qint32 idVeicolo = 0;
    skipOnDataError([&] { idVeicolo = sdk.GetIDVeicolo(m_host.TargaCorrente()); });
    const QString sql = QStringLiteral("SELECT TOP 1 TipoCosto FROM [Costi] WHERE IDVeicolo = ") +
                        QString::number(idVeicolo) + QStringLiteral(" and Descrizione = '") +
                        sdk.database().QuoteSql(descrizione) + QStringLiteral("'");
    skipOnDataError([&] {
        const Recordset rs = sdk.OpenRecordset(sql);
        if (rs.RecordCount() <= 0)
            return;
        const QVariant tipo = rs.at(0, QStringLiteral("TipoCosto"));
        if (!tipo.isNull())
            setBoxText(m_tipoCosto, tipo.toString());
    });
}

void BarreTipi::vbalExplorerBarCtl_Attivita_BarStateChange(ExplorerBarSection* section) {
    storeSectionState(section);
}

void BarreTipi::vbalExplorerBarCtl_Costi_BarStateChange(ExplorerBarSection* section) {
    storeSectionState(section);
}
