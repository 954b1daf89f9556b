#pragma once

// A banded report: a definition of sections holding controls, filled from the rows of a recordset
// and laid out once, all of its pages, into a PageModel that the preview, the printer and the
// exporters share.
//
// A report has a page header, a detail and a page footer, and optionally a group header and a
// group footer around the detail. The group is keyed on a field (a new header, and the footer of
// the group before it, whenever the field changes from one row to the next) or, with no field,
// prints once around all the rows. A sub-report control places another report inside a section:
// it grows with its rows, and what follows it in the section moves down.

#include "interfaces/data/Recordset.h"
#include "reportengine/PageModel.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

namespace report {

class ReportDefinition;

enum class ControlKind {
    Label,      // a caption
    Field,      // a data field of the current row, or its sum when it has a summary
    Line,       // a horizontal rule across the control's width, at its top
    Image,      // a picture scaled into the control
    SubReport,  // another report, laid out in place
    PageNumber, // the number of the page it is printed on
    PageCount,  // the number of pages of the whole report
};

// Sums over the rows of the current group, or over every row of the report.
enum class Summary { None, GroupSum, ReportSum };

struct Control {
    ControlKind kind = ControlKind::Label;
    QString name;
    // Position and size in points from the section's top-left corner.
    QRectF rect;
    bool visible = true;

    QString caption;      // Label
    QString dataField;    // Field
    QString outputFormat; // Field: "dd-mmm-yyyy", "dd/mmm/yyyy", "#,##0", "#,##0.00", "#,###"
    Summary summary = Summary::None;

    QString fontFamily = QStringLiteral("DejaVu Sans");
    qreal pointSize = 9.0;
    bool bold = false;
    bool italic = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // A label that heads a block of caption/field pairs (see DocumentKind::Fields).
    bool heading = false;

    QImage picture;                              // Image
    std::shared_ptr<ReportDefinition> subReport; // SubReport (none: it prints nothing)
};

// What a format event sees: the current row (none in the page bands, or in the bands of a report
// without rows) and the page the section is laid out on.
struct FormatContext {
    const Recordset* rows = nullptr;
    qint32 row = -1;
    int page = 1;
    bool hasRow() const { return rows && row >= 0; }
    // The current row's field; null when there is no row or no such field.
    QVariant field(const QString& name) const;
};

struct Section;
// Raised each time a section is laid out, before its controls are placed: it may change captions,
// fonts, visibility, and what a sub-report shows. What it changes stays for the next time.
using FormatEvent = std::function<void(Section&, const FormatContext&)>;

struct Section {
    QString name;
    qreal height = 0;
    bool visible = true;
    QList<Control> controls;
    FormatEvent onFormat;

    Control& add(Control control);
    // The control of that name; nullptr when none.
    Control* control(const QString& name);
};

// The controls every layout is made of.
Control labelControl(const QString& name, const QString& caption, const QRectF& rect, bool bold = false);
Control fieldControl(const QString& name, const QString& dataField, const QString& format, const QRectF& rect);
Control ruleControl(qreal y, qreal width);

// How a report appears in the logical document.
enum class DocumentKind {
    // Each group becomes a Table: a column per detail field (captioned by the group or page
    // header label above it), a row per detail row, the group footer's texts as totals.
    Table,
    // The detail's fields become FieldBlocks: each heading label starts a block, fields on the
    // same line make a row, each captioned by the label at its left.
    Fields,
};

class ReportDefinition {
public:
    QString name;
    Section pageHeader;
    Section groupHeader;
    Section detail;
    Section groupFooter;
    Section pageFooter;
    // Empty: the group header prints once before the rows, the footer once after them.
    QString groupField;
    Recordset data;
    DocumentKind documentKind = DocumentKind::Table;
    // Controls whose texts give the document's title (or a table's title), logo and footer.
    QString titleControl;
    QString logoControl;
    QString footerControl;
    // Run once before anything is laid out.
    std::function<void(ReportDefinition&)> onReportStart;
};

// Lays out every page of the report into a copy of `frame` (its page size and margins; its pages
// and document are replaced). Page bands come from the outermost report only.
PageModel runReport(ReportDefinition& report, const PageModel& frame = PageModel());

// A value in an output format; no format gives a date's short form and a number's plain form.
QString formatValue(const QVariant& value, const QString& format);

} // namespace report
