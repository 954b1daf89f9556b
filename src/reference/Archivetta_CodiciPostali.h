#pragma once

// The postal-code window: municipalities with their postal codes on the tab "Comuni"; a left
// click on a result row shows that postal code's localities ("Località") and street names
// ("Toponimi") from the result of the last search, without searching again. Enter in any box,
// also on those two tabs, runs the postal search with all seven boxes.

#include "interfaces/refdata/ReferenceRecords.h"
#include "reference/ArchivettaWindow.h"

class Archivetta_CodiciPostali : public ArchivettaTableWindow<ComuneRec> {
    Q_OBJECT
public:
    explicit Archivetta_CodiciPostali(QWidget* owner = nullptr);

    void InitColumnsLocalita();
    void InitColumnsToponimi();
    void populateLocalita(const QList<LocalitaRec>& records);
    void populateToponimi(const QList<ToponimoRec>& records);
    // The first record of the last result with that key; the empty record when none has it.
    ComuneRec FindComune(qint32 ID) const;
    // The right button opens the context menu; the left one, with a row selected, the sub-lists.
    void ReportControl_1_MouseButton(int button, int shift, int x, int y) override;

    TabStrip* SmartTab_CodiciPostali = nullptr;
    ReportGrid* ReportControl_Localita = nullptr;
    ReportGrid* ReportControl_Toponimi = nullptr;
    QLineEdit* Text_Citta = nullptr;
    QLineEdit* Text_provincia = nullptr;
    QLineEdit* Text_ProvinciaEstesa = nullptr;
    QLineEdit* Text_regione = nullptr;
    QLineEdit* Text_cap = nullptr;
    QLineEdit* Text_Localita_Localita = nullptr;
    QLineEdit* Text_Toponimo_Denominazione = nullptr;

    // The result of the last search.
    QList<ComuneRec> ComuniTrovati;

protected:
    void InitColumns() override;
    void SearchWith(const QStringList& filters, qint32 mode) override;

private:
    ReportGrid* addSubList(const QString& caption, QLineEdit* box, QLabel* label, const char* gridName);
};
