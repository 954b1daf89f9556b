#pragma once

// The field table of a record editor: one row per field, {box, record field, conversion on
// insert, conversion on update, form on load, cleared text}. Clearing the editor, filling it
// from a record and building a record from it all walk the same rows, in their order.

#include "frame/FunzioniVeltranova.h"
#include "interfaces/DataError.h"
#include "interfaces/Values.h"
#include "platform/DatePicker.h"
#include "records/RecordEditor.h"

#include <QCheckBox>
#include <QLineEdit>

#include <cmath>
#include <limits>
#include <variant>
#include <vector>

namespace records {

// The kind of control a field sits in; `index` picks it in the editor's array of that kind.
enum class Control { Text, Check, Date };

// How a box's text becomes the field's value.
enum class Read {
    Text,         // the text unchanged, not trimmed
    Currency,     // ParseCurrency: every "." becomes ","; a text that does not convert gives 0
    LocaleNumber, // the whole text by the locale's rules, rounded half to even; else a conversion error
    LocaleSingle, // the whole text by the locale's rules as a Single; else a conversion error
    PointNumber,  // the leading number with a point as decimal separator, rounded half to even; none gives 0
    Checked,      // true when the check box's value is 1 (not 0, not 2 grayed)
    Date,         // the picker's value
};

// How the field's value is shown.
enum class Show {
    Text,     // as stored
    Currency, // the amount by the locale's rules
    Digits,   // a whole number in decimal digits
    Single,   // the shortest decimal form by the locale's rules
    Check,    // 1 when true, 0 when false
    Date,     // the date into the picker
};

// The cleared state of a check box or a date picker; a text box clears to its row's text.
constexpr int kClearedCheck = 2;

template <typename Rec>
using FieldRef = std::variant<QString Rec::*, qint32 Rec::*, values::Currency Rec::*, float Rec::*, bool Rec::*,
                              values::Date Rec::*>;

template <typename Rec> struct Field {
    Control control;
    int index;
    FieldRef<Rec> field;
    Read onInsert;
    Read onUpdate;
    Show onLoad;
    const char* cleared; // text of a cleared text box ("" or "0"); ignored for the other controls
    const char* name;    // the field's name in a conversion error
};

template <typename Rec> using FieldTable = std::vector<Field<Rec>>;

// Check-box values of the editors: 0 unchecked, 1 checked, 2 grayed.
int checkValue(const QCheckBox* box);
void setCheckValue(QCheckBox* box, int value);

// A Single as the run time writes it: its shortest decimal form, by the locale's rules.
QString singleToText(float v);

// The error of a box whose text is not a number of its kind (the run time's type mismatch).
DataError conversionError(const QString& source, const QString& field);

// A record editor whose boxes are described by a field table.
template <typename Rec> class FieldEditor : public RecordEditor {
public:
    using RecordEditor::RecordEditor;

protected:
    // The table, and the controls it names.
    virtual const FieldTable<Rec>& fields() const = 0;
    virtual QLineEdit* textBox(int index) const = 0;
    virtual QCheckBox* checkBox(int /*index*/) const { return nullptr; }
    virtual DatePicker* datePicker(int /*index*/) const { return nullptr; }
    // The operation named in a conversion error.
    virtual QString saveSource() const = 0;
    // Whether a number box that does not convert leaves its field as it was instead of raising
    // the conversion error.
    virtual bool keepsFieldOnFailedConversion() const { return false; }

    // Every box of the table to its cleared state, in the table's order.
    void clearFields() {
        for (const Field<Rec>& f : fields()) {
            switch (f.control) {
            case Control::Text:
                textBox(f.index)->setText(QString::fromLatin1(f.cleared));
                break;
            case Control::Check:
                setCheckValue(checkBox(f.index), kClearedCheck);
                break;
            case Control::Date:
                datePicker(f.index)->setToday();
                break;
            }
        }
    }

    // Every field of `r` into its box, in the table's order.
    void fillFields(const Rec& r) {
        for (const Field<Rec>& f : fields())
            std::visit([&](auto member) { show(f, r.*member); }, f.field);
    }

    // The record built from the boxes (starting from `r`), with the insert or update conversions;
    // DataError when a number box does not convert.
    Rec readFields(bool inserting, Rec r = Rec()) const {
        for (const Field<Rec>& f : fields()) {
            const Read how = inserting ? f.onInsert : f.onUpdate;
            std::visit([&](auto member) { read(f, how, r.*member); }, f.field);
        }
        return r;
    }

private:
    QString text(const Field<Rec>& f) const { return textBox(f.index)->text(); }
    void setText(const Field<Rec>& f, const QString& t) { textBox(f.index)->setText(t); }

    void show(const Field<Rec>& f, const QString& v) { setText(f, v); }
    void show(const Field<Rec>& f, qint32 v) { setText(f, QString::number(v)); }
    void show(const Field<Rec>& f, values::Currency v) { setText(f, values::currencyToText(v)); }
    void show(const Field<Rec>& f, float v) { setText(f, singleToText(v)); }
    void show(const Field<Rec>& f, bool v) { setCheckValue(checkBox(f.index), v ? 1 : 0); }
    void show(const Field<Rec>& f, values::Date v) { datePicker(f.index)->setValue(v); }

    void read(const Field<Rec>& f, Read, values::Date& v) const { v = datePicker(f.index)->value(); }
    void read(const Field<Rec>& f, Read, QString& v) const { v = text(f); }
    void read(const Field<Rec>& f, Read, values::Currency& v) const { v = ParseCurrency(text(f)); }
    void read(const Field<Rec>& f, Read, bool& v) const { v = checkValue(checkBox(f.index)) == 1; }
    void read(const Field<Rec>& f, Read how, qint32& v) const {
        const auto n =
            how == Read::PointNumber ? values::toInt32(values::readNumber(text(f))) : values::toInt32(text(f));
        if (n)
            v = *n;
        else
            failedConversion(f);
    }
    void read(const Field<Rec>& f, Read, float& v) const {
        const auto n = values::toDouble(text(f));
        if (n && std::fabs(*n) <= double(std::numeric_limits<float>::max()))
            v = float(*n);
        else
            failedConversion(f);
    }
    void failedConversion(const Field<Rec>& f) const {
        if (!keepsFieldOnFailedConversion())
            throw conversionError(saveSource(), QString::fromUtf8(f.name));
    }
};

} // namespace records
