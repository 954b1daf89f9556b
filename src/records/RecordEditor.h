#pragma once

// What every record editor of the main window shares: New, Save, Undo and Delete, the new-record
// flag (a member of the window, so the lists and the other editors see it), the refusals, the
// questions before a record is overwritten or deleted, the refusal of row clicks while a new
// record is being entered, the unit captions and the boxes' preparation; the steps every editor
// takes, each driven by the editor's message IDs (the new-record guard, the vehicle checks, the
// delete sequence); and the builders every editor's panel is made of.
//
// An editor is a child of its window, not a window of its own: it hears the window's language
// change (sent by TranslateForm after the captions) and puts back the texts it composes itself.
// Each editor adds only its own steps through the small hooks below; FieldEditor (FieldTable.h)
// adds the clearing, loading and reading of the boxes from one field table.

#include "frame/SharedForm.h"
#include "interfaces/data/DataError.h"

#include <QObject>
#include <QString>

#include <functional>
#include <utility>

class ButtonPlus;
class DatePicker;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;
class RecordsHost;

namespace records {
// A box whose text is no number of its kind: the user reads what is wrong in a notice.
class TypingError : public DataError {
public:
    using DataError::DataError;
};

// The record editors' rule: a data-component failure is shown as an error popup; a box that holds
// no number is refused in a notice (10 seconds, kind 2) that names the box and what was typed.
template <typename Step> bool reportOnDataError(Step&& step) {
    bool typedWell = true;
    const bool ran = ::reportOnDataError([&] {
        try {
            std::forward<Step>(step)();
        } catch (const TypingError& e) {
            ShowPopUpMessage(e.description(), 10, 2);
            typedWell = false;
        }
    });
    return ran && typedWell;
}
} // namespace records

class RecordEditor : public QObject {
    Q_OBJECT

public:
    // `newFlag` is the window's member that holds this editor's new-record state; `tab` the tab
    // of the main tab strip the editor sits on.
    RecordEditor(RecordsHost& host, bool RecordsHost::*newFlag, int tab, QObject* parent = nullptr);

    bool isNew() const;
    void setNew(bool on);

    // New: the editor's own checks, then cleared, prepared, in the new-record state, its tab
    // shown and the first box focused.
    void New();
    // Save: inserts while a new record is being entered, otherwise updates the selected record.
    // True when a record was written.
    bool Save();
    // Undo: drops what the editor holds and goes back to the state newAfterUndo() gives.
    void Undo();
    // Delete: the editor's own checks and question, then the record goes.
    void Delete();
    // The record of a row of the editor's list into the editor (the list itself refuses a click
    // while a new record is being entered).
    void Show(qint32 id) { showRecord(id); }
    void Clear() { clearEditor(); }

    // Captions that name the vehicle's distance and capacity units; the window asks every editor
    // when a vehicle is loaded.
    virtual void setUnitCaptions(const QString& distance, const QString& capacity);

    // Every box of an editor goes through these once, where it is made. Nothing typed or stored
    // is cut: a line box takes any length (Qt's default stops at 32767 characters). The picker
    // shows its days as the program does, whatever the desktop's locale.
    static void prepareBox(QLineEdit* box);
    static void preparePicker(DatePicker* picker);
    // A check box clears to grayed, but the user toggles it between on and off only.
    static void prepareCheck(QCheckBox* box);
    // A caption the program composes from stored texts (units): "<b>mi" is text, not markup.
    static void setPlainCaption(QLabel* label, const QString& caption);
    // The controls of an editor's panel, named and prepared: a box, a date picker, a check box,
    // a caption (plain text: a unit the user typed is not markup), a button that does only what its
    // click does (it does not stay pressed), and the row a box sits in, where a value picker can
    // go beside it (named Row_<box>).
    static QLineEdit* makeBox(const QString& name);
    static DatePicker* makePicker(const QString& name);
    static QCheckBox* makeCheck(const QString& name, const QString& caption);
    static QLabel* makeCaption(const QString& name, const QString& text);
    static ButtonPlus* makeButton(const QString& name, const QString& caption);
    static QWidget* boxRow(QLineEdit* box);
    // The four buttons of the edit cycle, named ButtonPlus_New_<kind>, ..._Save_, ..._Undo_ and
    // ..._Delete_<kind>, wired to New, Save, Undo and Delete, in a row of their own that ends in a
    // stretch.
    struct ButtonSet {
        QString kind;
        QString newCaption;
        // Undo's caption; without one Undo shows a picture.
        QString undoCaption = {};
        // The New button's name where it is not ButtonPlus_New_<kind>.
        QString newName = {};
        // What a click on Save does where it asks something before Save.
        std::function<void()> save = {};
    };
    // The editor's members the four buttons are made into.
    struct Buttons {
        ButtonPlus*& New;
        ButtonPlus*& Save;
        ButtonPlus*& Undo;
        ButtonPlus*& Delete;
    };
    QHBoxLayout* makeButtons(const ButtonSet& set, const Buttons& into);
    // The panel that goes above the editor's list: the grid of captions and boxes, then the buttons.
    static QWidget* makePanel(const QString& name, QGridLayout* grid, QHBoxLayout* buttons, QWidget* parent = nullptr);
    // The whole text of the box is selected each time it gets the focus (SelectAllText).
    static void selectAllOnFocus(QLineEdit* box);

    // A refusal: the text in a notice of 10 seconds, kind 2. Always false, for `return refuse(...)`.
    static bool refuse(const QString& text);
    // The question before overwriting or deleting: a Yes/No box with the question icon, prompt
    // message `promptId` + `subject` + `tail`, title message promptId + 1. True on Yes only.
    bool confirm(int promptId, const QString& subject, const QString& tail = QStringLiteral("?")) const;
    // The same box with a prompt and a title of the caller's own.
    bool ask(const QString& prompt, const QString& title) const;

    // Runs the steps of a save as reportOnDataError does, but a save refused because another
    // program changed the record since the editor read it is said so, with the offer to load the
    // stored record in place of what the editor holds (reloadRecord). True when the step ran to
    // its end.
    template <typename Step> bool reportSave(Step&& step) {
        try {
            std::forward<Step>(step)();
            return true;
        } catch (const records::TypingError& e) {
            ShowPopUpMessage(e.description(), 10, 2);
            return false;
        } catch (const DataError& e) {
            if (e.number() == DataError::ModificatoAltrove)
                offerReload(e.description());
            else
                ShowPopUpMessage(e.description(), 10, 1);
            return false;
        }
    }
    void offerReload(const QString& why);

protected:
    RecordsHost& host() const { return m_host; }

    // --- the steps every editor takes, each driven by the editor's message IDs ---
    // A vehicle is loaded: false, with the refusal `refusalId`, when no plate is current.
    bool vehicleLoaded(int refusalId) const;
    // The current plate is stored: false, with the notice `unknownId` followed by the plate and
    // "!", when it is not; a failure of the data component is shown and gives false.
    bool vehicleStored(int unknownId) const;
    // Both, in that order.
    bool vehicleKnown(int noVehicleId, int unknownId) const {
        return vehicleLoaded(noVehicleId) && vehicleStored(unknownId);
    }
    // The key of the current vehicle, for the record being built; DataError when it cannot be had.
    qint32 currentVehicleId() const;
    // What New asks first: a vehicle is loaded (refusal `noVehicleId`), and a record being
    // entered is dropped only on Yes to the question `againId` (title againId + 1).
    bool mayStartNewRecord(int noVehicleId, int againId);

    // The delete sequence of a record of the editor's list. Without a selected record nothing
    // happens and nothing is said; a record that could not be read or removed is said so and
    // stays where it is.
    struct DeleteSteps {
        // The refusal when no vehicle is loaded; 0 when the editor does not check it.
        int noVehicleId = 0;
        // The key of the list's selected row (0 when none), asked after the vehicle check.
        std::function<qint32()> selected;
        // The question: prompt message `promptId`, the stored record's date or description
        // (`subject`, read from the key), `tail`; title message promptId + 1.
        int promptId = 0;
        std::function<QString(qint32)> subject;
        QString tail = QStringLiteral("?");
        // The removal, then what follows it once it is done (the clearing, the lists' reload).
        std::function<void(qint32)> remove;
        std::function<void()> after;
    };
    void deleteSelected(const DeleteSteps& steps);
    // A stored record read for a question only: a failure gives the empty record.
    template <typename Read> static auto readOrEmpty(Read&& read) {
        decltype(read()) r{};
        skipOnDataError([&] { r = read(); });
        return r;
    }

    // --- hooks ---
    // Checks before New; false ends it (the hook shows its own refusal or question).
    virtual bool mayStartNew() { return true; }
    virtual void clearEditor() = 0;
    // After the clearing of New, before the flag is set (default values of a new record).
    virtual void prepareNew() {}
    // The box that takes the focus after New and Undo, and what shows it (the editor's tab).
    virtual QWidget* firstBox() const = 0;
    virtual void showEditor();
    virtual bool insertRecord() = 0;
    virtual bool updateRecord() = 0;
    virtual void deleteRecord() = 0;
    // The record of a clicked row into the editor. An editor without a list of its own (the
    // vehicle, loaded by its plate) keeps it empty.
    virtual void showRecord(qint32 /*id*/) {}
    // The new-record state after Undo, what Undo sets after the clearing (default values of the
    // new record) and the box that takes the focus after it.
    virtual bool newAfterUndo() const { return true; }
    virtual void prepareUndo() {}
    virtual QWidget* undoBox() const { return firstBox(); }
    // Where the focus goes after Undo: by default undoBox(), its tab shown.
    virtual void focusAfterUndo();
    // The stored record into the editor again, after another program changed it (offerReload).
    virtual void reloadRecord() {}
    // The texts the editor composes itself, after a language switch.
    virtual void retranslate() {}

    // Each box of an editor's array that gets the focus calls boxGotFocus with its index.
    void watchFocus(QWidget* box, int index);
    virtual void boxGotFocus(int /*index*/) {}

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusBox(QWidget* box);

    RecordsHost& m_host;
    bool RecordsHost::*m_flag;
    int m_tab;
};
