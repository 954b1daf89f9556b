#include "reports/SectionReports.h"

#include <optional>

using namespace report;

namespace sheet {

namespace {

using tables::columnOf;

struct ColumnPlan {
    const char* caption;
    tables::ColumnName shows; // its format follows from the column's stored form (formatOf)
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
    std::optional<tables::ColumnName> totalOf = std::nullopt; // field summed in the group footer
    qreal footerHeight = 0;
    const char* group = "Veicolo_Group";                         // name of the group header
    std::optional<tables::ColumnName> groupField = std::nullopt; // none: the header prints once
};

// Both deadline sections: activity, type, when it is due (a day or a distance), amount.
QList<ColumnPlan> deadlineColumns(const ColumnPlan& due) {
    return {
        {.caption = "Attività", .shows = columnOf<&TipoAttivitaRec::Attivita>(), .weight = 3, .name = "FieldAttivita"},
        {.caption = "Tipo", .shows = columnOf<&TipoAttivitaRec::Tipo>(), .weight = 3, .name = "FieldTipo"},
        due,
        {.caption = "Importo", .shows = columnOf<&AttivitaRec::Importo>(), .weight = 2, .name = "FieldImporto"}};
}

const SectionPlan& planOf(Sezione s) {
    static const SectionPlan plans[] = {
        {.designer = "ActiveReport_Costi",
         .title = "Costi",
         .columns = {{.caption = "Descrizione", .shows = columnOf<&CostoRec::Descrizione>(), .weight = 4},
                     {.caption = "Tipo", .shows = columnOf<&CostoRec::TipoCosto>(), .weight = 3},
                     {.caption = "Data", .shows = columnOf<&CostoRec::Data>(), .weight = 2},
                     {.caption = "Distanza", .shows = columnOf<&CostoRec::Km>(), .weight = 2},
                     {.caption = "Importo", .shows = columnOf<&CostoRec::Importo>(), .weight = 2}},
         .totalOf = columnOf<&CostoRec::Importo>(),
         .footerHeight = kLine + 4},
        {.designer = "ActiveReport_SchedeCarburante",
         .title = "Schede carburante",
         .columns = {{.caption = "Carburante", .shows = columnOf<&SchedaCarburanteRec::Carburante>(), .weight = 3},
                     {.caption = "Data", .shows = columnOf<&SchedaCarburanteRec::DataRifornimento>(), .weight = 2},
                     {.caption = "Distanza", .shows = columnOf<&SchedaCarburanteRec::Km>(), .weight = 2},
                     {.caption = "Q.tà", .shows = columnOf<&SchedaCarburanteRec::Quantita>(), .weight = 2},
                     {.caption = "Unitario", .shows = columnOf<&SchedaCarburanteRec::PrezzoUnitario>(), .weight = 2},
                     {.caption = "Totale", .shows = columnOf<&SchedaCarburanteRec::Totale>(), .weight = 2}},
         .totalOf = columnOf<&SchedaCarburanteRec::Totale>(),
         .footerHeight = kLine + 4},
        {.designer = "ActiveReport_Scadenze_Date",
         .title = "Scadenze a data",
         .columns = deadlineColumns({.caption = "Data scadenza",
                                     .shows = columnOf<&AttivitaRec::DataScadenza>(),
                                     .weight = 3,
                                     .name = "FieldDataScad"})},
        {.designer = "ActiveReport_Scadenze_Km",
         .title = "Scadenze a distanze",
         .columns = deadlineColumns({.caption = "Distanza scadenza",
                                     .shows = columnOf<&AttivitaRec::KMScadenza>(),
                                     .weight = 3,
                                     .name = "FieldKmScad"})},
        {.designer = "ActiveReport_Km",
         .title = "Rilevazioni",
         .columns = {{.caption = "Data", .shows = columnOf<&RilevamentoKMRec::Data>(), .weight = 1},
                     {.caption = "Distanza", .shows = columnOf<&RilevamentoKMRec::KMRilevati>(), .weight = 1}}},
        {.designer = "ActiveReport_PartiUsura",
         .title = "Schede parti usura",
         .columns = {{.caption = "Descrizione", .shows = columnOf<&ParteUsuraRec::Descrizione>(), .weight = 4},
                     {.caption = "Data", .shows = columnOf<&RilevamentoParteUsuraRec::Data>(), .weight = 2},
                     {.caption = "Distanza inizio",
                      .shows = columnOf<&RilevamentoParteUsuraRec::KMInizio>(),
                      .weight = 2},
                     {.caption = "Distanza fine", .shows = columnOf<&RilevamentoParteUsuraRec::KMFine>(), .weight = 2}},
         // An empty band: a little room between the groups of active and retired parts.
         .footerHeight = 6,
         .group = "PartiUsura_Group",
         .groupField = columnOf<&ParteUsuraRec::Attiva>()},
    };
    return plans[int(s)];
}

// Room above the title, so that sections do not touch each other.
constexpr qreal kGap = 8;

// Done deadlines print in italics; a row with no answer keeps the style of the row before.
void italicWhenDone(Section& detail, const FormatContext& ctx) {
    static const QString controllata = tables::columnOf<&AttivitaRec::Controllata>().name;
    const QVariant done = ctx.field(controllata);
    if (done.isNull())
        return;
    for (Control& c : detail.controls)
        c.italic = done.toBool();
}

} // namespace

QString formatOf(tables::Stored kind) {
    switch (kind) {
    case tables::Stored::Day:
        return QStringLiteral("dd-mmm-yyyy");
    case tables::Stored::Money:
        return QStringLiteral("#,##0.00");
    case tables::Stored::Int32:
    case tables::Stored::Single: // a fuel quantity prints without decimals
        return QStringLiteral("#,##0");
    default:
        return QString();
    }
}

QString sectionTitle(Sezione sezione) {
    return QString::fromUtf8(planOf(sezione).title);
}

std::shared_ptr<ReportDefinition> makeSection(Sezione sezione) {
    const SectionPlan& plan = planOf(sezione);
    auto r = std::make_shared<ReportDefinition>();
    r->name = QString::fromUtf8(plan.designer);
    r->titleControl = QStringLiteral("MainLabel");
    r->groupField = plan.groupField ? plan.groupField->name : QString();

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
        const QString format = formatOf(col.shows.kind);
        const Qt::Alignment align = (format.isEmpty() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        Control head =
            labelControl(QString(), QString::fromUtf8(col.caption), cell.translated(0, kGap + kLine + 4), true);
        head.alignment = align;
        header.add(head);
        const QString name = *col.name ? QString::fromUtf8(col.name) : QStringLiteral("Field") + col.shows.name;
        r->detail.add(fieldControl(name, col.shows.name, format, cell)).alignment = align;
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
        Control total = fieldControl(QStringLiteral("FieldTotale"), plan.totalOf->name, formatOf(plan.totalOf->kind),
                                     last.translated(0, 3));
        total.summary = Summary::ReportSum;
        total.bold = true;
        total.alignment = Qt::AlignRight | Qt::AlignVCenter;
        footer.add(total);
    }
    return r;
}

} // namespace sheet
