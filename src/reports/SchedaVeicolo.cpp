#include "reports/SchedaVeicolo.h"

#include "frame/ReportsControl.h"
#include "interfaces/data/DataError.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/services/AppConfig.h"
#include "interfaces/services/Clock.h"
#include "interfaces/values/Values.h"
#include "reports/ReportOptions.h"
#include "reports/SectionReports.h"

#include <QFileInfo>
#include <QPainter>

using namespace report;
using sheet::kLine;
using sheet::kWidth;
using sheet::Sezione;

namespace {

// A caption and the vehicle's column beside it, printed in the column's format (formatOf), or
// as the date's default text when `unformatted`.
struct Pair {
    const char* caption;
    tables::ColumnName shows;
    bool unformatted = false;
};

struct BlockPlan {
    const char* heading;
    QList<QList<Pair>> rows;
};

using tables::columnOf;

const QList<BlockPlan>& blocks() {
    using V = VeicoloRec;
    static const QList<BlockPlan> plans = {
        {"Dati identificativi",
         {{{"Classe", columnOf<&V::Classe>()}, {"Marca", columnOf<&V::Marca>()}, {"Modello", columnOf<&V::Modello>()}},
          {{"Targa", columnOf<&V::Targa>()}, {"Matricola", columnOf<&V::Matricola>()}},
          {{"Descr.", columnOf<&V::Descrizione_modello>()}}}},
        {"Dati tecnici",
         {{{"Pot. kW", columnOf<&V::PotenzaKW>()}, {"Pot. fiscale", columnOf<&V::PotenzaFiscale>()}},
          {{"Alimentaz.", columnOf<&V::Alimentazione>()}, {"Cilindrata", columnOf<&V::Cilindrata>()}},
          {{"Descr.", columnOf<&V::Descrizione_motore>()}}}},
        {"Statistiche",
         {{{"Costruz.", columnOf<&V::Data_Costruzione>()},
           {.caption = "Immatr.", .shows = columnOf<&V::Data_Immatricolazione>(), .unformatted = true},
           {.caption = "Possesso", .shows = columnOf<&V::Data_Possesso>(), .unformatted = true}},
          {{"Acquisto", columnOf<&V::Data_Acquisto>()},
           {"Immatr.", columnOf<&V::Località_Immatricolazione>()},
           {"Acquisto", columnOf<&V::Località_Acquisto>()}}}},
        {"Dati proprietà",
         {{{"Attuale", columnOf<&V::Attuale_Proprietario>()}},
          {{"Info", columnOf<&V::Informazioni_attuale_proprietario>()}},
          {{"Ultimo", columnOf<&V::Ultimo_Proprietario>()}},
          {{"Info", columnOf<&V::Informazioni_ultimo_proprietario>()}}}},
    };
    return plans;
}

// The sub-report controls in printed order, with the section each shows and whether the print
// options want it.
struct SubPlan {
    const char* control;
    Sezione sezione;
    bool PrintOptions::*option;
};

const SubPlan kSubs[] = {
    {"SubReportCosti", Sezione::Costi, &PrintOptions::Costi},
    {"SubReportSchedeCarburante", Sezione::SchedeCarburante, &PrintOptions::SchedeCarburante},
    {"SubReportAttivitaDate", Sezione::ScadenzeDate, &PrintOptions::ScadenzeDate},
    {"SubReportAttivitaKm", Sezione::ScadenzeKm, &PrintOptions::ScadenzeKm},
    {"SubReportKm", Sezione::Km, &PrintOptions::Rilevamenti},
    {"SubReportPartiUsura", Sezione::PartiUsura, &PrintOptions::PartiUsura},
};

// The fixed select, join and order texts of the sections filled by SQL, and the dated column the
// date filter limits.
struct SqlPlan {
    const char* select;
    const char* dateColumn;
    const char* order;
};

SqlPlan sqlOf(Sezione s) {
    switch (s) {
    case Sezione::Costi:
        return {"SELECT [Costi].[IDCosto], [Veicoli].[Targa], [Costi].[Descrizione], [Costi].[TipoCosto], "
                "[Costi].[Importo], [Costi].[Data], [Costi].[Km], [Costi].[Note], [Veicoli].[Marca], "
                "[Veicoli].[Modello] FROM Veicoli INNER JOIN Costi ON [Veicoli].[IDVeicolo]=[Costi].[IDVeicolo]",
                "Data", " ORDER BY [Costi].[IDCosto] DESC , [Costi].[Data] DESC , [Veicoli].[Targa];"};
    case Sezione::SchedeCarburante:
        return {"SELECT [SchedeCarburante].[IDRifornimento], [Veicoli].[Targa], [SchedeCarburante].[Carburante], "
                "[SchedeCarburante].[DataRifornimento], [SchedeCarburante].[Quantita], "
                "[SchedeCarburante].[PrezzoUnitario], [SchedeCarburante].[Totale], [SchedeCarburante].[Km] FROM "
                "Veicoli INNER JOIN SchedeCarburante ON [Veicoli].[IDVeicolo]=[SchedeCarburante].[IDVeicolo]",
                "DataRifornimento", " ORDER BY [Veicoli].[Targa], [SchedeCarburante].[DataRifornimento] DESC;"};
    default:
        return {"SELECT RilevamentiKM.IDRilevamento, Veicoli.Targa, RilevamentiKM.Data, RilevamentiKM.KMRilevati, "
                "Veicoli.Marca, Veicoli.Modello FROM Veicoli INNER JOIN RilevamentiKM ON Veicoli.IDVeicolo = "
                "RilevamentiKM.IDVeicolo",
                "Data", " ORDER BY Veicoli.Targa, RilevamentiKM.Data DESC;"};
    }
}

// " AND <column> >= <first day> AND <column> <= <last day>" while the filter is on: both days
// are included.
QString dateFilterSql(const QString& column) {
    const FiltroDataRec& f = FiltroDataReport();
    if (!f.Attivo)
        return QString();
    const SDKDatabase& db = sharedSDKDatabase();
    return QStringLiteral(" AND ") + column + QStringLiteral(" >= ") +
           db.FormatDataSql(f.DataInizio, db.GetTipoSql(), SDKDatabase::kFormatoGiorno) + QStringLiteral(" AND ") +
           column + QStringLiteral(" <= ") + db.FormatDataSql(f.DataFine, db.GetTipoSql(), SDKDatabase::kFormatoGiorno);
}

// The rows with the empty date (30/12/1899, a day never entered) as no date: the sheet prints
// nothing for it rather than that day.
Recordset withoutEmptyDates(const Recordset& rows) {
    QList<QVariant> cells;
    cells.reserve(qsizetype(rows.RecordCount()) * rows.FieldCount());
    bool changed = false;
    for (const Recordset::Row& row : rows)
        for (int c = 0; c < rows.FieldCount(); ++c) {
            const QVariant v = row.value(c);
            const bool empty = v.typeId() == QMetaType::QDate && v.toDate() == values::baseDate();
            changed = changed || empty;
            cells.append(empty ? QVariant() : v);
        }
    return changed ? Recordset(rows.fieldNames(), std::move(cells)) : rows;
}

Recordset sectionData(VeltranovaSDK& sdk, Sezione s, QString targa) {
    switch (s) {
    case Sezione::ScadenzeDate:
        return sdk.OpenScadenzeData(false, FiltroDataReport(), targa);
    case Sezione::ScadenzeKm:
        return sdk.OpenScadenzeKM(false, FiltroDataReport(), targa);
    case Sezione::PartiUsura: {
        QList<ParteUsuraRec> parti;
        bool conRilevamenti = false;
        return sdk.OpenPartiUsuraRilevamenti(targa, parti, QString(), conRilevamenti);
    }
    default:
        break;
    }
    const SqlPlan plan = sqlOf(s);
    const QString sql = QString::fromUtf8(plan.select) + QStringLiteral(" WHERE Targa = '") +
                        sharedSDKDatabase().QuoteSql(targa) + QStringLiteral("'") +
                        dateFilterSql(QString::fromUtf8(plan.dateColumn)) + QString::fromUtf8(plan.order);
    return SDKDatabase::openReportRecordset(sdk.GetConnectionStringReport(0), sql);
}

void addBlocks(Section& d, qreal y) {
    constexpr qreal captionWidth = 62, pairWidth = kWidth / 3;
    for (const BlockPlan& block : blocks()) {
        d.add(labelControl(QString(), QString::fromUtf8(block.heading), QRectF(0, y, 200, kLine), true)).heading = true;
        d.add(ruleControl(y + kLine + 1, kWidth));
        y += kLine + 4;
        for (const QList<Pair>& row : block.rows) {
            for (int i = 0; i < row.size(); ++i) {
                const Pair& p = row[i];
                const qreal x = i * pairWidth;
                const qreal width = row.size() == 1 ? kWidth - captionWidth : pairWidth - captionWidth - 4;
                d.add(labelControl(QString(), QString::fromUtf8(p.caption), QRectF(x, y, captionWidth - 2, kLine)));
                const QString& column = p.shows.name;
                d.add(fieldControl(QStringLiteral("Field") + column, column,
                                   p.unformatted ? QString() : sheet::formatOf(p.shows.kind),
                                   QRectF(x + captionWidth, y, width, kLine)));
            }
            y += kLine + 2;
        }
        y += 6;
    }
    // One under the other, in printed order; each grows with its rows.
    for (const SubPlan& sub : kSubs) {
        Control c;
        c.kind = ControlKind::SubReport;
        c.name = QString::fromUtf8(sub.control);
        c.rect = QRectF(0, y, kWidth, 1);
        d.add(c);
        y += 1;
    }
    d.height = y + 4;
}

void addPageFooter(Section& f) {
    f.name = QStringLiteral("PageFooter");
    f.height = kLine + 6;
    f.add(ruleControl(2, kWidth));
    f.add(labelControl(QStringLiteral("Label_Info"), QString(), QRectF(0, 5, 400, kLine)));
    Control number;
    number.kind = ControlKind::PageNumber;
    number.rect = QRectF(kWidth - 80, 5, 30, kLine);
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    f.add(number);
    f.add(labelControl(QString(), QStringLiteral(" di "), QRectF(kWidth - 50, 5, 20, kLine)));
    Control count = number;
    count.kind = ControlKind::PageCount;
    count.rect = QRectF(kWidth - 30, 5, 30, kLine);
    count.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    f.add(count);
    f.onFormat = [](Section& s, const FormatContext&) {
        s.control(QStringLiteral("Label_Info"))->caption =
            QStringLiteral("Stampato il ") + values::formatDate(appclock::today(), QStringLiteral("dd/mmm/yyyy")) +
            QStringLiteral(" con Veltranova (") + appconfig::withoutScheme(appconfig::web().home) + QStringLiteral(")");
    };
}

// Title, logo and which sections print; each step that fails is skipped.
void reportStart(VeltranovaSDK& sdk, ReportDefinition& rep) {
    const Recordset& row = rep.data;
    QString targa, marca;
    skipOnDataError([&] {
        targa = row.at(0, QStringLiteral("Targa")).toString();
        marca = row.at(0, QStringLiteral("Marca")).toString();
    });
    Control* title = rep.detail.control(QStringLiteral("Label_Main"));
    skipOnDataError([&] {
        const qint32 km = sdk.GetUltimoRilevamentoKM(targa).KMRilevati;
        const QString unita = sdk.ReadVeicolo(targa).UnitaDistanza;
        title->caption = marca + QStringLiteral(" ") + row.at(0, QStringLiteral("Modello")).toString() +
                         QStringLiteral(" - ") + targa + QStringLiteral("\r\n") +
                         values::formatNumber(km, QStringLiteral("#,###")) + QStringLiteral(" ") + unita;
    });
    const QString logo = LogoPath(marca);
    QImage picture;
    if (!logo.isEmpty() && QFileInfo(logo).isFile() && picture.load(logo))
        rep.detail.control(QStringLiteral("Image_Brand"))->picture = picture;
    for (const SubPlan& sub : kSubs)
        rep.detail.control(QString::fromUtf8(sub.control))->visible = printOptions().*sub.option;
}

// Fresh section reports with their rows, each time the vehicle's detail is laid out. A section
// whose rows cannot be read prints its title and captions only.
void detailFormat(VeltranovaSDK& sdk, Section& d, const FormatContext& ctx) {
    const QString targa = ctx.field(QStringLiteral("Targa")).toString();
    for (const SubPlan& sub : kSubs) {
        std::shared_ptr<ReportDefinition> section = sheet::makeSection(sub.sezione);
        skipOnDataError([&] { section->data = withoutEmptyDates(sectionData(sdk, sub.sezione, targa)); });
        d.control(QString::fromUtf8(sub.control))->subReport = section;
    }
}

} // namespace

QImage SchedaVeicolo::builtInLogo() {
    // A small 16-colour picture: a car's outline on a light ground.
    QImage image(32, 24, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 16; ++i)
        colours << qRgb((i & 1) * 128 + (i & 8) * 15, (i & 2) * 64 + (i & 8) * 15, (i & 4) * 32 + (i & 8) * 15);
    image.setColorTable(colours);
    image.fill(15);
    auto fill = [&](int x0, int y0, int x1, int y1, uint colour) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                image.setPixel(x, y, colour);
    };
    fill(3, 11, 28, 16, 4);  // body
    fill(9, 6, 22, 10, 4);   // roof
    fill(11, 7, 15, 10, 11); // windows
    fill(17, 7, 20, 10, 11);
    fill(6, 16, 10, 20, 0); // wheels
    fill(21, 16, 25, 20, 0);
    return image;
}

ReportDefinition SchedaVeicolo::define(VeltranovaSDK& sdk, Recordset data) {
    ReportDefinition r;
    r.name = QStringLiteral("SchedaVeicolo");
    r.documentKind = DocumentKind::Fields;
    r.titleControl = QStringLiteral("Label_Main");
    r.logoControl = QStringLiteral("Image_Brand");
    r.footerControl = QStringLiteral("Label_Info");
    r.data = std::move(data);
    r.pageHeader.name = QStringLiteral("PageHeader");

    Section& d = r.detail;
    d.name = QStringLiteral("Detail");
    Control title = labelControl(QStringLiteral("Label_Main"), QString(), QRectF(0, 0, 400, 2 * kLine + 6), true);
    title.pointSize = 12;
    d.add(title);
    Control logo;
    logo.kind = ControlKind::Image;
    logo.name = QStringLiteral("Image_Brand");
    logo.rect = QRectF(kWidth - 64, 0, 64, 48);
    logo.picture = builtInLogo();
    d.add(logo);
    addBlocks(d, 56);
    d.onFormat = [&sdk](Section& s, const FormatContext& ctx) { detailFormat(sdk, s, ctx); };
    r.onReportStart = [&sdk](ReportDefinition& rep) { reportStart(sdk, rep); };
    addPageFooter(r.pageFooter);
    return r;
}

PageModel SchedaVeicolo::run(const QString& targa) {
    VeltranovaSDK sdk;
    const QString sql = QStringLiteral("select * from Veicoli where Targa = '") + sharedSDKDatabase().QuoteSql(targa) +
                        QStringLiteral("'");
    ReportDefinition sheet =
        define(sdk, withoutEmptyDates(SDKDatabase::openReportRecordset(sdk.GetConnectionStringReport(0), sql)));
    return runReport(sheet);
}
