#pragma once

// What the tests of the record editors share on top of MainFixture: a window with one vehicle
// loaded, typing into an editor's boxes, selecting a list row by its record's id, and the place of
// an editor's panel on its tab.

#include "support/MainFixture.h"

#include "platform/ListView.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>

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

// The first value of the first row of `sql` on the database file itself, through a connection of
// its own (not the program's); an invalid QVariant when the query gives no row.
inline QVariant fileValue(const QString& file, const QString& sql) {
    QVariant v;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("file-value"));
        db.setDatabaseName(file);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(file));
        QSqlQuery q(db);
        if (q.exec(sql) && q.next())
            v = q.value(0);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("file-value"));
    return v;
}

// What the newest row of `table` holds in `column`, read from the file itself.
inline QVariant newestInFile(const QString& file, const QString& table, const QString& column) {
    return fileValue(file, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid DESC LIMIT 1").arg(column, table));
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

// The place in `layout` of the item that holds `widget`, itself or in a row of its own (a panel
// beside a picker bar); -1 when none does.
inline int indexHolding(QLayout* layout, QWidget* widget) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        QWidget* held = item->widget();
        if (held == widget || (held && held->isAncestorOf(widget)) ||
            (item->layout() && item->layout()->indexOf(widget) >= 0))
            return i;
    }
    return -1;
}

// The editor's panel is the first thing above its list on its tab page (on a tab with a picker
// bar, in the column beside the bar); while the list is hidden (empty) the panel keeps its own
// height at the top of the page.
inline void checkAboveList(Main& w, int tab, QWidget* panel, QWidget* list) {
    QWidget* page = w.TabPage(tab);
    QWidget* column = list->parentWidget();
    QVERIFY(column == page || page->isAncestorOf(column));
    auto* layout = qobject_cast<QBoxLayout*>(column->layout());
    QVERIFY(layout);
    QCOMPARE(indexHolding(layout, panel), 0);
    QVERIFY(layout->indexOf(list) > 0);
    QVERIFY(list->isHidden());
    w.SelectTab(tab);
    layout->activate();
    QCOMPARE(panel->height(), panel->sizeHint().height());
    QCOMPARE(panel->mapTo(page, QPoint(0, 0)).y(), page->layout()->contentsRect().top());
}

} // namespace editortest
