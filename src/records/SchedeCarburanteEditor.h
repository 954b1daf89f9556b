#pragma once

// The fuel-records editor of the fuel tab: date, fuel type, driver, quantity, unit price, total,
// km and filling station of a refuelling, with New, Save, Undo and Delete above the fuel list.
//
// The total follows the unit price as it is typed (quantity x unit price, two decimals); the user
// may overwrite it. The fuel type last saved for a plate is kept in the settings store under the
// plate and preset by New and Undo. After a new fuel record the user is offered an odometer
// reading of the same date and km.
//
// The quantity box is read and shown with a point as decimal separator everywhere (the save, the
// total and a shown record), so that a shown record is saved back unchanged.

#include "interfaces/data/Records.h"
#include "records/FieldTable.h"

#include <optional>

class ButtonPlus;
class QLabel;
class RecordLists;

class SchedeCarburanteEditor : public records::FieldEditor<SchedaCarburanteRec> {
    Q_OBJECT

public:
    // The tab of the main tab strip the editor sits on.
    static constexpr int kTab = 5;

    static constexpr int kBoxCount = 7;

    SchedeCarburanteEditor(RecordsHost& host, RecordLists& lists, QObject* parent);

    QWidget* panel() const { return m_panel; }

    // A change of box `Index`: the unit price (3) recomputes the total.
    void Text_SchedaCarb_Change(int Index);

    bool SaveSchedaCarburante() { return Save(); }
    bool InsertSchedaCarburante() { return insertRecord(); }
    bool UpdateSchedaCarburante() { return updateRecord(); }
    void NewSchedaCarburante() { New(); }
    void UndoSchedaCarburante() { Undo(); }
    void DeleteSchedaCarburante() { Delete(); }
    void ClearSchedaCarburante() { clearEditor(); }
    void ShowSchedaCarburante(qint32 id) { showRecord(id); }
    qint32 GetSelectedSchedaCarburanteID() const;

    void setUnitCaptions(const QString& distance, const QString& capacity) override;

    // --- controls ---
    DatePicker* DTPicker_SchedaCarb = nullptr;
    // 0 fuel type, 1 driver, 2 quantity, 3 unit price, 4 total, 5 km, 6 filling station.
    QLineEdit* Text_SchedaCarb[kBoxCount] = {};
    QLabel* Label_DTPicker_SchedaCarb = nullptr;
    // Captions of the boxes; the km box's caption is Label_SchedaCarb[0], the distance unit alone.
    QLabel* Label_Text_SchedaCarb[kBoxCount] = {};
    QLabel* Label_SchedaCarb[1] = {};
    ButtonPlus* ButtonPlus_New_SchedaCarburante = nullptr;
    ButtonPlus* ButtonPlus_Save_SchedaCarburante = nullptr;
    ButtonPlus* ButtonPlus_Undo_SchedaCarburante = nullptr;
    ButtonPlus* ButtonPlus_Delete_SchedaCarburante = nullptr;

protected:
    const records::FieldTable<SchedaCarburanteRec>& fields() const override;
    QLineEdit* textBox(int index) const override { return Text_SchedaCarb[index]; }
    QString saveSource() const override { return QStringLiteral("Main.SaveSchedaCarburante"); }

    bool mayStartNew() override { return mayStartNewRecord(279, 280); }
    void clearEditor() override { clearFields(); }
    void prepareNew() override;
    void prepareUndo() override { prepareNew(); }
    QWidget* firstBox() const override { return DTPicker_SchedaCarb; }
    bool insertRecord() override;
    bool updateRecord() override;
    void deleteRecord() override;
    void showRecord(qint32 id) override;
    void reloadRecord() override;

private:
    void buildPanel();
    SchedaCarburanteRec record(qint32 id, bool inserting) const;
    // The odometer reading of the fuel record just inserted, when the user wants it.
    void offerReading(const SchedaCarburanteRec& scheda);

    RecordLists& m_lists;
    QWidget* m_panel = nullptr;
};
