// The "Report" and "Export" menus: preview, printing and export of the vehicle sheet, and the
// print options they carry as check marks.

#include "mainwindow/Main.h"

#include "reports/Form_FiltroData.h"

#include "reports/ReportOptions.h"
#include "reports/ReportsFlow.h"

#include <QAction>

namespace {

// Inverts the entry's check mark; the new mark is the option's new value.
bool toggle(QAction* entry) {
    entry->setChecked(!entry->isChecked());
    return entry->isChecked();
}

} // namespace

void Main::connectReportMenus() {
    const auto onClick = [this](QAction* entry, void (Main::*click)()) {
        connect(entry, &QAction::triggered, this, [this, click] { (this->*click)(); });
    };
    // A checkable entry has flipped its mark before it says it was triggered: the mark goes back
    // so that the handler, which flips it itself, works the same when it is called directly.
    const auto onToggle = [this](QAction* entry, void (Main::*click)()) {
        connect(entry, &QAction::triggered, this, [this, entry, click](bool checked) {
            entry->setChecked(!checked);
            (this->*click)();
        });
    };
    onClick(menu_report_stampa_corrente, &Main::menu_report_stampa_corrente_Click);
    onClick(menu_report_stampa_tutti, &Main::menu_report_stampa_tutti_Click);
    onToggle(menu_report_stampa_opzioni_filtraData, &Main::menu_report_stampa_opzioni_filtraData_Click);
    onToggle(menu_report_stampa_opzioni_costi, &Main::menu_report_stampa_opzioni_costi_Click);
    onToggle(menu_report_stampa_schedeCarburante, &Main::menu_report_stampa_schedeCarburante_Click);
    onToggle(menu_report_stampa_opzioni_Scadenze, &Main::menu_report_stampa_opzioni_Scadenze_Click);
    onToggle(menu_report_stampa_opzioni_rilevazioni, &Main::menu_report_stampa_opzioni_rilevazioni_Click);
    onToggle(menu_report_stampa_opzioni_partiUsura, &Main::menu_report_stampa_opzioni_partiUsura_Click);
    onClick(menu_export_Excel, &Main::menu_export_Excel_Click);
    onClick(menu_export_HTML, &Main::menu_export_HTML_Click);
    onClick(menu_export_PDF, &Main::menu_export_PDF_Click);
    onClick(menu_export_TIFF, &Main::menu_export_TIFF_Click);
    onClick(menu_export_Word, &Main::menu_export_Word_Click);
    onToggle(menu_export_tutti, &Main::menu_export_tutti_Click);
}

void Main::menu_report_stampa_corrente_Click() {
    printOptions().TuttiVeicoli = false;
    m_reports->PrintVeicoli(TargaCorrente(), false);
}

void Main::menu_report_stampa_tutti_Click() {
    printOptions().TuttiVeicoli = true;
    m_reports->PrintVeicoli(QString(), printOptions().TuttiVeicoli);
}

void Main::menu_report_stampa_opzioni_filtraData_Click() {
    FiltroDataReport().Attivo = toggle(menu_report_stampa_opzioni_filtraData);
    if (FiltroDataReport().Attivo && hooks.FiltroData)
        hooks.FiltroData();
}

void Main::set_FiltroData(values::Date DataInizio, values::Date DataFine) {
    ::set_FiltroData(DataInizio, DataFine);
}

void Main::menu_report_stampa_opzioni_costi_Click() {
    printOptions().Costi = toggle(menu_report_stampa_opzioni_costi);
}

void Main::menu_report_stampa_schedeCarburante_Click() {
    printOptions().SchedeCarburante = toggle(menu_report_stampa_schedeCarburante);
}

void Main::menu_report_stampa_opzioni_Scadenze_Click() {
    // One entry for both deadline sections.
    printOptions().ScadenzeDate = printOptions().ScadenzeKm = toggle(menu_report_stampa_opzioni_Scadenze);
}

void Main::menu_report_stampa_opzioni_rilevazioni_Click() {
    printOptions().Rilevamenti = toggle(menu_report_stampa_opzioni_rilevazioni);
}

void Main::menu_report_stampa_opzioni_partiUsura_Click() {
    printOptions().PartiUsura = toggle(menu_report_stampa_opzioni_partiUsura);
}

void Main::menu_export_Excel_Click() {
    m_reports->ExportVeicoli(sheet::kExportExcel, TargaCorrente(), EsportaTutti);
}

void Main::menu_export_HTML_Click() {
    m_reports->ExportVeicoli(sheet::kExportHtml, TargaCorrente(), EsportaTutti);
}

void Main::menu_export_PDF_Click() {
    m_reports->ExportVeicoli(sheet::kExportPdf, TargaCorrente(), EsportaTutti);
}

void Main::menu_export_TIFF_Click() {
    m_reports->ExportVeicoli(sheet::kExportTiff, TargaCorrente(), EsportaTutti);
}

void Main::menu_export_Word_Click() {
    m_reports->ExportVeicoli(sheet::kExportWord, TargaCorrente(), EsportaTutti);
}

void Main::menu_export_tutti_Click() {
    EsportaTutti = toggle(menu_export_tutti);
}
