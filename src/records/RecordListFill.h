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

// Field `field` goes to the column keyed `key`, in the given form.
CellDef plainCell(const char* field, const char* key);
CellDef dateCell(const char* field, const char* key);
CellDef doneCell(const char* field, const char* key);

struct FillDef {
    QString idField;   // the record key is "ID:" followed by its value
    QString textField; // the row's own text
    bool textIsDate;
    std::vector<CellDef> cells; // in the order they are filled
};

// The text of a value in a cell of the given form. The value is not null.
QString cellText(const QVariant& value, CellForm form);

} // namespace records
