#pragma once

// What the tests of the record editors share on top of MainFixture: a window with one vehicle
// loaded, typing into an editor's boxes, selecting a list row by its record's id, and the place of
// an editor's panel on its tab.

#include "support/MainFixture.h"

#include "platform/ListView.h"

#include <QBoxLayout>
#include <QLineEdit>

namespace editortest {

// A fresh database holding the vehicle `targa` (its id into `idVeicolo`), and a new main window
// with that vehicle loaded; nothing asked or shown so far.
inline std::unique_ptr<Main> windowWithVehicle(MainFixture& f, const QString& targa, qint32& idVeicolo) {
    f.reset();
    idVeicolo = f.addVehicle(targa);
    auto w = f.newMain();
    MainFixture::clickPlate(*w, targa);
    f.dialogs.clearCalls();
    MainFixture::clearPopups();
    return w;
}

// Each box emptied, then its text typed into it key by key.
inline void type(QLineEdit* const* boxes, const QStringList& texts) {
    for (int i = 0; i < texts.size(); ++i) {
        boxes[i]->clear();
        QTest::keyClicks(boxes[i], texts[i]);
    }
}

// Selects the row of the record `id` ("ID:" + id).
inline void selectRecord(ListView& list, qint32 id) {
    const int row = list.findItem(QStringLiteral("ID:%1").arg(id));
    QVERIFY(row >= 0);
    list.selectRow(row);
}

// The editor's panel is the first thing on its tab page, above the list; while the list is hidden
// (empty) the panel keeps its own height at the top of the page.
inline void checkAboveList(Main& w, int tab, QWidget* panel, QWidget* list) {
    QWidget* page = w.TabPage(tab);
    auto* layout = qobject_cast<QBoxLayout*>(page->layout());
    QVERIFY(layout);
    QCOMPARE(layout->indexOf(panel), 0);
    QVERIFY(layout->indexOf(list) > 0);
    QVERIFY(list->isHidden());
    w.SelectTab(tab);
    layout->activate();
    QCOMPARE(panel->height(), panel->sizeHint().height());
    QCOMPARE(panel->y(), layout->contentsRect().top());
}

} // namespace editortest
