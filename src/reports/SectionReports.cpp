#include "reports/SectionReports.h"

using namespace report;

namespace sheet {

namespace {

struct ColumnPlan {
    const char* caption;
    const char* field;
    const char* format;
    // Share of the width: descriptions get more room than numbers.
    int weight;
    // The detail field's name where the code refers to it, else "Field" + the data field.
    const char* name = "";
};

// A section lists one vehicle: its group header prints once, unless the section groups its rows.
struct SectionPlan {
    const char* designer;
    const char* title;
    QList<ColumnPlan> columns;
    const char* totalOf = nullptr; // field summed in the group footer
    qreal footerHeight = 0;
    const char* group = "Veicolo_Group"; // name of the group header
    const char* groupField = "";         // "" : the header prints once
};

const char* const kDate = "dd-mmm-yyyy";
const char* const kDistance = "#,##0";
const char* const kAmount = "#,##0.00";

// Both deadline sections: activity, type, when it is due (a day or a distance), amount.
QList<ColumnPlan> deadlineColumns(const ColumnPlan& due) {
    return {{"Attività", "Attivita", "", 3, "FieldAttivita"},
            {"Tipo", "Tipo", "", 3, "FieldTipo"},
            due,
            {"Importo", "Importo", kAmount, 2, "FieldImporto"}};
}

const SectionPlan& planOf(Sezione s) {
    static const SectionPlan plans[] = {
        {.designer = "ActiveReport_Costi",
         .title = "Costi",
         .columns = {{"Descrizione", "Descrizione", "", 4},
                     {"Tipo", "TipoCosto", "", 3},
                     {"Data", "Data", kDate, 2},
                     {"Distanza", "Km", kDistance, 2},
                     {"Importo", "Importo", kAmount, 2}},
         .totalOf = "Importo",
         .footerHeight = kLine + 4},
        {.designer = "ActiveReport_SchedeCarburante",
         .title = "Schede carburante",
         .columns = {{"Carburante", "Carburante", "", 3},
                     {"Data", "DataRifornimento", kDate, 2},
                     {"Distanza", "Km", kDistance, 2},
                     {"Q.tà", "Quantita", kDistance, 2},
                     {"Unitario", "PrezzoUnitario", kAmount, 2},
                     {"Totale", "Totale", kAmount, 2}},
         .totalOf = "Totale",
         .footerHeight = kLine + 4},
        {.designer = "ActiveReport_Scadenze_Date",
         .title = "Scadenze a data",
         .columns = deadlineColumns({"Data scadenza", "DataScadenza", kDate, 3, "FieldDataScad"})},
        {.designer = "ActiveReport_Scadenze_Km",
         .title = "Scadenze a distanze",
         .columns = deadlineColumns({"Distanza scadenza", "KMScadenza", kDistance, 3, "FieldKmScad"})},
        {.designer = "ActiveReport_Km",
         .title = "Rilevazioni",
         .columns = {{"Data", "Data", kDate, 1}, {"Distanza", "KMRilevati", kDistance, 1}}},
        {.designer = "ActiveReport_PartiUsura",
         .title = "Schede parti usura",
         .columns = {{"Descrizione", "Descrizione", "", 4},
                     {"Data", "Data", kDate, 2},
                     {"Distanza inizio", "KMInizio", kDistance, 2},
                     {"Distanza fine", "KMFine", kDistance, 2}},
         // An empty band: a little room between the groups of active and retired parts.
         .footerHeight = 6,
         .group = "PartiUsura_Group",
         .groupField = "Attiva"},
    };
    return plans[int(s)];
}

// Room above the title, so that sections do not touch each other.
constexpr qreal kGap = 8;

// Done deadlines print in italics; a row with no answer keeps the style of the row before.
void italicWhenDone(Section& detail, const FormatContext& ctx) {
    const QVariant done = ctx.field(QStringLiteral("Controllata"));
    if (done.isNull())
        return;
    for (Control& c : detail.controls)
        c.italic = done.toBool();
}

} // namespace

QString sectionTitle(Sezione sezione) {
    return QString::fromUtf8(planOf(sezione).title);
}

std::shared_ptr<ReportDefinition> makeSection(Sezione sezione) {
    const SectionPlan& plan = planOf(sezione);
    auto r = std::make_shared<ReportDefinition>();
    r->name = QString::fromUtf8(plan.designer);
    r->titleControl = QStringLiteral("MainLabel");
    r->groupField = QString::fromUtf8(plan.groupField);

    Section& header = r->groupHeader;
    header.name = QString::fromUtf8(plan.group);
    header.height = kGap + 2 * kLine + 6;
    Control title = labelControl(QStringLiteral("MainLabel"), QString(), QRectF(0, kGap, kWidth, kLine), true);
    title.pointSize = 10;
    header.add(title);
    header.add(ruleControl(kGap + kLine + 1, kWidth));
    const QString caption = sectionTitle(sezione);
    header.onFormat = [caption](Section& s, const FormatContext&) {
        s.control(QStringLiteral("MainLabel"))->caption = caption;
    };

    r->detail.name = QStringLiteral("Detail");
    r->detail.height = kLine;
    int weights = 0;
    for (const ColumnPlan& col : plan.columns)
        weights += col.weight;
    qreal x = 0;
    QRectF last;
    for (const ColumnPlan& col : plan.columns) {
        const QRectF cell(x, 0, kWidth * col.weight / weights - 4, kLine);
        x += kWidth * col.weight / weights;
        const QString format = QString::fromUtf8(col.format);
        const Qt::Alignment align = (format.isEmpty() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        Control head =
            labelControl(QString(), QString::fromUtf8(col.caption), cell.translated(0, kGap + kLine + 4), true);
        head.alignment = align;
        header.add(head);
        const QString name =
            *col.name ? QString::fromUtf8(col.name) : QStringLiteral("Field") + QString::fromUtf8(col.field);
        r->detail.add(fieldControl(name, QString::fromUtf8(col.field), format, cell)).alignment = align;
        last = cell;
    }
    if (sezione == Sezione::ScadenzeDate || sezione == Sezione::ScadenzeKm)
        r->detail.onFormat = italicWhenDone;

    Section& footer = r->groupFooter;
    footer.name = QStringLiteral("GroupFooter");
    footer.height = plan.footerHeight;
    if (plan.totalOf) {
        footer.add(ruleControl(1, kWidth));
        footer.add(labelControl(QString(), QStringLiteral("Totale"), QRectF(0, 3, kWidth / 4, kLine), true));
        // The section lists one vehicle: its grand total is the vehicle's.
        Control total = fieldControl(QStringLiteral("FieldTotale"), QString::fromUtf8(plan.totalOf),
                                     QString::fromUtf8(kAmount), last.translated(0, 3));
        total.summary = Summary::ReportSum;
        total.bold = true;
        total.alignment = Qt::AlignRight | Qt::AlignVCenter;
        footer.add(total);
    }
    return r;
}

} // namespace sheet
