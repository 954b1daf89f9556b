#pragma once

// The one column chooser window of the program ("Scegli le colonne"), holding FieldChooser1. It is
// unloaded and loaded afresh each time it is opened, so at most one is open, for one grid.

#include <QWidget>

class FieldChooser;
class ReportGrid;

class FieldsChooser : public QWidget {
    Q_OBJECT

public:
    explicit FieldsChooser(QWidget* owner = nullptr);
    ~FieldsChooser() override;

    void Form_Load();
    // FieldChooser1 4 pixels inside every edge.
    void Form_Resize();

    // The window open now (nullptr when none).
    static FieldsChooser* current();
    // Closes and deletes the open window, if any.
    static void unload();
    // Unloads the open window and loads a new one owned by `owner` (a window of its own).
    static FieldsChooser* load(QWidget* owner);

    FieldChooser* FieldChooser1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
