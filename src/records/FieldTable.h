#pragma once

// The field table of a record editor: one row per field, naming the box and the record member and,
// for a number, how its box is read on insert and on update. The member's type says the rest: a
// flag sits in a check box, a date in a date picker, anything else in a text box, and each is
// shown in the form of its type. Clearing the editor, filling it from a record and building a
// record from it all walk the same rows, in their order. Rows are written with designated
// initializers, so that each value says what it is:
//
//     {.box = 3, .field = &AttivitaRec::KMScadenza, .onInsert = Read::Whole, .onUpdate = Read::WholeFilled,
//      .name = "Km"},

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

// How a number box's text becomes the field's value: what was typed is read as an Italian reads it
// (values::readTyped); a text that is no such number raises the conversion error. A whole-number
// field takes Whole or WholeFilled, a Single field Decimal or DecimalFilled; the other fields are
// read by their type (an amount by ParseCurrency, a flag when its box's value is 1, a date from
// its picker) and leave these alone.
enum class Read {
    Whole,         // a whole number, rounded half to even; a blank box is 0
    WholeFilled,   // the same, but a blank box is a conversion error
    Decimal,       // a quantity with its decimals (a Single); a blank box is 0
    DecimalFilled, // the same, but a blank box is a conversion error
};

// The cleared state of a check box or a date picker; a text box clears to its row's text.
constexpr int kClearedCheck = 2;

template <typename Rec>
using FieldRef = std::variant<QString Rec::*, qint32 Rec::*, values::Currency Rec::*, float Rec::*, bool Rec::*,
                              values::Date Rec::*>;

template <typename Rec> struct Field {
    // The control's index in the editor's array of its kind (text boxes, check boxes, pickers).
    int box = 0;
    // The record member the control holds.
    FieldRef<Rec> field;
    // A number box read on insert and on update.
    Read onInsert = Read::Whole;
    Read onUpdate = Read::Whole;
    // The text of a cleared text box ("" or "0"); the value of a cleared check box ("0", or ""
    // for the grayed state). A cleared picker shows today.
    const char* cleared = "";
    // The field's name in a conversion error.
    const char* name = "";
};

template <typename Rec> using FieldTable = std::vector<Field<Rec>>;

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
        for (const Field<Rec>& f : fields())
            std::visit([&](auto member) { clear(f, member); }, f.field);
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
    QString text(const Field<Rec>& f) const { return textBox(f.box)->text(); }
    void setText(const Field<Rec>& f, const QString& t) { textBox(f.box)->setText(t); }

    // A row may name its cleared check value ("0"); the default is the grayed state.
    void clear(const Field<Rec>& f, bool Rec::*) {
        setCheckValue(checkBox(f.box), *f.cleared ? f.cleared[0] - '0' : kClearedCheck);
    }
    void clear(const Field<Rec>& f, values::Date Rec::*) { datePicker(f.box)->setToday(); }
    template <typename Member> void clear(const Field<Rec>& f, Member) { setText(f, QString::fromLatin1(f.cleared)); }

    void show(const Field<Rec>& f, const QString& v) { setText(f, v); }
    void show(const Field<Rec>& f, qint32 v) { setText(f, QString::number(v)); }
    void show(const Field<Rec>& f, values::Currency v) { setText(f, values::currencyToText(v)); }
    void show(const Field<Rec>& f, float v) { setText(f, singleToText(v)); }
    void show(const Field<Rec>& f, bool v) { setCheckValue(checkBox(f.box), v ? 1 : 0); }
    void show(const Field<Rec>& f, values::Date v) { datePicker(f.box)->setValue(v); }

    void read(const Field<Rec>& f, Read, values::Date& v) const { v = datePicker(f.box)->value(); }
    void read(const Field<Rec>& f, Read, QString& v) const { v = text(f); }
    void read(const Field<Rec>& f, Read, values::Currency& v) const { v = converted(f, ParseCurrency(text(f))); }
    void read(const Field<Rec>& f, Read, bool& v) const { v = checkValue(checkBox(f.box)) == 1; }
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
