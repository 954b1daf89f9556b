#pragma once

// How each record list turns a recordset row into a list row: the id field of the record key,
// the field of the row's own text and the further fields with the column key each goes to.
// Field names and column keys differ in places (field KMScadenza -> column "KmScadenza", found
// because column keys are looked up ignoring case; field Quantita -> "Quantità").

#include <QString>
#include <QVariant>

#include <vector>

namespace records {

enum class CellForm {
    Plain, // by the locale's rules (numbers, dates in the short form, texts as they are)
    Date,  // "dd/mm/yyyy"
    Done,  // message 529 when true, 532 otherwise
};

struct CellDef {
    QString field;
    QString key;
    CellForm form;
};

struct FillDef {
    QString idField;
    QString textField;
    bool textIsDate;
    std::vector<CellDef> cells;
};

const FillDef& fillAttivitaProgrammate();
const FillDef& fillSchedeCarburante();
const FillDef& fillRilevamentiKM();
const FillDef& fillPartiUsuraRilevamenti();
const FillDef& fillScadenzeData();
const FillDef& fillScadenzeKM();
const FillDef& fillCosti();

// The text of a value in a cell of the given form. The value is not null.
QString cellText(const QVariant& value, CellForm form);

} // namespace records
