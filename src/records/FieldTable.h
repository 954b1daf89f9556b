#pragma once

// The field table of a record editor: one row per field, {box, record field, conversion on
// insert, conversion on update, form on load, cleared text}. Clearing the editor, filling it
// from a record and building a record from it all walk the same rows, in their order.

#include "frame/FunzioniVeltranova.h"
#include "interfaces/data/DataError.h"
#include "interfaces/values/Values.h"
#include "platform/DatePicker.h"
#include "records/RecordEditor.h"

#include <QCheckBox>
#include <QLineEdit>

#include <cmath>
#include <limits>
#include <optional>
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
    PointNumber,  // the leading number with a point (or, without one, a comma) as decimal separator, rounded
                  // half to even; none gives 0
                  // (a Single keeps its decimals)
    Checked,      // true when the check box's value is 1 (not 0, not 2 grayed)
    Date,         // the picker's value
};

// How the field's value is shown.
enum class Show {
    Text,     // as stored
    Currency, // the amount by the locale's rules
    Digits,   // a whole number in decimal digits
    Single,   // the shortest decimal form by the locale's rules
    Point,    // the shortest decimal form with a point as decimal separator (as PointNumber reads it)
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
    const char* cleared; // text of a cleared text box ("" or "0"); value of a cleared check box ("" grayed)
    const char* name;    // the field's name in a conversion error
};

template <typename Rec> using FieldTable = std::vector<Field<Rec>>;

// The common rows of a table.
template <typename Rec> Field<Rec> textField(int box, QString Rec::*field) {
    return {Control::Text, box, field, Read::Text, Read::Text, Show::Text, "", ""};
}
template <typename Rec>
Field<Rec> numberField(int box, qint32 Rec::*field, Read onInsert, Read onUpdate, const char* cleared,
                       const char* name) {
    return {Control::Text, box, field, onInsert, onUpdate, Show::Digits, cleared, name};
}
template <typename Rec> Field<Rec> checkField(int box, bool Rec::*field, const char* cleared = "") {
    return {Control::Check, box, field, Read::Checked, Read::Checked, Show::Check, cleared, ""};
}
template <typename Rec> Field<Rec> dateField(int picker, values::Date Rec::*field) {
    return {Control::Date, picker, field, Read::Date, Read::Date, Show::Date, "", ""};
}

// Check-box values of the editors: 0 unchecked, 1 checked, 2 grayed.
int checkValue(const QCheckBox* box);
void setCheckValue(QCheckBox* box, int value);

// A Single as the run time writes it: its shortest decimal form, by the locale's rules.
QString singleToText(float v);
// Its shortest decimal form with a point, which PointNumber reads back to the same Single.
QString singleToPointText(float v);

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

    // The record as the editor last read it from the database (fillFields), if it still shows
    // it: an update hands it to the data component, which refuses to overwrite what another
    // program changed since.
    const Rec* asRead() const { return m_asRead ? &*m_asRead : nullptr; }
    void setAsRead(const Rec& r) { m_asRead = r; }

    // Every box of the table to its cleared state, in the table's order.
    void clearFields() {
        m_asRead.reset();
        for (const Field<Rec>& f : fields()) {
            switch (f.control) {
            case Control::Text:
                textBox(f.index)->setText(QString::fromLatin1(f.cleared));
                break;
            case Control::Check:
                // A row may name its cleared value ("0"); the default is the grayed state.
                setCheckValue(checkBox(f.index), *f.cleared ? f.cleared[0] - '0' : kClearedCheck);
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
        m_asRead = r;
    }

    // The record built from the boxes (starting from `r`), with the insert or update conversions;
    // DataError when a number box does not convert.
    Rec readFields(bool inserting, Rec r = Rec()) const { return readFields(inserting, r, 0, fields().size()); }
    // Rows [from, to) only, for an editor with a step of its own between two rows.
    Rec readFields(bool inserting, Rec r, std::size_t from, std::size_t to) const {
        const FieldTable<Rec>& table = fields();
        for (std::size_t i = from; i < to && i < table.size(); ++i) {
            const Field<Rec>& f = table[i];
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
    void show(const Field<Rec>& f, float v) {
        setText(f, f.onLoad == Show::Point ? singleToPointText(v) : singleToText(v));
    }
    void show(const Field<Rec>& f, bool v) { setCheckValue(checkBox(f.index), v ? 1 : 0); }
    void show(const Field<Rec>& f, values::Date v) { datePicker(f.index)->setValue(v); }

    void read(const Field<Rec>& f, Read, values::Date& v) const { v = datePicker(f.index)->value(); }
    void read(const Field<Rec>& f, Read, QString& v) const { v = text(f); }
    void read(const Field<Rec>& f, Read, values::Currency& v) const { v = ParseCurrency(text(f)); }
    void read(const Field<Rec>& f, Read, bool& v) const { v = checkValue(checkBox(f.index)) == 1; }
    void read(const Field<Rec>& f, Read how, qint32& v) const {
        const auto n =
            how == Read::PointNumber ? values::toInt32(values::readDecimal(text(f))) : values::toInt32(text(f));
        if (n)
            v = *n;
        else
            failedConversion(f);
    }
    void read(const Field<Rec>& f, Read how, float& v) const {
        const auto n =
            how == Read::PointNumber ? std::optional<double>(values::readDecimal(text(f))) : values::toDouble(text(f));
        if (n && std::fabs(*n) <= double(std::numeric_limits<float>::max()))
            v = float(*n);
        else
            failedConversion(f);
    }
    void failedConversion(const Field<Rec>& f) const {
        if (!keepsFieldOnFailedConversion())
            throw conversionError(saveSource(), QString::fromUtf8(f.name));
    }

    std::optional<Rec> m_asRead;
};

} // namespace records
