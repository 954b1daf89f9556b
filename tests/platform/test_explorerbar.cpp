#include "platform/ExplorerBar.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

QStringList entryKeys(const ExplorerBarSection* s) {
    QStringList keys;
    for (const ExplorerBarEntry* e : s->entries())
        keys << e->key();
    return keys;
}

QStringList sectionKeys(const ExplorerBar& bar) {
    QStringList keys;
    for (const ExplorerBarSection* s : bar.sections())
        keys << s->key();
    return keys;
}

QIcon colourIcon(Qt::GlobalColor c) {
    QPixmap p(16, 16);
    p.fill(c);
    return QIcon(p);
}

} // namespace

class TestExplorerBar : public QObject {
    Q_OBJECT

private slots:
    void sectionsByPositionAndKey() {
        ExplorerBar bar;
        bar.addSection("GestioneVeicoli", "Gestione");
        bar.addSection("Veicoli", "Veicoli 0");
        bar.addSection("Primo", "first", 0);
        bar.addSection("Fondo", "past the end", 99);
        QCOMPARE(sectionKeys(bar), (QStringList{"Primo", "GestioneVeicoli", "Veicoli", "Fondo"}));
        QCOMPARE(bar.sectionCount(), 4);
        QCOMPARE(bar.sectionAt(2)->key(), QString("Veicoli"));
        QVERIFY(bar.sectionAt(4) == nullptr);
        QVERIFY(bar.sectionAt(-1) == nullptr);
        // Keys are compared exactly.
        QVERIFY(bar.section("veicoli") == nullptr);
        QCOMPARE(bar.section("Veicoli")->title(), QString("Veicoli 0"));
        QVERIFY(bar.removeSection("Primo"));
        QVERIFY(!bar.removeSection("Primo"));
        QCOMPARE(sectionKeys(bar), (QStringList{"GestioneVeicoli", "Veicoli", "Fondo"}));
        bar.clearSections();
        QCOMPARE(bar.sectionCount(), 0);
        QCOMPARE(bar.entryCount(), 0);
    }

    void sectionProperties() {
        ExplorerBar bar;
        ExplorerBarSection* s = bar.addSection("GestioneVeicoli", "Gestione veicoli");
        s->setTitle("Veicoli 12");
        s->setTooltip("Comandi");
        QPixmap pic(44, 50);
        pic.fill(Qt::blue);
        s->setPicture(pic);
        s->setSpecial(true);
        QCOMPARE(s->title(), QString("Veicoli 12"));
        QCOMPARE(s->tooltip(), QString("Comandi"));
        QCOMPARE(s->picture().size(), QSize(44, 50));
        QVERIFY(s->special());
        QCOMPARE(s->bar(), &bar);
    }

    void entries() {
        ExplorerBar bar;
        bar.setEntryIcons({colourIcon(Qt::red), colourIcon(Qt::green)});
        ExplorerBarSection* s = bar.addSection("Veicoli", "Veicoli");
        ExplorerBarEntry* plate = s->addEntry("[#VeicoloDaLeggere#]7", "AB123CD", 1);
        ExplorerBarEntry* info = s->addEntry("[#VeicoloInfo]7", "Fiat Panda", -1, ExplorerBarEntry::PlainText);
        s->addEntry("Primo", "first", -1, ExplorerBarEntry::Link, 0);
        plate->setTag("AB123CD");
        plate->setBold(true);
        plate->setTooltip("Veicolo Fiat Panda targato AB123CD");
        info->setTag("AB123CD");
        info->setSpaceAfter(4);

        QCOMPARE(entryKeys(s), (QStringList{"Primo", "[#VeicoloDaLeggere#]7", "[#VeicoloInfo]7"}));
        QCOMPARE(s->entryCount(), 3);
        QCOMPARE(bar.entryCount(), 3);
        QCOMPARE(s->entryAt(1), plate);
        QCOMPARE(s->entry("[#VeicoloInfo]7"), info);
        QCOMPARE(bar.findEntry("[#VeicoloInfo]7"), info);
        QVERIFY(bar.findEntry("nothing") == nullptr);
        QCOMPARE(plate->text(), QString("AB123CD"));
        QCOMPARE(plate->tag(), QString("AB123CD"));
        QVERIFY(plate->bold());
        QCOMPARE(plate->iconIndex(), 1);
        QVERIFY(!bar.entryIcon(plate->iconIndex()).isNull());
        QVERIFY(bar.entryIcon(5).isNull());
        QCOMPARE(plate->kind(), ExplorerBarEntry::Link);
        QCOMPARE(info->kind(), ExplorerBarEntry::PlainText);
        QCOMPARE(info->spaceAfter(), 4);
        QCOMPARE(plate->tooltip(), QString("Veicolo Fiat Panda targato AB123CD"));
        QCOMPARE(plate->section(), s);
        // The space after an entry makes it taller.
        QVERIFY(s->entryRect(info).height() > s->entryRect(plate).height());
        QVERIFY(s->entryRect(plate).top() >= s->entryRect(s->entryAt(0)).bottom());
        // An entry of another section is not drawn in this one.
        ExplorerBarEntry* elsewhere = bar.addSection("Altro", "Altro")->addEntry("x", "x");
        QVERIFY(s->entryRect(elsewhere).isEmpty());
    }

    void textColourAsBgr_data() {
        QTest::addColumn<quint32>("bgr");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("255 is red") << quint32(255) << QColor(255, 0, 0);
        QTest::newRow("blue") << quint32(0xFF0000) << QColor(0, 0, 255);
        QTest::newRow("mixed") << quint32(0x00204080) << QColor(0x80, 0x40, 0x20);
    }
    void textColourAsBgr() {
        QFETCH(quint32, bgr);
        QFETCH(QColor, colour);
        ExplorerBar bar;
        ExplorerBarEntry* e = bar.addSection("S", "S")->addEntry("k", "t");
        e->setTextColourRgb(bgr);
        QCOMPARE(e->textColour(), colour);
        QCOMPARE(e->textColourRgb(), bgr);
    }

    void removingEntries() {
        ExplorerBar bar;
        ExplorerBarSection* s = bar.addSection("Veicoli", "Veicoli");
        for (const char* k : {"a1", "a2", "b1", "b2", "b3", "c1"})
            s->addEntry(k, k);
        QVERIFY(s->removeEntry("b2"));
        QVERIFY(!s->removeEntry("b2"));
        QVERIFY(s->removeEntry("a1"));
        QCOMPARE(entryKeys(s), (QStringList{"a2", "b1", "b3", "c1"}));
        QVERIFY(bar.findEntry("b2") == nullptr);
        s->clearEntries();
        QCOMPARE(s->entryCount(), 0);
    }

    void userOpensAndClosesWithTheMouse() {
        ExplorerBar bar;
        ExplorerBarSection* s = bar.addSection("GestioneVeicoli", "Gestione");
        ExplorerBarEntry* e = s->addEntry("NuovoVeicolo", "Nuovo");
        bar.resize(250, 400);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(s->state(), int(ExplorerBarSection::Open));
        QVERIFY(s->entryView()->isVisible());
        QVERIFY(!s->entryRect(e).isEmpty());

        QSignalSpy bySection(&bar, &ExplorerBar::barStateChange);
        QSignalSpy byKey(&bar, &ExplorerBar::sectionStateChanged);
        QWidget* header = s->findChildren<QWidget*>().first();
        QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(20, header->height() / 2));
        QCOMPARE(s->state(), int(ExplorerBarSection::Closed));
        QVERIFY(!s->entryView()->isVisible());
        QCOMPARE(bySection.count(), 1);
        QCOMPARE(bySection.at(0).at(0).value<ExplorerBarSection*>(), s);
        QCOMPARE(byKey.count(), 1);
        QCOMPARE(byKey.at(0).at(0).toString(), QString("GestioneVeicoli"));
        QCOMPARE(byKey.at(0).at(1).toInt(), int(ExplorerBarSection::Closed));

        s->clickHeader();
        QCOMPARE(s->state(), int(ExplorerBarSection::Open));
        QVERIFY(s->entryView()->isVisible());
        QCOMPARE(byKey.count(), 2);
        QCOMPARE(byKey.at(1).at(1).toInt(), int(ExplorerBarSection::Open));
    }

    void stateSetFromCodeIsNotReported() {
        ExplorerBar bar;
        ExplorerBarSection* s = bar.addSection("Veicoli", "Veicoli");
        bar.addSection("Altro", "Altro");
        QSignalSpy spy(&bar, &ExplorerBar::barStateChange);
        s->setState(ExplorerBarSection::Closed);
        QVERIFY(!s->isOpen());
        // Any value but 0 is open, as the stored 16-bit state may be anything.
        s->setState(-1);
        QCOMPARE(s->state(), int(ExplorerBarSection::Open));
        QVERIFY(bar.collapseSection("Veicoli"));
        QVERIFY(!s->isOpen());
        QVERIFY(bar.expandSection("Veicoli"));
        QVERIFY(s->isOpen());
        QVERIFY(!bar.expandSection("veicoli"));
        QVERIFY(bar.section("Altro")->isOpen());
        QCOMPARE(spy.count(), 0);
    }

    void entryClickWithTheMouse_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("link") << int(ExplorerBarEntry::Link);
        QTest::newRow("plain text") << int(ExplorerBarEntry::PlainText);
    }
    void entryClickWithTheMouse() {
        QFETCH(int, kind);
        ExplorerBar bar;
        ExplorerBarSection* s = bar.addSection("Veicoli", "Veicoli");
        s->addEntry("first", "first");
        ExplorerBarEntry* e = s->addEntry("[#VeicoloInfo]3", "Fiat Panda", -1, ExplorerBarEntry::Kind(kind));
        bar.resize(250, 400);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));

        // The view is laid out at its full height, so that the click lands on the entry.
        QWidget* view = s->entryView();
        QCOMPARE(view->height(), view->sizeHint().height());
        const QPoint onEntry = s->entryRect(e).topLeft() + QPoint(30, 5);
        QSignalSpy byEntry(&bar, &ExplorerBar::itemClick);
        QSignalSpy byKey(&bar, &ExplorerBar::entryClicked);
        QTest::mouseClick(view, Qt::LeftButton, {}, onEntry);
        QCOMPARE(byEntry.count(), 1);
        QCOMPARE(byEntry.at(0).at(0).value<ExplorerBarEntry*>(), e);
        QCOMPARE(byKey.count(), 1);
        QCOMPARE(byKey.at(0).at(0).toString(), QString("[#VeicoloInfo]3"));
        QCOMPARE(byKey.at(0).at(1).toString(), QString("Veicoli"));
        // A right click is not a click.
        QTest::mouseClick(view, Qt::RightButton, {}, onEntry);
        QCOMPARE(byEntry.count(), 1);
        // Below the last entry there is nothing to click.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(30, s->entryRect(e).bottom() + 1));
        QCOMPARE(byEntry.count(), 1);
        e->click();
        QCOMPARE(byEntry.count(), 2);
    }

    void handlerMayRemoveTheClickedEntry() {
        ExplorerBar bar;
        ExplorerBarSection* s = bar.addSection("Veicoli", "Veicoli");
        s->addEntry("[#VeicoloDaLeggere#]1", "AA000AA")->setTag("AA000AA");
        s->addEntry("[#VeicoloInfo]1", "Fiat Uno")->setTag("AA000AA");
        s->addEntry("[#VeicoloDaLeggere#]2", "BB111BB")->setTag("BB111BB");
        bar.resize(250, 400);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        connect(&bar, &ExplorerBar::itemClick, &bar, [s](ExplorerBarEntry* clicked) {
            const QString tag = clicked->tag();
            for (ExplorerBarEntry* e : QList<ExplorerBarEntry*>(s->entries()))
                if (e->tag() == tag)
                    s->removeEntry(e->key());
        });
        QTest::mouseClick(s->entryView(), Qt::LeftButton, {},
                          s->entryRect(s->entry("[#VeicoloInfo]1")).topLeft() + QPoint(30, 5));
        QCOMPARE(entryKeys(s), QStringList{"[#VeicoloDaLeggere#]2"});
        QCOMPARE(s->entryModel()->rowCount(), 1);
        // The one left is where the first was, and answers a click there.
        QSignalSpy clicks(&bar, &ExplorerBar::entryClicked);
        QTest::mouseClick(s->entryView(), Qt::LeftButton, {}, QPoint(30, 5));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toString(), QString("[#VeicoloDaLeggere#]2"));
    }

    void entriesAddedWhileShownAreLaidOut() {
        ExplorerBar bar;
        bar.resize(250, 600);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        bar.setRedraw(false);
        ExplorerBarSection* s = bar.addSection("Veicoli", "Veicoli");
        for (int i = 0; i < 6; ++i)
            s->addEntry(QString("k%1").arg(i), QString("entry %1").arg(i))->setSpaceAfter(i % 2 ? 4 : 0);
        bar.setRedraw(true);
        QCoreApplication::processEvents();
        QWidget* view = s->entryView();
        QVERIFY(view->isVisible());
        QCOMPARE(view->height(), view->sizeHint().height());
        int y = -1;
        for (ExplorerBarEntry* e : s->entries()) {
            const QRect r = s->entryRect(e);
            QVERIFY(r.top() > y);
            QVERIFY(r.bottom() < view->height());
            QCOMPARE(s->entryView()->rowAt(r.center()), s->entryModel()->rowOf(e));
            y = r.top();
        }
    }

    // A title longer than the bar is wide shows whole, on more lines, inside the bar.
    void longTitleShowsWhole() {
        ExplorerBar bar;
        bar.resize(220, 400);
        const QString title = QStringLiteral("Costi: Manutenzione straordinaria programmata");
        ExplorerBarSection* s = bar.addSection("Costi", title);
        s->addEntry("k", "entry");
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCoreApplication::processEvents();
        QLabel* label = nullptr;
        for (QLabel* l : s->findChildren<QLabel*>())
            if (l->text() == title)
                label = l;
        QVERIFY(label);
        QVERIFY2(label->mapTo(&bar, QPoint(label->width(), 0)).x() <= bar.viewport()->width(),
                 "the title runs past the bar");
        const QRect needed =
            label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, title);
        QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(label->width())
                                .arg(label->height())));
    }

    // A section of thousands of entries is one view: its widgets do not grow with the entries,
    // and a click anywhere finds the entry drawn there.
    void manyEntriesAreRowsOfOneView() {
        ExplorerBar bar;
        ExplorerBarSection* s = bar.addSection("Veicoli", "Veicoli");
        const int widgetsEmpty = int(s->findChildren<QWidget*>().size());
        constexpr int kEntries = 20000;
        bar.setRedraw(false);
        for (int i = 0; i < kEntries; ++i)
            s->addEntry(QString("k%1").arg(i), QString("entry %1").arg(i))->setSpaceAfter(i % 3 == 2 ? 4 : 0);
        bar.setRedraw(true);
        QCOMPARE(int(s->findChildren<QWidget*>().size()), widgetsEmpty);
        bar.resize(250, 400);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        ExplorerBarEntryView* view = s->entryView();
        QCOMPARE(view->height(), view->sizeHint().height());
        QCOMPARE(view->height(), s->entryRect(s->entryAt(kEntries - 1)).bottom() + 1);
        QSignalSpy clicks(&bar, &ExplorerBar::entryClicked);
        for (const int row : {0, 1, 2, 3, 9999, kEntries - 1}) {
            const QRect r = s->entryRect(s->entryAt(row));
            bar.ensureVisible(0, view->mapTo(bar.widget(), r.center()).y());
            QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(30, r.bottom()));
            QCOMPARE(clicks.last().at(0).toString(), QString("k%1").arg(row));
        }
        QCOMPARE(view->rowAt(QPoint(30, view->height())), -1);
    }

    void entriesAreRowsOfAModel() {
        ExplorerBar bar;
        bar.setEntryIcons({colourIcon(Qt::red)});
        ExplorerBarSection* s = bar.addSection("Veicoli", "Veicoli");
        QAbstractItemModelTester tester(s->entryModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        ExplorerBarEntry* plate = s->addEntry("[#VeicoloDaLeggere#]7", "AB123CD", 0);
        plate->setTag("AB123CD");
        plate->setTooltip("Fiat Panda AB123CD");
        ExplorerBarEntry* due = s->addEntry("[#VeicoloCoda#]7", "Scadenze", -1, ExplorerBarEntry::PlainText);
        due->setTextColourRgb(255);
        s->addEntry("first", "first", -1, ExplorerBarEntry::Link, 0);
        const QAbstractItemModel* m = s->entryModel();
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->index(1, 0).data().toString(), QString("AB123CD"));
        QCOMPARE(m->index(1, 0).data(Qt::ToolTipRole).toString(), QString("Fiat Panda AB123CD"));
        QCOMPARE(m->index(1, 0).data(ExplorerBarEntryModel::TagRole).toString(), QString("AB123CD"));
        QVERIFY(!m->index(1, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(m->index(2, 0).data(ExplorerBarEntryModel::KeyRole).toString(), QString("[#VeicoloCoda#]7"));
        QCOMPARE(m->index(2, 0).data(ExplorerBarEntryModel::KindRole).toInt(), int(ExplorerBarEntry::PlainText));
        QCOMPARE(m->index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        QVERIFY(!m->index(2, 0).data(Qt::DecorationRole).isValid());
        QVERIFY(s->removeEntry("[#VeicoloDaLeggere#]7"));
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(s->entryModel()->rowOf(due), 1);
        s->clearEntries();
        QCOMPARE(m->rowCount(), 0);
    }

    void hoverFollowsTheMouse() {
        ExplorerBar bar;
        ExplorerBarSection* s = bar.addSection("Veicoli", "Veicoli");
        ExplorerBarEntry* link = s->addEntry("link", "AB123CD");
        ExplorerBarEntry* plain = s->addEntry("info", "Fiat Panda", -1, ExplorerBarEntry::PlainText);
        bar.resize(250, 400);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        ExplorerBarEntryView* view = s->entryView();
        QTest::mouseMove(view, s->entryRect(link).center());
        QTRY_COMPARE(view->hoveredRow(), 0);
        QCOMPARE(view->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(view, s->entryRect(plain).center());
        QTRY_COMPARE(view->hoveredRow(), 1);
        QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
    }

    // Screen readers (and the end-to-end tests) see each entry as an item of the section's list,
    // with its text, its tooltip and where it is drawn.
    void entriesAreAccessible() {
        ExplorerBar bar;
        ExplorerBarSection* s = bar.addSection("Veicoli", "Veicoli");
        s->addEntry("[#VeicoloDaLeggere#]1", "AA000AA")->setTooltip("Fiat Uno AA000AA");
        s->addEntry("[#VeicoloInfo]1", "Fiat Uno", -1, ExplorerBarEntry::PlainText);
        bar.resize(250, 400);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(s->entryView());
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 2);
        QAccessibleInterface* plate = list->child(0);
        QVERIFY(plate);
        QCOMPARE(plate->role(), QAccessible::ListItem);
        QCOMPARE(plate->text(QAccessible::Name), QString("AA000AA"));
        QCOMPARE(plate->text(QAccessible::Description), QString("Fiat Uno AA000AA"));
        QCOMPARE(plate->parent(), list);
        QCOMPARE(list->indexOfChild(plate), 0);
        QCOMPARE(list->child(0), plate);
        const QRect r = s->entryRect(s->entryAt(0));
        QCOMPARE(plate->rect(), QRect(s->entryView()->mapToGlobal(r.topLeft()), r.size()));
        QCOMPARE(list->childAt(plate->rect().center().x(), plate->rect().center().y()), plate);
        QVERIFY(!plate->state().invisible);
        s->setState(ExplorerBarSection::Closed);
        QVERIFY(plate->state().invisible);
        s->setState(ExplorerBarSection::Open);
        QVERIFY(s->removeEntry("[#VeicoloDaLeggere#]1"));
        QCOMPARE(list->childCount(), 1);
        QCOMPARE(list->child(0)->text(QAccessible::Name), QString("Fiat Uno"));
    }

    void redrawSwitch() {
        ExplorerBar bar;
        bar.setRedraw(false);
        QVERIFY(!bar.updatesEnabled());
        ExplorerBarSection* s = bar.addSection("A", "A");
        for (int i = 0; i < 200; ++i)
            s->addEntry(QString("k%1").arg(i), QString("entry %1").arg(i));
        QVERIFY(!bar.redraw());
        bar.setRedraw(true);
        QVERIFY(bar.updatesEnabled());
        QCOMPARE(bar.entryCount(), 200);
    }
};

QTEST_MAIN(TestExplorerBar)
#include "test_explorerbar.moc"
