#pragma once

// The value picker: a small drop-down button placed beside a text box. Its menu offers, in this
// order, the entries added by code (itemAdd), the fixed Values, and the distinct values of the
// first column of SqlString; picking one raises ValueChosen and the host writes the value into its
// box (LookupBindings.h does that wiring for the main window).
//
//   UserControl_GenericSense picker(parent);
//   picker.setSqlString("SELECT DISTINCT Veicoli.Marca FROM Veicoli ORDER BY Veicoli.Marca");
//   picker.Values().append("Gasolio");            // or setValues({...})
//   picker.itemAdd("Didoz", "tag", "7");          // caption, tag, key
//   connect(&picker, &UserControl_GenericSense::ValueChosen, ...);  // (Value, Key, Tag)
//
// The list is built each time the menu is about to drop down (ElencaItems):
//  - own entries with a value that is not blank, trimmed, key "thisKey:=" + trimmed key, trimmed tag;
//  - Values elements that are not blank, trimmed, with empty key and tag;
//  - query values: field 0 of every row, nulls and blank texts left out, taken untrimmed and only
//    when no entry listed so far has the same caption ignoring case.
// A query that fails (a DataError) leaves its part out; nothing is reported. The query goes to
// the shared database object unless setDatabase() named another.
//
// ValueChosen(Value, Key, Tag): the caption, the key with every "thisKey:=" removed, the tag.
// propertyChanged(name): SqlString or Values was set ("SqlString", "Values").

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

class ButtonPlus;
class SDKDatabase;

struct SenseItemRec {
    QString Value;
    QString Tag;
    QString Key;

    bool operator==(const SenseItemRec&) const = default;
};

class UserControl_GenericSense : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString SqlString READ SqlString WRITE setSqlString)
    Q_PROPERTY(QStringList Values READ Values WRITE setValues)

public:
    // The prefix that marks the key of an own entry in the menu.
    static const QString kKeyPrefix;

    explicit UserControl_GenericSense(QWidget* parent = nullptr);

    void itemAdd(const QString& Value, const QString& Tag, const QString& Key);
    // Number of own entries.
    int CountItems() const { return int(m_items.size()); }
    const QList<SenseItemRec>& items() const { return m_items; }

    QString SqlString() const { return m_sqlString; }
    void setSqlString(const QString& sql);
    const QStringList& Values() const { return m_values; }
    // The collection itself: the host may add to it.
    QStringList& Values() { return m_values; }
    void setValues(const QStringList& values);

    // The database the query runs on; nullptr = the shared one.
    void setDatabase(SDKDatabase* database) { m_database = database; }

    // Builds the menu entries (run when the menu is about to drop down).
    void ElencaItems();

    ButtonPlus* Command_ShowValues = nullptr;

    QSize sizeHint() const override;

signals:
    void ValueChosen(const QString& Value, const QString& Key, const QString& Tag);
    void propertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Adds a menu entry and remembers its caption for ItemExists.
    void addEntry(const QString& caption, const QString& key = QString(), const QString& tag = QString());
    // Whether an entry listed so far has this caption ignoring case; a set lookup, so that a
    // column of thousands of distinct values lists in linear time.
    bool ItemExists(const QString& caption) const;
    void addQueryValues();
    void Command_ShowValues_MenuItemClick(const QString& caption, const QString& key, const QString& tag);

    QString m_sqlString;
    QStringList m_values;
    QList<SenseItemRec> m_items;
    // The lower-cased captions of the menu being built.
    QSet<QString> m_listedCaptions;
    SDKDatabase* m_database = nullptr;
};
