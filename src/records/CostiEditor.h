#pragma once

// The cost editor of the costs tab: date, description, cost type, amount and km of one cost of the
// current vehicle, above the costs list. While the window's ModoNuovoCosto is set, Save inserts a
// new cost; otherwise it overwrites the cost selected in the list, after a question.
//
// A box that holds no number is refused with the conversion error and nothing is written. A
// failure of the data component while a cost is written or deleted is shown as an error popup;
// the editor then keeps what it holds, and a new cost stays new.

#include "interfaces/data/Records.h"
#include "records/FieldTable.h"

class ButtonPlus;
class QLabel;
class RecordLists;

class CostiEditor : public records::FieldEditor<CostoRec> {
    Q_OBJECT

public:
    // The tab of the main tab strip the editor sits on.
    static constexpr int kTab = 4;

    // The editor's controls are made on a panel of their own, for the window to place above the
    // costs list.
    CostiEditor(RecordsHost& host, RecordLists& lists, QObject* parent = nullptr);

    QWidget* panel() const { return m_panel; }

    void NewCosto() { New(); }
    void SaveCosto() { Save(); }
    bool InsertCosto();
    bool UpdateCosto();
    void UndoCosto() { Undo(); }
    void DeleteCosto();
    // The stored cost `id` into the editor; a data-component failure reaches the caller.
    void ShowCosto(qint32 id);
    void ClearCosto() { Clear(); }
    qint32 GetSelectedCostoID() const;

    void ButtonPlus_New_Costo_Click() { NewCosto(); }
    void ButtonPlus_Save_Costo_Click() { SaveCosto(); }
    void ButtonPlus_Undo_Costo_Click() { UndoCosto(); }
    void ButtonPlus_Delete_Costo_Click() { DeleteCosto(); }
    void Text_Costi_GotFocus(int Index);

    void setUnitCaptions(const QString& distance, const QString& capacity) override;

    // Controls: boxes 0 description, 1 cost type, 2 amount, 3 km; the caption with the distance
    // unit is Label_Costi[31].
    DatePicker* DTPicker_Costi = nullptr;
    QLineEdit* Text_Costi[4] = {};
    QLabel* Label_Costi[32] = {};
    QLabel* Label_DTPicker_Costi = nullptr;
    ButtonPlus* ButtonPlus_New_Costo = nullptr;
    ButtonPlus* ButtonPlus_Save_Costo = nullptr;
    ButtonPlus* ButtonPlus_Undo_Costo = nullptr;
    ButtonPlus* ButtonPlus_Delete_Costo = nullptr;

protected:
    const records::FieldTable<CostoRec>& fields() const override;
    QLineEdit* textBox(int index) const override { return Text_Costi[index]; }
    DatePicker* datePicker(int) const override { return DTPicker_Costi; }
    QString saveSource() const override { return QStringLiteral("Main.SaveCosto"); }

    bool mayStartNew() override { return mayStartNewRecord(211, 212); }
    void clearEditor() override { clearFields(); }
    void prepareNew() override;
    QWidget* firstBox() const override;
    bool insertRecord() override { return InsertCosto(); }
    bool updateRecord() override { return UpdateCosto(); }
    void deleteRecord() override { DeleteCosto(); }
    void reloadRecord() override;
    void focusAfterUndo() override;
    void boxGotFocus(int index) override { Text_Costi_GotFocus(index); }

private:
    void buildPanel();
    // Writes the cost; false, with the error shown, when the data component fails.
    bool write(CostoRec& c);

    RecordLists& m_lists;
    QWidget* m_panel = nullptr;
};
