#pragma once

// The wear-parts editor of the wear-parts tab: one reading (km start, km end, date) together with
// the description of its part, above the list of the readings. The editor never edits a part by
// itself: the first reading saved for a description the vehicle does not have creates the part,
// active as the check box says.
//
// Save inserts while the window's ModoNuovaParteUsura is set or no reading is selected (after a
// notice); otherwise it overwrites the selected reading after a question. A reading that fails to
// be written after its part was created leaves the part in place: the next save finds it and
// adds the reading.

#include "interfaces/data/Records.h"
#include "records/FieldTable.h"

class ButtonPlus;
class QLabel;
class RecordLists;

class PartiUsuraEditor : public records::FieldEditor<RilevamentoParteUsuraRec> {
    Q_OBJECT

public:
    // The tab of the main tab strip the editor sits on.
    static constexpr int kTab = 6;

    // The editor's controls are made on a panel of their own, for the window to place above the
    // readings list.
    PartiUsuraEditor(RecordsHost& host, RecordLists& lists, QObject* parent = nullptr);

    QWidget* panel() const { return m_panel; }

    bool SaveParteUsura();
    void NewParteUsura() { New(); }
    void UndoParteUsura() { Undo(); }
    void DeleteParteUsura();
    void ClearParteUsura() { Clear(); }
    qint32 GetSelectedParteUsuraID() const;
    // A reading clicked in the list: its part's description, km start and km end (as text) and
    // date into the editor, the focus on the km start box.
    void ShowRilevamentoParteUsura(const QString& descrizione, const QString& kmInizio, const QString& kmFine,
                                   values::Date data);

    void ButtonPlus_New_PartiUsura_Click() { NewParteUsura(); }
    // An unticked "Attiva" box is questioned first; whatever the answer, the save follows.
    void ButtonPlus_Save_ParteUsura_Click();
    void ButtonPlus_Undo_ParteUsura_Click() { UndoParteUsura(); }
    void ButtonPlus_Delete_ParteUsura_Click() { DeleteParteUsura(); }
    void Text_PartiUsura_GotFocus(int Index);

    void setUnitCaptions(const QString& distance, const QString& capacity) override;

    // Controls: boxes 0 km start, 1 km end, 2 part description; their captions Label_PartiUsura[1]
    // and [2] (with the distance unit) and Label_Text_PartiUsura[2].
    QLineEdit* Text_PartiUsura[3] = {};
    QLabel* Label_PartiUsura[3] = {};
    QLabel* Label_Text_PartiUsura[3] = {};
    QCheckBox* Check_PartiUsura_Attivo = nullptr;
    DatePicker* DTPicker_PartiUsura = nullptr;
    QLabel* Label_DTPicker_PartiUsura = nullptr;
    ButtonPlus* ButtonPlus_New_PartiUsura = nullptr;
    ButtonPlus* ButtonPlus_Save_ParteUsura = nullptr;
    ButtonPlus* ButtonPlus_Undo_ParteUsura = nullptr;
    ButtonPlus* ButtonPlus_Delete_ParteUsura = nullptr;

protected:
    const records::FieldTable<RilevamentoParteUsuraRec>& fields() const override;
    QLineEdit* textBox(int index) const override { return Text_PartiUsura[index]; }
    DatePicker* datePicker(int) const override { return DTPicker_PartiUsura; }
    QString saveSource() const override { return QStringLiteral("Main.SaveParteUsura"); }

    bool mayStartNew() override { return mayStartNewRecord(258, 259); }
    // The description box and the check box keep what they hold.
    void clearEditor() override { clearFields(); }
    void reloadRecord() override;
    QWidget* firstBox() const override { return Text_PartiUsura[2]; }
    bool insertRecord() override { return SaveParteUsura(); }
    bool updateRecord() override { return SaveParteUsura(); }
    void deleteRecord() override { DeleteParteUsura(); }
    // Undo leaves the focus where it is.
    void focusAfterUndo() override {}
    void boxGotFocus(int index) override { Text_PartiUsura_GotFocus(index); }
    void retranslate() override;

private:
    void buildPanel();
    // The part the reading goes to, created first when the vehicle has none of that description;
    // false when the save ends.
    bool findOrAddParte(ParteUsuraRec& parte);

    RecordLists& m_lists;
    QWidget* m_panel = nullptr;
    QString m_distance;
};
