#pragma once

// The municipality picker: a small drop-down button placed beside a text box, whose menu lists
// Italian municipalities from the municipality look-up. The first entry, "**Filtra", asks for the
// first letters of a name and lists the municipalities that begin with them; picking a
// municipality raises click() with its whole record as the look-up reads it by id. The host writes
// what it needs into its box (LookupBindings.h does that for the main window).
//
//   UserControl_Comuni picker(parent);
//   connect(&picker, &UserControl_Comuni::click, [&](const ComuneRec& c) { ... });
//
// Menu entries: "**Filtra" with key "ID:-1", then at most 100 municipalities with key "ID:" + id
// and caption Comune, " (" + Sigla + ")" when it has one, " - " + CAP when it has one
// ("Roma (RM) - 00118"). A search that finds nothing leaves the menu empty.
//
// A look-up that fails (raises a DataError, or reads the empty record for the id) leaves the menu
// empty and raises no event; any other exception is a fault and goes on to the caller. The
// look-up is the shared one unless setLookup() named another.

#include "interfaces/refdata/ReferenceRecords.h"

#include <QString>
#include <QWidget>

class ButtonPlus;
class ComuniLookup;

class UserControl_Comuni : public QWidget {
    Q_OBJECT

public:
    // Passed unchanged with every search. Not a secret: the look-up serves public data.
    static const QString kAccessToken;
    static constexpr int kMaxComuni = 100;

    explicit UserControl_Comuni(QWidget* parent = nullptr);

    // Fills the menu for a filter ("" = all) and drops it down.
    void ElencaComuni(const QString& filter);

    // The look-up searched and read; nullptr = the shared one.
    void setLookup(ComuniLookup* lookup) { m_lookup = lookup; }

    // The caption of a municipality's menu entry.
    static QString entryCaption(const ComuneRec& comune);

    ButtonPlus* Command_ShowComuni = nullptr;

    QSize sizeHint() const override;

signals:
    void click(const ComuneRec& ComuneSelezionato);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ComuniLookup& lookup();
    void Command_ShowComuni_MenuItemClick(const QString& key);

    ComuniLookup* m_lookup = nullptr;
    bool m_listing = false;
};
