#include "reference/ArchivettaWindows.h"

#include "reference/Archivetta_CodiciPostali.h"

#include "frame/SharedForm.h"

#include "reference/Archivetta_ReportsControl.h"
#include "reference/KX_Archivetta_COMWrapper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace W = KX_Archivetta_COMWrapper;
namespace RC = Archivetta_ReportsControl;
using Window = ArchivettaWindow;

namespace {

const Window::Kind kBanche{"Archivetta_Banche",
                           "Istituti bancari",
                           {{"Text_banca", "Banca", nullptr, 6},
                            {"Text_cab", "CAB", nullptr, 1},
                            {"Text_abi", "ABI", nullptr, 0},
                            {"Text_Localita", "Località", nullptr, 3},
                            {"Text_provincia", "Provincia", nullptr, 7},
                            {"Text_cap", "CAP", nullptr, 2}},
                           8,
                           "Banche: ",
                           "Banche - Nessuna",
                           "Banche"};

const ArchivettaTableWindow<BancaRec>::Calls kBancheCalls{
    [](const QStringList& f, qint32 mode) {
        return W::SearchBanche(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], Window::kMaxRows, Window::kFirstRow,
                               Window::kReserved, mode);
    },
    &RC::DefineColumnsBanche, &RC::FillGridBanche};

const Window::Kind kCodiciCatastali{"Archivetta_CodiciCatastali",
                                    "Codici catastali",
                                    {{"Text_Citta", "Comune", nullptr, 0},
                                     {"Text_provincia", "Provincia", nullptr, 1},
                                     {"Text_ProvinciaEstesa", "Provincia estesa", "Inserisci la provincia estesa", 2},
                                     {"Text_Territoriale", "Territoriale", nullptr, 3},
                                     {"Text_Urbano", "Urbano", nullptr, 4},
                                     {"Text_Localita", "Località", nullptr, 5}},
                                    6,
                                    "Codici catastali: ",
                                    "Codici catastali - Nessuno",
                                    "Codici catastali"};

const ArchivettaTableWindow<CodiceCatastaleRec>::Calls kCodiciCatastaliCalls{
    [](const QStringList& f, qint32 mode) {
        return W::SearchCodiciCatastali(f[0], f[1], f[2], f[3], f[4], f[5], Window::kMaxRows, Window::kFirstRow,
                                        Window::kReserved, mode);
    },
    &RC::DefineColumnsCodiciCatastali, &RC::FillGridCodiciCatastali};

const Window::Kind kPrefissiItaliani{"Archivetta_PrefissiItaliani",
                                     "Prefissi telefonici nazionali",
                                     {{"Text_distretto", "Distretto Telefonico", nullptr, 0},
                                      {"Text_provincia", "Provincia", "Inserire la provincia per esteso", 1},
                                      {"Text_prefisso", "Prefisso", nullptr, 2},
                                      {"Text_regione", "Regione", nullptr, 3}},
                                     4,
                                     "Prefissi nazionali: ",
                                     "Prefissi nazionali - Nessuno",
                                     "Prefissi Nazionali"};

const ArchivettaTableWindow<PrefissoItalianoRec>::Calls kPrefissiItalianiCalls{
    [](const QStringList& f, qint32 mode) {
        return W::SearchPrefissiItaliani(f[0], f[1], f[2], f[3], Window::kMaxRows, Window::kFirstRow, Window::kReserved,
                                         mode);
    },
    &RC::DefineColumnsPrefissiItaliani, &RC::FillGridPrefissiItaliani};

const Window::Kind kPrefissiInternazionali{
    "Archivetta_PrefissiInternazionali",
    "Prefissi telefonici internazionali",
    {{"Text_paese", "Paese", nullptr, 0}, {"Text_prefisso", "Prefisso", nullptr, 1}},
    2,
    "Prefissi internazionali: ",
    "Prefissi internazionali - Nessuno",
    "Prefissi Internazionali"};

const ArchivettaTableWindow<PrefissoInternazionaleRec>::Calls kPrefissiInternazionaliCalls{
    [](const QStringList& f, qint32 mode) {
        return W::SearchPrefissiInternazionali(f[0], f[1], Window::kMaxRows, Window::kFirstRow, Window::kReserved,
                                               mode);
    },
    &RC::DefineColumnsPrefissiInternazionali, &RC::FillGridPrefissiInternazionali};

const Window::Kind kCodiciPostali{"Archivetta_CodiciPostali",
                                  "Codici postali",
                                  {{"Text_Citta", "Città", nullptr, 0},
                                   {"Text_provincia", "Provincia", nullptr, 1},
                                   {"Text_ProvinciaEstesa", "Provincia estesa", "Inserire la provincia per esteso", 2},
                                   {"Text_regione", "Regione", nullptr, 3},
                                   {"Text_cap", "CAP", nullptr, 4},
                                   {"Text_Localita_Localita", "Localita", nullptr, 5, 1},
                                   {"Text_Toponimo_Denominazione", "Denominazione", nullptr, 6, 2}},
                                  7,
                                  "Codici postali: ",
                                  "Codici postali - Nessuno",
                                  "Codici Postali"};

const ArchivettaTableWindow<ComuneRec>::Calls kCodiciPostaliCalls{
    [](const QStringList& f, qint32 mode) {
        return W::SearchCodiciPostali(f[0], f[1], f[2], f[3], f[4], f[5], f[6], Window::kMaxRows, Window::kFirstRow,
                                      Window::kReserved, mode);
    },
    &RC::DefineColumnsCodiciPostali, &RC::FillGridCodiciPostali};

} // namespace

Archivetta_Banche::Archivetta_Banche(QWidget* owner) : ArchivettaTableWindow(kBanche, kBancheCalls, owner) {
    bindBoxes({&Text_banca, &Text_cab, &Text_abi, &Text_Localita, &Text_provincia, &Text_cap});
}

Archivetta_CodiciCatastali::Archivetta_CodiciCatastali(QWidget* owner)
    : ArchivettaTableWindow(kCodiciCatastali, kCodiciCatastaliCalls, owner) {
    bindBoxes({&Text_Citta, &Text_provincia, &Text_ProvinciaEstesa, &Text_Territoriale, &Text_Urbano, &Text_Localita});
}

Archivetta_PrefissiItaliani::Archivetta_PrefissiItaliani(QWidget* owner)
    : ArchivettaTableWindow(kPrefissiItaliani, kPrefissiItalianiCalls, owner) {
    bindBoxes({&Text_distretto, &Text_provincia, &Text_prefisso, &Text_regione});
}

Archivetta_PrefissiInternazionali::Archivetta_PrefissiInternazionali(QWidget* owner)
    : ArchivettaTableWindow(kPrefissiInternazionali, kPrefissiInternazionaliCalls, owner) {
    bindBoxes({&Text_paese, &Text_prefisso});
}

Archivetta_CodiciPostali::Archivetta_CodiciPostali(QWidget* owner)
    : ArchivettaTableWindow(kCodiciPostali, kCodiciPostaliCalls, owner) {
    bindBoxes({&Text_Citta, &Text_provincia, &Text_ProvinciaEstesa, &Text_regione, &Text_cap, &Text_Localita_Localita,
               &Text_Toponimo_Denominazione});

    QWidget* tab0 = SmartTab1->page(0);
    SmartTab_CodiciPostali = new TabStrip(tab0);
    SmartTab_CodiciPostali->setObjectName(QStringLiteral("SmartTab_CodiciPostali"));
    SmartTab_CodiciPostali->setWindowTitle(QStringLiteral("Comuni"));
    // The filters, the AND/OR pair and the result grid move onto the first inner tab.
    SmartTab_CodiciPostali->addTab(QStringLiteral("Comuni"), QString(), resultPage());
    tab0->layout()->addWidget(SmartTab_CodiciPostali);
    ReportControl_Localita =
        addSubList(QStringLiteral("Località"), Text_Localita_Localita, Label14[5], "ReportControl_Localita");
    ReportControl_Toponimi =
        addSubList(QStringLiteral("Toponimi"), Text_Toponimo_Denominazione, Label14[6], "ReportControl_Toponimi");
}

ReportGrid* Archivetta_CodiciPostali::addSubList(const QString& caption, QLineEdit* box, QLabel* label,
                                                 const char* gridName) {
    QWidget* page = SmartTab_CodiciPostali->page(SmartTab_CodiciPostali->addTab(caption));
    auto* column = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(box);
    column->addLayout(row);
    auto* grid = new ReportGrid(page);
    grid->setObjectName(QString::fromLatin1(gridName));
    column->addWidget(grid, 1);
    return grid;
}

void Archivetta_CodiciPostali::InitColumns() {
    ArchivettaTableWindow::InitColumns();
    InitColumnsLocalita();
    InitColumnsToponimi();
}

void Archivetta_CodiciPostali::InitColumnsLocalita() {
    RC::DefineColumnsLocalita(*ReportControl_Localita, QString());
}

void Archivetta_CodiciPostali::InitColumnsToponimi() {
    RC::DefineColumnsToponimi(*ReportControl_Toponimi, QString());
}

void Archivetta_CodiciPostali::SearchWith(const QStringList& filters, qint32 mode) {
    ComuniTrovati = m_calls.search(filters, mode);
    populate(ComuniTrovati);
    // The sub-lists belonged to the last result; their captions stay until the next click.
    for (ReportGrid* grid : {ReportControl_Localita, ReportControl_Toponimi}) {
        grid->removeAllRecords();
        grid->populate();
    }
}

void Archivetta_CodiciPostali::populateLocalita(const QList<LocalitaRec>& records) {
    showResult(*SmartTab_CodiciPostali, 1, *ReportControl_Localita, records.size(), QStringLiteral("Località: "),
               QStringLiteral("Località - Nessuna"), QStringLiteral("Codici Postali Località"),
               QStringLiteral("populateLocalita"), [&] { RC::FillGridLocalita(*ReportControl_Localita, records); });
}

void Archivetta_CodiciPostali::populateToponimi(const QList<ToponimoRec>& records) {
    showResult(*SmartTab_CodiciPostali, 2, *ReportControl_Toponimi, records.size(), QStringLiteral("Toponimi: "),
               QStringLiteral("Toponimi - Nessuno"), QStringLiteral("Codici Postali Toponimi"),
               QStringLiteral("populateToponimi"), [&] { RC::FillGridToponimi(*ReportControl_Toponimi, records); });
}

ComuneRec Archivetta_CodiciPostali::FindComune(qint32 ID) const {
    for (const ComuneRec& c : ComuniTrovati)
        if (c.ID == ID)
            return c;
    return ComuneRec{};
}

void Archivetta_CodiciPostali::ReportControl_1_MouseButton(int button, int shift, int x, int y) {
    ArchivettaWindow::ReportControl_1_MouseButton(button, shift, x, y);
    if (button != ReportGrid::LeftButton || !RC::HasGridSelection(*ReportControl_1))
        return;
    const WaitCursor wait;
    // A record's lists are never missing here: an empty one stands for none.
    const ComuneRec comune = FindComune(RC::GetSelectedRecordID(*ReportControl_1));
    populateLocalita(comune.Localita);
    populateToponimi(comune.Toponimi);
}
