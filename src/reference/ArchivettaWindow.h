#pragma once

// What the reference windows share: filter boxes typed into and searched with Enter, the AND/OR
// pair that chooses how the filters combine, the result grid with its context menu
// ("Scegli colonne", "Stampa") and the tab caption that shows the search state and the count.
// A window is described by a table (caption, boxes, captions of the count, module name for
// errors) and its search; ArchivettaTableWindow puts the two together for one kind of record.
//
// Each window is one instance, shown modeless and owned by the main window, created when first
// shown and deleted when the user closes it (ShowArchivettaWindow).

#include "interfaces/refdata/Archivetta.h"
#include "platform/ButtonPlus.h"
#include "platform/ReportGrid.h"
#include "platform/TabStrip.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;

class ArchivettaWindow : public QWidget {
    Q_OBJECT

public:
    // The numbers every search passes on after its filters; the search mode (Archivetta::ModeAnd or
    // ModeOr) follows them.
    static constexpr qint32 kMaxRows = 100000;
    static constexpr qint32 kFirstRow = -1;
    static constexpr qint32 kReserved = 40;

    // One filter box: its control name, its label and tooltip (UTF-8), the position of its text
    // among the search's filters, and the page it lies on (0: the result page; the postal window
    // places the others itself).
    struct Filter {
        const char* name;
        const char* label;
        const char* tooltip;
        int argument;
        int page = 0;
    };
    struct Kind {
        const char* name; // the window's name (its layout files are named after it)
        const char* caption;
        std::vector<Filter> filters; // in tab order
        int arguments;               // how many filter texts the search takes
        const char* countCaption;
        const char* emptyCaption;
        const char* module; // for the error reporter
    };

    // The window's set-up once it is made: the common window set-up, then the column sets.
    void Form_Load();

    // The box with that control name (nullptr when the window has none).
    QLineEdit* filterBox(const QString& name) const;
    const QList<QLineEdit*>& filterBoxes() const { return m_boxes; }

    void ButtonPlus_AND_Click() { SelectAND(); }
    void ButtonPlus_OR_Click() { SelectOR(); }
    void SelectAND();
    void SelectOR();
    // 20 while AND is pressed, else 10.
    qint32 GetSearchMode() const;

    // What Enter in a filter box does: the search with every box's text, trimmed.
    void Search();
    // A mouse button on the result grid (1 left, 2 right): the right one opens menu_hidden there.
    virtual void ReportControl_1_MouseButton(int button, int shift, int x, int y);
    void menu_scegli_colonne_Click();
    void menu_stampa_Click();

    TabStrip* SmartTab1 = nullptr;
    ReportGrid* ReportControl_1 = nullptr;
    QList<QLabel*> Label14;
    ButtonPlus* ButtonPlus_AND = nullptr;
    ButtonPlus* ButtonPlus_OR = nullptr;
    QMenu* menu_hidden = nullptr;
    QAction* menu_scegli_colonne = nullptr;
    QAction* menu_stampa = nullptr;

protected:
    ArchivettaWindow(const Kind& kind, QWidget* owner);

    const Kind& kind() const { return m_kind; }
    // Points the window's named box members at the boxes, in tab order.
    void bindBoxes(std::initializer_list<QLineEdit**> members);
    // The filters of the result page, the AND/OR pair and the result grid: the content of tab 0
    // of SmartTab1 unless the window places it elsewhere.
    QWidget* resultPage() const { return m_resultPage; }

    virtual void InitColumns() = 0;
    // The search with the filter texts in the search's order, and the display of its result.
    virtual void SearchWith(const QStringList& filters, qint32 mode) = 0;

    // What every populate does: the count caption and the fill when there are records, the empty
    // caption and an empty grid otherwise. A failure goes to the error reporter under the module
    // and procedure names given; the window stays as the failure left it.
    static void showResult(TabStrip& tabs, int tab, ReportGrid& grid, qsizetype count, const QString& countCaption,
                           const QString& emptyCaption, const QString& module, const QString& procedure,
                           const std::function<void()>& fill);

private:
    void setPressedColours(ButtonPlus* pressed, ButtonPlus* released);

    const Kind& m_kind;
    QWidget* m_resultPage = nullptr;
    QList<QLineEdit*> m_boxes;
};

// A window that searches one kind of record and shows it in ReportControl_1.
template <typename Rec> class ArchivettaTableWindow : public ArchivettaWindow {
public:
    // What the window calls; tests may put failing ones in.
    struct Calls {
        QList<Rec> (*search)(const QStringList& filters, qint32 mode);
        void (*columns)(ReportGrid& grid, const QString& layoutName);
        void (*fill)(ReportGrid& grid, const QList<Rec>& records);
    };

    void populate(const QList<Rec>& records) {
        showResult(*SmartTab1, 0, *ReportControl_1, records.size(), QString::fromUtf8(kind().countCaption),
                   QString::fromUtf8(kind().emptyCaption), QString::fromUtf8(kind().module), QStringLiteral("populate"),
                   [&] { m_calls.fill(*ReportControl_1, records); });
    }

    Calls& calls() { return m_calls; }

protected:
    ArchivettaTableWindow(const Kind& kind, const Calls& calls, QWidget* owner)
        : ArchivettaWindow(kind, owner), m_calls(calls) {}

    void InitColumns() override { m_calls.columns(*ReportControl_1, QString()); }
    void SearchWith(const QStringList& filters, qint32 mode) override { populate(m_calls.search(filters, mode)); }

    Calls m_calls;
};

// The open instance of a reference window (nullptr while it is closed).
template <typename W> QPointer<W>& archivettaWindowSlot() {
    static QPointer<W> window;
    return window;
}

// Shows the window, owned by `owner`: made and loaded first when it is not open, brought forward
// with its results as they are when it is.
template <typename W> W* ShowArchivettaWindow(QWidget* owner) {
    QPointer<W>& slot = archivettaWindowSlot<W>();
    if (!slot) {
        slot = new W(owner);
        slot->Form_Load();
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot;
}
