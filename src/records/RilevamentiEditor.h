#pragma once

// The odometer-readings editor of the odometer tab: date, km and driver of a reading, with New,
// Save, Undo and Delete above the readings list. Enter in the km box always adds a new reading,
// also while a reading picked from the list is shown.
//
// The window places panel() above its list, binds the driver picker to the driver box and hands
// the list's row clicks to ShowRilevamentoKM.

#include "interfaces/data/Records.h"
#include "records/FieldTable.h"

class ButtonPlus;
class QLabel;
class RecordLists;

class RilevamentiEditor : public records::FieldEditor<RilevamentoKMRec> {
    Q_OBJECT

public:
    // The tab of the main tab strip the editor sits on.
    static constexpr int kTab = 2;

    RilevamentiEditor(RecordsHost& host, RecordLists& lists, QObject* parent);

    // The editor's boxes, captions and buttons; the window puts it on its tab.
    QWidget* panel() const { return m_panel; }

    void ButtonPlus_New_Rilevamento_Click() { NewRilevamentoKM(); }
    void ButtonPlus_Save_Rilevamento_Click() { SaveRilevamentoKM(); }
    void ButtonPlus_Undo_Rilevamento_Click() { UndoRilevamentoKM(); }
    void ButtonPlus_Delete_Rilevamento_Click() { DeleteRilevamentoKM(); }
    // Enter (13) adds the typed reading; the character itself goes on to the box.
    void Text_KmRilevati_KeyPress(int KeyAscii);

    bool SaveRilevamentoKM() { return Save(); }
    bool InsertRilevamentoKM() { return insertRecord(); }
    bool UpdateRilevamentoKM() { return updateRecord(); }
    void NewRilevamentoKM() { New(); }
    void UndoRilevamentoKM() { Undo(); }
    void DeleteRilevamentoKM() { Delete(); }
    void ClearRilevamentoKM() { clearEditor(); }
    void ShowRilevamentoKM(qint32 id) { showRecord(id); }
    qint32 GetSelectedRilevamentoKMID() const;

    void setUnitCaptions(const QString& distance, const QString& capacity) override;

    // --- controls ---
    DatePicker* DTPicker_KmRilevati = nullptr;
    QLineEdit* Text_KmRilevati = nullptr;
    QLineEdit* Text_KmRilevati_Conducente = nullptr;
    QLabel* Label_DTPicker_KmRilevati = nullptr;
    // 0 the driver's caption, 1 the km caption (it names the vehicle's distance unit).
    QLabel* Label_KmRilevati[2] = {};
    ButtonPlus* ButtonPlus_New_Rilevamento = nullptr;
    ButtonPlus* ButtonPlus_Save_Rilevamento = nullptr;
    ButtonPlus* ButtonPlus_Undo_Rilevamento = nullptr;
    ButtonPlus* ButtonPlus_Delete_Rilevamento = nullptr;

protected:
    const records::FieldTable<RilevamentoKMRec>& fields() const override;
    QLineEdit* textBox(int index) const override;
    QString saveSource() const override { return QStringLiteral("Main.SaveRilevamentoKM"); }

    bool mayStartNew() override { return mayStartNewRecord(214, 215); }
    void clearEditor() override;
    QWidget* firstBox() const override { return Text_KmRilevati; }
    QWidget* undoBox() const override { return DTPicker_KmRilevati; }
    bool insertRecord() override;
    bool updateRecord() override;
    void deleteRecord() override;
    void showRecord(qint32 id) override;
    void reloadRecord() override;

private:
    void buildPanel();
    // The reading of the boxes for the vehicle in use, with this id; DataError when the km do not fit.
    RilevamentoKMRec record(qint32 id, bool inserting) const;

    RecordLists& m_lists;
    QWidget* m_panel = nullptr;
};
