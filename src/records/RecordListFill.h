#pragma once

// How each record list turns a recordset row into a list row: the id field of the record key,
// the field of the row's own text and the further fields with the column key each goes to. The
// fields are described columns (tables::columnOf), so a cell's form follows from the column's
// stored form. Field names and column keys differ in places (field KMScadenza -> column
// "KmScadenza", found because column keys are looked up ignoring case; field Quantita ->
// "Quantità").

#include "interfaces/data/RecordTables.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace records {

enum class CellForm {
    Plain, // the value's own text (values::displayText): amounts and numbers with a decimal comma
           // and no grouping, dates in the locale's short form, texts as they are
    Date,  // "dd/mm/yyyy"
    Done,  // message 529 when true, 532 otherwise
};

// The form a list shows a described column in: a day as "dd/mm/yyyy", a flag as done or not done,
// any other plain.
CellForm formOf(tables::Stored kind);

struct CellDef {
    QString field;
    QString key;
    CellForm form;
    tables::Stored kind; // of the field, which a plain cell's text follows
};

struct FillDef {
    QString idField;   // the record key is "ID:" followed by its value
    QString textField; // the row's own text
    bool textIsDate;
    std::vector<CellDef> cells; // in the order they are filled
};

// The text of a value of a column stored as `kind` in a cell of the given form. The value is not
// null.
QString cellText(const QVariant& value, CellForm form, tables::Stored kind);

} // namespace records
