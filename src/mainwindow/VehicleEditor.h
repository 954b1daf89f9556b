#pragma once

// The vehicle editor of the main window's first tab, on the shared record-editor base: one field
// table gives the clearing, the filling and the reading of its boxes. The window keeps the
// operations by their names (ClearVeicolo, SaveVeicolo, NewVeicolo, DeleteVeicolo) and hands
// them to this editor.

#include "interfaces/data/Records.h"
#include "records/FieldTable.h"

class Main;

class VehicleEditor : public records::FieldEditor<VeicoloRec> {
    Q_OBJECT

public:
    explicit VehicleEditor(Main& main);

    void setUnitCaptions(const QString& distance, const QString& capacity) override;

    // The identification frame names the loaded vehicle: message 237, `vehicle`, message 238. The
    // vehicle part is kept so that a language switch puts the caption back in the new language.
    void setIdentificationCaption(const QString& vehicle);

    void fill(const VeicoloRec& v) { fillFields(v); }
    // The record of the boxes; DataError when a number box does not convert.
    VeicoloRec record() const { return readFields(true); }

    // The captions of the editor's own pages, in the current language.
    static QString pageCaption(int page);

protected:
    const records::FieldTable<VeicoloRec>& fields() const override;
    QLineEdit* textBox(int index) const override;
    QCheckBox* checkBox(int index) const override;
    DatePicker* datePicker(int index) const override;
    QString saveSource() const override { return QStringLiteral("Main.SaveVeicolo"); }

    bool mayStartNew() override;
    void clearEditor() override;
    void prepareNew() override;
    QWidget* firstBox() const override;
    void showEditor() override;
    // The registry writes a vehicle by its plate, so inserting and updating are one save.
    bool insertRecord() override { return write(); }
    bool updateRecord() override { return write(); }
    void deleteRecord() override;
    void reloadRecord() override;
    void retranslate() override;

private:
    bool write();

    Main& m_main;
    QString m_vehicleCaption;
};
