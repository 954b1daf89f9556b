#pragma once

// The two picker bars beside the record editors: the activity bar (the activity catalogue grouped
// by its group, `Tipo`) beside the scheduled-activity editor, and the cost bar (the descriptions
// of the current vehicle's costs grouped by cost type) beside the cost editor. A click copies the
// entry into the editor's boxes; an activity comes with the group of the section it was clicked
// in.
//
// Both bars are rebuilt whenever the current vehicle's records are reloaded, every section
// closed; the activity bar also when the window builds its vehicle bar. A section the user opens
// or closes has its state written to the settings store under the section's key (the key space
// of the vehicle bar), which the bars never read back.
//
// Failures: a build that meets a data-component error leaves quietly with what it built; the cost
// click skips a failing step (the type box keeps its text).

#include "interfaces/data/Records.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class ExplorerBar;
class ExplorerBarEntry;
class ExplorerBarSection;
class QLineEdit;
class QWidget;
class RecordsHost;

class BarreTipi : public QObject {
    Q_OBJECT

public:
    // The bars are made as children of `barsParent` (the window moves them beside their editors).
    BarreTipi(RecordsHost& host, QWidget* barsParent, QObject* parent = nullptr);

    // The boxes an entry click fills: the activity and group boxes of the activity editor, the
    // description and cost-type boxes of the cost editor. Until they are set (or once a box is
    // gone) a click leaves that box alone.
    void setAttivitaBoxes(QLineEdit* attivita, QLineEdit* tipo);
    void setCostiBoxes(QLineEdit* descrizione, QLineEdit* tipoCosto);

    void BarInitAttivita();
    void BarInitCosti();
    // The first entry of each distinct group, in catalogue order (groups compared exactly).
    static QList<TipoAttivitaRec> DistinctTipiAttivita(const QList<TipoAttivitaRec>& catalogo);

    void vbalExplorerBarCtl_Attivita_ItemClick(ExplorerBarEntry* entry);
    void vbalExplorerBarCtl_Costi_ItemClick(ExplorerBarEntry* entry);
    void vbalExplorerBarCtl_Attivita_BarStateChange(ExplorerBarSection* section);
    void vbalExplorerBarCtl_Costi_BarStateChange(ExplorerBarSection* section);

    ExplorerBar* vbalExplorerBarCtl_Attivita = nullptr;
    ExplorerBar* vbalExplorerBarCtl_Costi = nullptr;

private:
    ExplorerBar* makeBar(const char* name, const QString& tooltip, QWidget* parent);
    // Empties the bar and runs `fill` with its redraw off; a data-component error ends the fill.
    template <typename Fill> void build(ExplorerBar& bar, Fill&& fill);
    // A closed section with the look of the vehicle-management section.
    static ExplorerBarSection* addSection(ExplorerBar& bar, const QString& key, const QString& title);

    RecordsHost& m_host;
    QPointer<QLineEdit> m_attivita;
    QPointer<QLineEdit> m_tipo;
    QPointer<QLineEdit> m_descrizioneCosto;
    QPointer<QLineEdit> m_tipoCosto;
};
