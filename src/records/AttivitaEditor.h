#pragma once

// The scheduled-activity editor of the activities tab, on the shared record-editor base: its
// boxes, check boxes and date picker above the activity list, New/Save/Undo/Delete, the reactions
// of its controls, and the two buttons that mark the selected activity done or not done (with the
// next occurrence of a periodic one prepared in the editor) and the toggle that lists only the
// activities not yet done.
//
// The new-activity state is the window's ModoNuovaAttivita. Undo leaves it false: the editor then
// edits the row selected in the list, so a following Save updates that activity.

#include "interfaces/data/Records.h"
#include "records/FieldTable.h"

#include <QDate>

class ButtonPlus;
class QLabel;
class RecordLists;

class AttivitaEditor : public records::FieldEditor<AttivitaRec> {
    Q_OBJECT

public:
    // The tab of the main tab strip the editor sits on.
    static constexpr int kTab = 1;

    // Builds the controls in a panel of their own (panel()), for the window to place on its tab.
    AttivitaEditor(RecordsHost& host, RecordLists& lists, QObject* parent);

    QWidget* panel() const { return m_panel; }

    // --- operations ---
    void NewAttivita() { New(); }
    bool SaveAttivita() { return Save(); }
    bool InsertAttivita() { return insertRecord(); }
    bool UpdateAttivita() { return updateRecord(); }
    void UndoAttivita() { Undo(); }
    void DeleteAttivita() { Delete(); }
    // Loads one activity into the editor (a row click of the activity list or a deadline list).
    void ShowAttivita(qint32 ID);
    void ClearAttivita() { Clear(); }
    // The key of the list's selected row, 0 when none.
    qint32 GetSelectedAttivitaID() const;

    // Marking the selected activity done (with the next occurrence of a periodic one) or not done.
    void SetAttivitaSvolta();
    void SetAttivitaNonSvolta();
    // Lists all activities or only those not yet done.
    void ButtonPlus_AttivitaSvolte_Click();
    // Whether the toggle is down (the list holds only the activities not yet done).
    bool attivitaSvoltePremuto() const;

    // A date moved on by whole months. A day the target month lacks becomes its last day:
    // 31/01 + 1 month is 28/02 (29/02 in a leap year), 31/08 + 1 month is 30/09.
    static QDate addMonths(const QDate& from, qint32 months);

    void setUnitCaptions(const QString& distance, const QString& capacity) override;

    // --- reactions of the controls ---
    void Check_programmata_Click(int Index);
    void DTPicker_Programmata_Change();
    void Text_Attivita_programmata_Change(int Index);
    void Text_Attivita_programmata_GotFocus(int Index);

    // --- controls ---
    QLineEdit* Text_Attivita_programmata[10] = {};
    QCheckBox* Check_programmata[4] = {};
    DatePicker* DTPicker_Programmata = nullptr;
    // Captions: of boxes 0, 1, 2, 4, 6, 8, 9 (the others have names of their own), of the picker,
    // of the due-km box (index 2), and the notice-km and every-km labels, which the window knows as
    // Label_Veicolo(31) and Label_Veicolo(29).
    QLabel* Label_Text_Attivita_programmata[10] = {};
    QLabel* Label_DTPicker_Programmata = nullptr;
    QLabel* Label_Attivita_programmata[3] = {};
    QLabel* Label_Veicolo_31 = nullptr;
    QLabel* Label_Veicolo_29 = nullptr;
    ButtonPlus* ButtonPlus_New_Attivita = nullptr;
    ButtonPlus* ButtonPlus_Save_Attivita = nullptr;
    ButtonPlus* ButtonPlus_Undo_Attivita = nullptr;
    ButtonPlus* ButtonPlus_Delete_Attivita = nullptr;
    ButtonPlus* ButtonPlus_Attivita_Svolta = nullptr;
    ButtonPlus* ButtonPlus_Attivita_NonSvolta = nullptr;
    ButtonPlus* ButtonPlus_AttivitaSvolte = nullptr;

protected:
    const records::FieldTable<AttivitaRec>& fields() const override;
    QLineEdit* textBox(int index) const override { return Text_Attivita_programmata[index]; }
    QCheckBox* checkBox(int index) const override { return Check_programmata[index]; }
    DatePicker* datePicker(int /*index*/) const override { return DTPicker_Programmata; }
    QString saveSource() const override { return QStringLiteral("Main.SaveAttivita"); }

    bool mayStartNew() override { return mayStartNewRecord(217, 218); }
    void clearEditor() override;
    QWidget* firstBox() const override { return Text_Attivita_programmata[0]; }
    void boxGotFocus(int index) override { Text_Attivita_programmata_GotFocus(index); }
    bool insertRecord() override;
    bool updateRecord() override;
    void deleteRecord() override;
    void showRecord(qint32 id) override { ShowAttivita(id); }
    void reloadRecord() override;
    bool newAfterUndo() const override { return false; }
    void retranslate() override;

private:
    void buildPanel(QWidget* page);
    // The caption of the toggle between every activity and those not done, in the current language.
    void showAttivitaSvolteCaption();
    // The record from the boxes (insert or update conversions), its catalogue entry asked of the
    // data component; the empty notice boxes receive their defaults on the way. DataError on a
    // failing step.
    void readRecord(bool inserting, AttivitaRec& a);
    // Writes the record built from the boxes, then clears the editor and reloads the lists; a
    // failure is shown as an error popup and ends the save where it happened.
    bool write(bool inserting, AttivitaRec a);
    // The refusals and the question of both marking operations (prompt message 195, the selected
    // activity's name, `tail`): the key of the activity to mark, 0 when the operation stops.
    qint32 keyToMark(const QString& tail, const QString& title);
    void prepareNextOccurrence(const AttivitaRec& a);
    void refreshLists();

    RecordLists& m_lists;
    QWidget* m_panel = nullptr;
};
