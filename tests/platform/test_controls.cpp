#include "interfaces/services/Clock.h"
#include "platform/ButtonPlus.h"
#include "platform/DatePicker.h"
#include "platform/FramePlus.h"
#include "platform/LogoBox.h"
#include "platform/TabStrip.h"
#include "support/ValuePrinters.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString dataFile(const char* name) {
    return QStringLiteral(VELTRANOVA_TEST_DATA "/platform/") + QLatin1String(name);
}

} // namespace

class TestControls : public QObject {
    Q_OBJECT

private slots:
    void init() { ButtonPlus::setMenuPopupsEnabled(false); }
    void cleanup() {
        ButtonPlus::setMenuPopupsEnabled(true);
        appclock::setNow(QDateTime());
    }

    // --- ButtonPlus ---

    void clickLeavesThePressedStateToTheHandler() {
        ButtonPlus b("Non svolte");
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        QSignalSpy clicks(&b, &QAbstractButton::clicked);
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        QVERIFY(!b.isPressed());

        // A toggle handler turns it over itself, once per click.
        connect(&b, &QAbstractButton::clicked, &b, [&b] {
            b.setPressed(!b.isPressed());
            b.setCaption(b.isPressed() ? "Tutte" : "Non svolte");
        });
        QTest::mouseClick(&b, Qt::LeftButton);
        QVERIFY(b.isPressed());
        QCOMPARE(b.caption(), QString("Tutte"));
        QTest::mouseClick(&b, Qt::LeftButton);
        QVERIFY(!b.isPressed());
        QCOMPARE(b.caption(), QString("Non svolte"));
    }

    void clickDropsTheMenuAfterItIsBuilt() {
        ButtonPlus b;
        b.setDropDownOnClick(true);
        QVERIFY(b.hasDropDown());
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        int built = 0;
        connect(&b, &ButtonPlus::aboutToShowMenu, &b, [&] {
            ++built;
            b.clearMenu();
            b.addMenuItem("Gasolio");
            b.addMenuItem("Metano");
            // The owner may ask for the menu again while building it: it drops once.
            b.showMenu();
        });
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(built, 1);
        QCOMPARE(b.menuShowCount(), 1);
        QCOMPARE(b.menuItemCount(), 2);
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(built, 2);
        QCOMPARE(b.menuItemCount(), 2);
    }

    void plainButtonDropsOnlyWhenAsked() {
        ButtonPlus b("Database predefinito");
        b.setDropDown(true);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        QSignalSpy building(&b, &ButtonPlus::aboutToShowMenu);
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(b.menuShowCount(), 0);
        b.showMenu();
        QCOMPARE(b.menuShowCount(), 1);
        QCOMPARE(building.count(), 1);
    }

    void pickReportsTheItemAndMayClearTheMenu() {
        ButtonPlus b;
        b.addMenuItem("**Filtra", "ID:-1");
        b.addMenuItem("Didoz", "thisKey:=7", "tag7");
        QStringList seen;
        connect(&b, &ButtonPlus::menuItemClick, &b,
                [&](int index, const QString& caption, const QString& key, const QString& tag) {
                    b.clearMenu();
                    seen << QString::number(index) << caption << key << tag;
                });
        QVERIFY(b.chooseMenuItem(1));
        QCOMPARE(seen, (QStringList{"1", "Didoz", "thisKey:=7", "tag7"}));
        QCOMPARE(b.menuItemCount(), 0);
        QVERIFY(!b.chooseMenuItem(0));
        QVERIFY(!b.chooseMenuItem(-1));
    }

    void menuItemsLookup() {
        ButtonPlus b;
        b.addMenuItem("Gasolio");
        const int access = b.addMenuItem("Access", "Access");
        QCOMPARE(b.findMenuCaption("GASOLIO"), 0);
        QCOMPARE(b.findMenuCaption("Gasolio "), -1);
        QCOMPARE(b.findMenuCaption("Metano"), -1);
        b.setMenuItemChecked(access, true);
        QVERIFY(b.menuItem(access).checked);
        QVERIFY(!b.menuItem(0).checked);
        QCOMPARE(b.menuItem(9).caption, QString());
    }

    void realPopupPicksWithTheKeyboard() {
        ButtonPlus::setMenuPopupsEnabled(true);
        ButtonPlus b;
        b.setDropDownOnClick(true);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        connect(&b, &ButtonPlus::aboutToShowMenu, &b, [&] {
            b.clearMenu();
            b.addMenuItem("Benzina verde");
            b.addMenuItem("GPL", "", "g");
        });
        QSignalSpy picks(&b, &ButtonPlus::menuItemClick);
        bool sawMenu = false;
        // The menu runs its own loop; answer it from inside once it is up.
        QTimer::singleShot(0, &b, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            sawMenu = menu->actions().size() == 2;
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(&b, Qt::LeftButton);
        QVERIFY(sawMenu);
        QCOMPARE(picks.count(), 1);
        QCOMPARE(picks.at(0).at(1).toString(), QString("GPL"));
        QCOMPARE(picks.at(0).at(3).toString(), QString("g"));
        QVERIFY(!b.isDown());
    }

    // --- TabStrip ---

    void tabsReportTheirChange() {
        TabStrip tabs;
        tabs.addTab("Veicolo", "Informazioni generiche del mezzo");
        tabs.addTab("Attività", "Inserisci qui le azioni manutentive del tuo mezzo");
        tabs.addTab("Rilevamenti");
        QCOMPARE(tabs.count(), 3);
        QCOMPARE(tabs.tabCaption(1), QString("Attività"));
        QCOMPARE(tabs.tabTooltip(0), QString("Informazioni generiche del mezzo"));
        tabs.setTabCaption(2, "Letture");
        QCOMPARE(tabs.tabCaption(2), QString("Letture"));
        QVERIFY(tabs.page(2) != nullptr);

        tabs.resize(500, 300);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        QSignalSpy spy(&tabs, &TabStrip::tabChange);
        tabs.selectTab(2);
        QCOMPARE(tabs.selectedTab(), 2);
        QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(1).center());
        QCOMPARE(tabs.selectedTab(), 1);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toInt(), 2);
        QCOMPARE(spy.at(1).at(0).toInt(), 1);
        tabs.selectTab(1);
        QCOMPARE(spy.count(), 2);
    }

    void tabTextColourCoversLaterTabs() {
        TabStrip tabs;
        tabs.addTab("A");
        tabs.setTextColour(Qt::black);
        tabs.addTab("B");
        QCOMPARE(tabs.tabBar()->tabTextColor(0), QColor(Qt::black));
        QCOMPARE(tabs.tabBar()->tabTextColor(1), QColor(Qt::black));
        QCOMPARE(tabs.textColour(), QColor(Qt::black));
    }

    // --- DatePicker ---

    void valueKeepsDateAndTime_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QDate>("shown");
        QTest::newRow("date and time") << 45000.75 << QDate(2023, 3, 15);
        QTest::newRow("date alone") << 45000.0 << QDate(2023, 3, 15);
        QTest::newRow("empty date") << 0.0 << QDate(1899, 12, 30);
        QTest::newRow("before the empty date") << -365.5 << QDate(1898, 12, 30);
    }
    void valueKeepsDateAndTime() {
        QFETCH(double, value);
        QFETCH(QDate, shown);
        DatePicker p;
        QSignalSpy spy(&p, &DatePicker::change);
        p.setValue(values::Date(value));
        QCOMPARE(p.value().days(), value);
        QCOMPARE(p.date(), shown);
        QCOMPARE(p.text(), shown.toString("dd/MM/yyyy"));
        QCOMPARE(spy.count(), 0);
    }

    void valuesOutsideTheCalendarAreBroughtIn() {
        DatePicker p;
        p.setValue(values::Date(-200000)); // before 1601
        QCOMPARE(p.date(), QDate(1601, 1, 1));
        QCOMPARE(p.value().days(), values::fromQDate(QDate(1601, 1, 1)).days());
        p.setValue(values::Date(5e6)); // after 9999
        QCOMPARE(p.date(), QDate(9999, 12, 31));
    }

    // A whole date typed into the box, whichever section the cursor was in and however the box was
    // entered; Tab (or Enter) takes it and Tab moves on to the next control. A text that is no date
    // leaves the date as it was.
    void dateTypedWholeIsTaken_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        const QDate before(1980, 1, 1);
        QTest::newRow("cursor in the day") << 0 << true << "10/12/1985" << QDate(1985, 12, 10);
        QTest::newRow("cursor in the month") << 1 << false << "10/12/1985" << QDate(1985, 12, 10);
        QTest::newRow("cursor in the year") << 2 << false << "1/9/2021" << QDate(2021, 9, 1);
        QTest::newRow("one-digit day and month") << 1 << true << "5/3/2024" << QDate(2024, 3, 5);
        QTest::newRow("points") << 2 << false << "28.02.2023" << QDate(2023, 2, 28);
        QTest::newRow("two-digit year") << 0 << false << "01/07/26" << QDate(2026, 7, 1);
        QTest::newRow("digits only") << 2 << false << "010721" << QDate(2021, 7, 1);
        QTest::newRow("day alone") << 1 << false << "15" << QDate(1980, 1, 15);
        QTest::newRow("no such day") << 0 << false << "31/02/2026" << before;
        QTest::newRow("backspace (<)") << 0 << false << "25/12/2026<7" << QDate(2027, 12, 25);
    }
    void dateTypedWholeIsTaken() {
        QFETCH(int, section);
        QFETCH(bool, selectAll);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QWidget window;
        auto* p = new DatePicker(&window);
        auto* next = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(p);
        layout->addWidget(next);
        p->setValue(values::fromQDate(QDate(1980, 1, 1)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        p->setFocus();
        p->setCurrentSectionIndex(section);
        if (selectAll)
            QTest::keyClick(p, Qt::Key_A, Qt::ControlModifier);
        for (QChar c : typed) {
            if (c == u'<')
                QTest::keyClick(p, Qt::Key_Backspace);
            else
                QTest::keyClicks(p, QString(c));
        }
        QTest::keyClick(p, Qt::Key_Tab);
        QCOMPARE(p->date(), date);
        QCOMPARE(p->value(), values::fromQDate(date));
        QCOMPARE(p->text(), date.toString(QStringLiteral("dd/MM/yyyy")));
        QVERIFY(next->hasFocus());
    }

    void userEditReportsChangeAndKeepsTheTime() {
        DatePicker p;
        p.setValue(values::fromQDateTime(QDateTime(QDate(2024, 2, 28), QTime(18, 0))));
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QSignalSpy spy(&p, &DatePicker::change);
        p.setFocus();
        p.setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(&p, Qt::Key_Up);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(p.date(), QDate(2024, 2, 29));
        QCOMPARE(values::toQDateTime(p.value()), QDateTime(QDate(2024, 2, 29), QTime(18, 0)));
    }

    void nowAndTodayComeFromTheClock() {
        const QDateTime fixed(QDate(2026, 12, 19), QTime(9, 30));
        appclock::setNow(fixed);
        DatePicker p;
        p.setNow();
        QCOMPARE(values::toQDateTime(p.value()), fixed);
        p.setToday();
        QCOMPARE(p.value(), values::fromQDate(QDate(2026, 12, 19)));
    }

    // --- LogoBox ---

    void logoFromFile_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("shown");
        QTest::newRow("gif") << dataFile("logo_4x2.gif") << true;
        QTest::newRow("text named .gif") << dataFile("not_a_picture.gif") << false;
        QTest::newRow("cut short") << dataFile("truncated.gif") << false;
        QTest::newRow("missing") << dataFile("no_such_logo.gif") << false;
        QTest::newRow("empty path") << QString() << false;
    }
    void logoFromFile() {
        QFETCH(QString, file);
        QFETCH(bool, shown);
        LogoBox box;
        box.resize(100, 100);
        // A logo shown before must not stay when the next one cannot be read.
        QVERIFY(box.loadPicture(dataFile("logo_4x2.gif")));
        QCOMPARE(box.loadPicture(file), shown);
        QCOMPARE(box.hasPicture(), shown);
        QCOMPARE(box.pixmap().isNull(), !shown);
        if (shown) {
            QCOMPARE(box.picture().size(), QSize(4, 2));
            QCOMPARE(box.picture().toImage().pixelColor(0, 0), QColor(255, 0, 0));
            QCOMPARE(box.picture().toImage().pixelColor(3, 0), QColor(0, 0, 255));
        }
    }

    void longFrameCaptionDoesNotWidenTheFrame() {
        FramePlus frame(QStringLiteral("Dati identificativi"));
        auto* layout = new QVBoxLayout(&frame);
        layout->addWidget(new QLineEdit);
        const int before = frame.minimumSizeHint().width();
        frame.setCaption(QStringLiteral("Dati identificativi: Renault Clio : ") + QString(200, QLatin1Char('K')));
        QCOMPARE(frame.caption().size(), 236);
        QVERIFY(frame.minimumSizeHint().width() <= qMax(before, layout->minimumSize().width() + 40));
        QVERIFY(frame.minimumSizeHint().width() < QFontMetrics(frame.font()).horizontalAdvance(frame.caption()));
    }

    void largeLogoIsScaledToFit() {
        LogoBox box;
        box.resize(2, 2);
        QVERIFY(box.loadPicture(dataFile("logo_4x2.gif")));
        QCOMPARE(box.picture().size(), QSize(4, 2));
        QVERIFY(box.pixmap().width() <= 2);
        box.clearPicture();
        QVERIFY(!box.hasPicture());
        QVERIFY(box.pixmap().isNull());
    }
};

QTEST_MAIN(TestControls)
#include "test_controls.moc"
