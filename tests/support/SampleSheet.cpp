/*
 * Builds a fixed vehicle report from generated data, so that a test can work out each expected
 * value from the row index, the field and the row count. makeSheet lays out the main definition
 * around a single vehicle record and has makeSection build one definition per section, all of them
 * returned together in the Sheet. makeSection takes its columns, formats, total and grouping from
 * the static table behind planOf, and fills the rows through valueOf. Some captions stay empty
 * until callbacks set them, so the definitions are complete only once a report run has called
 * those.
 */
#include "SampleSheet.h"

#include <QDate>
#include <QImage>

using namespace report;

namespace sample {

namespace {

// The kind decides both the value valueOf makes and the alignment, since every column that is not
// Text is set to the right. Flag occurs in no column plan; makeSection uses it for the hidden
// field alone.
enum class Kind { Text, Date, Distance, Amount, Flag };

struct ColumnPlan {
    const char* caption;
    const char* field;
    Kind kind;
    const char* format;
};

// A plan without a total needs nullptr in totalOf, because makeSection tests the pointer. hidden
// is tested by its first character instead, so it must always point to a string.
struct SectionPlan {
    const char* title;
    QList<ColumnPlan> columns;
    const char* totalOf; // field summed in the group footer, or nullptr
    const char* groupField;
    const char* hidden; // a field the rows carry but no column shows
};

const SectionPlan& planOf(SheetSection s) {
    // The entries are indexed by SheetSection and must stay in the order of that enum. The table
    // is built on the first call and lives until the program ends, so the returned reference stays
    // valid. SectionCount itself is not a valid index.
    static const SectionPlan plans[SectionCount] = {
        {"Costi",
         {{"Descrizione", "Descrizione", Kind::Text, ""},
          {"Tipo", "TipoCosto", Kind::Text, ""},
          {"Data", "Data", Kind::Date, "dd-mmm-yyyy"},
          {"Distanza", "Km", Kind::Distance, "#,##0"},
          {"Importo", "Importo", Kind::Amount, "#,##0.00"}},
         "Importo",
         "",
         ""},
        {"Schede carburante",
         {{"Carburante", "Carburante", Kind::Text, ""},
          {"Data", "DataRifornimento", Kind::Date, "dd-mmm-yyyy"},
          {"Distanza", "Km", Kind::Distance, "#,##0"},
          {"Q.tà", "Quantita", Kind::Amount, "#,##0"},
          {"Unitario", "PrezzoUnitario", Kind::Amount, "#,##0.00"},
          {"Totale", "Totale", Kind::Amount, "#,##0.00"}},
         "Totale",
         "",
         ""},
        {"Scadenze a data",
         {{"Attività", "Attivita", Kind::Text, ""},
          {"Tipo", "Tipo", Kind::Text, ""},
          {"Data scadenza", "DataScadenza", Kind::Date, "dd-mmm-yyyy"},
          {"Importo", "Importo", Kind::Amount, "#,##0.00"}},
         nullptr,
         "",
         "Controllata"},
        {"Scadenze a distanze",
         {{"Attività", "Attivita", Kind::Text, ""},
          {"Tipo", "Tipo", Kind::Text, ""},
          {"Distanza scadenza", "KMScadenza", Kind::Distance, "#,##0"},
          {"Importo", "Importo", Kind::Amount, "#,##0.00"}},
         nullptr,
         "",
         "Controllata"},
        {"Rilevazioni",
         {{"Data", "Data", Kind::Date, "dd-mmm-yyyy"}, {"Distanza", "KMRilevati", Kind::Distance, "#,##0"}},
         nullptr,
         "",
         ""},
        {"Schede parti usura",
         {{"Descrizione", "Descrizione", Kind::Text, ""},
          {"Data", "Data", Kind::Date, "dd-mmm-yyyy"},
          {"Distanza inizio", "KMInizio", Kind::Distance, "#,##0"},
          {"Distanza fine", "KMFine", Kind::Distance, "#,##0"}},
         nullptr,
         "Attiva",
         "Attiva"},
    };
    return plans[s];
}

constexpr qreal kWidth = 523;
constexpr qreal kLine = 14;

Control label(const QString& name, const QString& caption, QRectF rect, bool bold = false) {
    return labelControl(name, caption, rect, bold);
}

Control field(const QString& field, const QString& format, QRectF rect) {
    // The control's name comes from the data field, so Km gives FieldKm. A group total therefore
    // has the same name as its detail column, but sits in another section.
    return fieldControl(QStringLiteral("Field") + field, field, format, rect);
}

Control rule(qreal y, qreal width = kWidth) {
    return ruleControl(y, width);
}

// i counts from 0, and rows matters only for Attiva. Row 2 (i = 1) of Importo gives 200.5, of Km
// 2000, and of Data 2 January 2024.
QVariant valueOf(Kind kind, const QString& name, int i, int rows) {
    switch (kind) {
    case Kind::Text:
        return QStringLiteral("%1 %2").arg(name).arg(i + 1);
    case Kind::Date:
        return QDate(2024, 1, 1).addDays(i);
    case Kind::Distance:
        return qlonglong(1000) * (i + 1);
    case Kind::Amount:
        return 100.25 * (i + 1);
    case Kind::Flag:
        // Rounding up gives the true half the extra row: 5 rows make 3 true and 2 false. True rows
        // come first, so each value forms one unbroken run, which suits grouping on this field.
        // Any other flag cycles through true, false and null.
        return name == QLatin1String("Attiva") ? QVariant(i < (rows + 1) / 2)
                                               : (i % 3 == 2 ? QVariant() : QVariant(i % 3 == 0));
    }
    return QVariant();
}

std::shared_ptr<ReportDefinition> makeSection(SheetSection s, int rows) {
    const SectionPlan& plan = planOf(s);
    auto r = std::make_shared<ReportDefinition>();
    r->name = QString::fromUtf8(plan.title);
    r->titleControl = QStringLiteral("MainLabel");
    r->groupField = QString::fromUtf8(plan.groupField);
    // The columns share the width equally: five get 104.6 each, two get 261.5. A plan needs at
    // least one column, or this divides by zero.
    const qreal width = kWidth / plan.columns.size();

    // Three lines of 14: the title at 0, the rule at 15 and the column captions at 28, ending at
    // the height of 42.
    r->groupHeader.height = 3 * kLine;
    r->groupHeader.add(label(QStringLiteral("MainLabel"), QString(), QRectF(0, 0, kWidth, kLine), true));
    r->groupHeader.add(rule(kLine + 1));
    const QString title = QString::fromUtf8(plan.title);
    // The title is captured by value because the callback runs after makeSection has returned. It
    // finds the label by name, so the name given above must match.
    r->groupHeader.onFormat = [title](report::Section& sec, const FormatContext&) {
        sec.control("MainLabel")->caption = title;
    };
    r->detail.height = kLine;

    QStringList fields;
    for (int c = 0; c < plan.columns.size(); ++c) {
        const ColumnPlan& col = plan.columns[c];
        // Taking 2 off the width leaves a gap between neighbouring columns. Captions reuse this
        // rectangle moved down two lines, which keeps them above their values.
        const QRectF cell(c * width, 0, width - 2, kLine);
        r->groupHeader.add(label(QString(), QString::fromUtf8(col.caption), cell.translated(0, 2 * kLine), true));
        Control f = field(QString::fromUtf8(col.field), QString::fromUtf8(col.format), cell);
        if (col.kind != Kind::Text)
            f.alignment = Qt::AlignRight | Qt::AlignVCenter;
        r->detail.add(f);
        // The field names are gathered in column order, with the hidden one last. The loop that
        // fills the cells must follow the same order.
        fields << f.dataField;
    }
    if (*plan.hidden)
        fields << QString::fromUtf8(plan.hidden);

    if (plan.totalOf) {
        r->groupFooter.height = kLine;
        r->groupFooter.add(label(QString(), QStringLiteral("Totale"), QRectF(0, 0, width, kLine), true));
        // The total stands under the last column, which is right because both plans with a total
        // sum their last one. With five columns it starts at 418.4, as the fifth does. Three cost
        // rows add up to 100.25 + 200.5 + 300.75 = 601.5.
        Control total = field(QString::fromUtf8(plan.totalOf), QStringLiteral("#,##0.00"),
                              QRectF(kWidth - width, 0, width - 2, kLine));
        total.summary = Summary::GroupSum;
        total.alignment = Qt::AlignRight | Qt::AlignVCenter;
        r->groupFooter.add(total);
    }
    if (QString::fromUtf8(plan.hidden) == QLatin1String("Controllata")) {
        // Done deadlines in italics; a row with no answer keeps the previous row's style.
        r->detail.onFormat = [](report::Section& sec, const FormatContext& ctx) {
            const QVariant done = ctx.field(QStringLiteral("Controllata"));
            // The italic flag stays on the controls from row to row, so returning here leaves it
            // as it was. In the generated data a null follows a false, so row 3 is upright like
            // row 2, and row 4 is italic again.
            if (done.isNull())
                return;
            for (Control& c : sec.controls)
                c.italic = done.toBool();
        };
    }

    // One flat list, row after row. Each row must add exactly one value per name in fields, or all
    // later values shift into the wrong columns. With no rows the recordset still has its field
    // names.
    QList<QVariant> cells;
    for (int i = 0; i < rows; ++i) {
        for (const ColumnPlan& col : plan.columns)
            cells << valueOf(col.kind, QString::fromUtf8(col.field), i, rows);
        if (*plan.hidden)
            cells << valueOf(Kind::Flag, QString::fromUtf8(plan.hidden), i, rows);
    }
    r->data = Recordset(fields, cells);
    return r;
}

} // namespace

Rows threePages() {
    // The counts follow the enum: 30 costs, 20 fuel rows and so on to 40 wear parts. These 109
    // rows take 1526 units at 14 each, before headers and footers, so a change to kLine or to a
    // count can move the page breaks.
    return Rows{{30, 20, 5, 4, 10, 40}};
}

QString sectionTitle(SheetSection s) {
    return QString::fromUtf8(planOf(s).title);
}

Sheet makeSheet(const Rows& rows) {
    Sheet sheet;
    auto r = std::make_shared<ReportDefinition>();
    sheet.report = r;
    r->name = QStringLiteral("SchedaVeicolo");
    r->documentKind = DocumentKind::Fields;
    r->titleControl = QStringLiteral("Label_Main");
    r->logoControl = QStringLiteral("Image_Brand");
    r->footerControl = QStringLiteral("Label_Info");
    // One record, its values in the order of the names. The title and the detail's fields both
    // read from it.
    r->data = Recordset({QStringLiteral("Marca"), QStringLiteral("Modello"), QStringLiteral("Targa"),
                         QStringLiteral("Data_Costruzione"), QStringLiteral("Cilindrata")},
                        {QStringLiteral("Fiat"), QStringLiteral("Panda"), QStringLiteral("AB123CD"), QDate(2019, 3, 5),
                         qlonglong(1242)});

    report::Section& d = r->detail;
    d.add(label(QStringLiteral("Label_Main"), QString(), QRectF(0, 0, 400, 2 * kLine), true));
    Control logo;
    logo.kind = ControlKind::Image;
    logo.name = QStringLiteral("Image_Brand");
    logo.rect = QRectF(kWidth - 32, 0, 32, 32);
    logo.picture = QImage(16, 16, QImage::Format_RGB32);
    logo.picture.fill(Qt::darkBlue);
    d.add(logo);
    d.add(label(QString(), QStringLiteral("Dati identificativi"), QRectF(0, 40, 200, kLine), true)).heading = true;
    d.add(rule(55));
    d.add(label(QString(), QStringLiteral("Marca"), QRectF(0, 58, 60, kLine)));
    d.add(field(QStringLiteral("Marca"), QString(), QRectF(62, 58, 100, kLine)));
    d.add(label(QString(), QStringLiteral("Modello"), QRectF(170, 58, 60, kLine)));
    d.add(field(QStringLiteral("Modello"), QString(), QRectF(232, 58, 100, kLine)));
    d.add(label(QString(), QStringLiteral("Targa"), QRectF(0, 74, 60, kLine)));
    d.add(field(QStringLiteral("Targa"), QString(), QRectF(62, 74, 100, kLine)));
    d.add(label(QString(), QStringLiteral("Statistiche"), QRectF(0, 94, 200, kLine), true)).heading = true;
    d.add(rule(109));
    d.add(label(QString(), QStringLiteral("Costruz."), QRectF(0, 112, 60, kLine)));
    d.add(field(QStringLiteral("Data_Costruzione"), QStringLiteral("dd-mmm-yyyy"), QRectF(62, 112, 100, kLine)));
    d.add(label(QString(), QStringLiteral("Cilindrata"), QRectF(170, 112, 60, kLine)));
    d.add(field(QStringLiteral("Cilindrata"), QStringLiteral("#,##0"), QRectF(232, 112, 100, kLine)));
    // The slots start just below the last caption row, which ends at 126. Each is 20 high with 4
    // between them, so they begin at 132, 156 and so on to 252, and the detail's height comes to
    // 276.
    qreal y = 132;
    for (int s = 0; s < SectionCount; ++s) {
        Control sub;
        sub.kind = ControlKind::SubReport;
        sub.name = QStringLiteral("SubReport%1").arg(s);
        sub.rect = QRectF(0, y, kWidth, 20);
        y += 24;
        d.add(sub);
        sheet.sections[s] = makeSection(SheetSection(s), rows.counts[s]);
    }
    d.height = y;
    // The sections get their rows when the vehicle's detail is laid out, as the sheet does.
    auto sections = sheet.sections;
    d.onFormat = [sections](report::Section& sec, const FormatContext&) {
        for (int s = 0; s < SectionCount; ++s)
            sec.control(QStringLiteral("SubReport%1").arg(s))->subReport = sections[s];
    };
    // The definition arrives as an argument. Capturing r instead would make the report own itself
    // through its callback, and it would never be freed. The caption becomes "Fiat Panda -
    // AB123CD" with a fixed second line, which is why the label is two lines high.
    r->onReportStart = [](ReportDefinition& rep) {
        const Recordset& v = rep.data;
        rep.detail.control(QStringLiteral("Label_Main"))->caption =
            v.at(0, QStringLiteral("Marca")).toString() + QStringLiteral(" ") +
            v.at(0, QStringLiteral("Modello")).toString() + QStringLiteral(" - ") +
            v.at(0, QStringLiteral("Targa")).toString() + QStringLiteral("\r\n12.345 km");
    };

    report::Section& f = r->pageFooter;
    f.height = 20;
    f.add(rule(2));
    f.add(label(QStringLiteral("Label_Info"), QString(), QRectF(0, 4, 380, kLine)));
    Control number;
    number.kind = ControlKind::PageNumber;
    number.rect = QRectF(440, 4, 30, kLine);
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    f.add(number);
    f.add(label(QString(), QStringLiteral(" di "), QRectF(470, 4, 20, kLine)));
    // The copy takes over the alignment and changes only kind and place. The three controls touch
    // at 470 and 490, so they read as one text such as "1 di 3".
    Control count = number;
    count.kind = ControlKind::PageCount;
    count.rect = QRectF(490, 4, 30, kLine);
    f.add(count);
    f.onFormat = [](report::Section& sec, const FormatContext&) {
        sec.control(QStringLiteral("Label_Info"))->caption =
            QStringLiteral("Stampato il 19/dic/2026 con Veltranova (www.veltranova.it)");
    };
    return sheet;
}

} // namespace sample
