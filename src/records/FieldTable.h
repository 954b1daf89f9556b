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

// How a box's text becomes the field's value. Number boxes read what was typed as an Italian reads
// it (values::readTyped); a text that is no such number raises the conversion error.
enum class Read {
    Text,          // the text unchanged, not trimmed
    Amount,        // an amount to four decimals; a blank box is 0
    Whole,         // a whole number, rounded half to even; a blank box is 0
    WholeFilled,   // the same, but a blank box is a conversion error
    Decimal,       // a quantity with its decimals (a Single); a blank box is 0
    DecimalFilled, // the same, but a blank box is a conversion error
    Checked,       // true when the check box's value is 1 (not 0, not 2 grayed)
    Date,          // the picker's value
};

// How the field's value is shown: what a number box shows reads back to the same value.
enum class Show {
    Text,     // as stored
    Currency, // the amount with a decimal comma, no grouping
    Digits,   // a whole number in decimal digits
    Single,   // the shortest decimal form with a decimal comma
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

// A Single in its shortest decimal form with a decimal comma and no exponent, which a Decimal box
// reads back to the same Single.
QString singleToText(float v);

// The error of a box whose text is not a number of its kind (the run time's type mismatch): it
// names the box and what was typed.
TypingError conversionError(const QString& source, const QString& field, const QString& typed);

// A number box read by its rule (Whole, WholeFilled, Decimal, DecimalFilled); nullopt when the text
// is no number of that kind or does not fit.
std::optional<double> readBox(const QString& text, Read how);
std::optional<qint32> readWholeBox(const QString& text, Read how);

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
    void show(const Field<Rec>& f, float v) { setText(f, singleToText(v)); }
    void show(const Field<Rec>& f, bool v) { setCheckValue(checkBox(f.index), v ? 1 : 0); }
    void show(const Field<Rec>& f, values::Date v) { datePicker(f.index)->setValue(v); }

    void read(const Field<Rec>& f, Read, values::Date& v) const { v = datePicker(f.index)->value(); }
    void read(const Field<Rec>& f, Read, QString& v) const { v = text(f); }
    void read(const Field<Rec>& f, Read, values::Currency& v) const { v = converted(f, ParseCurrency(text(f))); }
    void read(const Field<Rec>& f, Read, bool& v) const { v = checkValue(checkBox(f.index)) == 1; }
    void read(const Field<Rec>& f, Read how, qint32& v) const { v = converted(f, readWholeBox(text(f), how)); }
    void read(const Field<Rec>& f, Read how, float& v) const {
        const std::optional<double> n = readBox(text(f), how);
        v = float(converted(f, n && std::fabs(*n) <= double(std::numeric_limits<float>::max()) ? n : std::nullopt));
    }
    template <typename T> T converted(const Field<Rec>& f, const std::optional<T>& n) const {
        if (!n)
            throw conversionError(saveSource(), QString::fromUtf8(f.name), text(f));
        return *n;
    }

    std::optional<Rec> m_asRead;
};

} // namespace records
