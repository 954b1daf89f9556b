// The odometer chart on the real main window: the points and row labels of a vehicle's readings,
// a vehicle without readings or without a record, no current vehicle, a history longer than a
// 16-bit count, another vehicle loaded while the chart is drawn, and the reading made from a
// fuel record.

#include "support/MainFixture.h"

#include "platform/Dialogs.h"
#include "records/GraficoKm.h"
#include "records/SchedeCarburanteEditor.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLineEdit>
#include <QLineSeries>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QValueAxis>

#include <algorithm>

namespace {

const QString kTargaA = QStringLiteral("AB123CD");
const QString kTargaB = QStringLiteral("EF456GH");

using Reading = std::pair<QDate, qint32>;

QList<qreal> kmOf(const GraficoKm& chart) {
    QList<qreal> km;
    for (const QPointF& p : chart.series()->points())
        km << p.y();
    return km;
}

} // namespace

class TestKmChart : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;
    std::unique_ptr<Main> w;

    GraficoKm& chart() { return w->Grafico(); }

    // The texts the chart draws left of its plot area (the km axis), top to bottom.
    QStringList drawnKmLabels() {
        QChart* c = chart().MSChart1->chart();
        const qreal left = c->mapToScene(c->plotArea().topLeft()).x();
        QList<const QGraphicsTextItem*> items;
        for (const QGraphicsItem* item : chart().MSChart1->scene()->items())
            if (const auto* text = qgraphicsitem_cast<const QGraphicsTextItem*>(item))
                if (text->isVisible() && !text->toPlainText().isEmpty() && text->sceneBoundingRect().right() <= left)
                    items.append(text);
        std::sort(items.begin(), items.end(), [](const QGraphicsTextItem* a, const QGraphicsTextItem* b) {
            return a->sceneBoundingRect().center().y() < b->sceneBoundingRect().center().y();
        });
        QStringList texts;
        for (const QGraphicsTextItem* text : items)
            texts << text->toPlainText();
        return texts;
    }

    void addReadings(qint32 idVeicolo, const QList<Reading>& readings) {
        for (const auto& [day, km] : readings)
            f->addReading(idVeicolo, day, km);
    }

    // Many readings in one transaction, one a day from 1 January 2000, km rising by 10.
    void addManyReadings(qint32 idVeicolo, int count) {
        const QString name = QStringLiteral("km_chart_seed");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(sharedSDKDatabase().GetFileDatabase());
            QVERIFY(db.open());
            QVERIFY(db.transaction());
            QSqlQuery q(db);
            QVERIFY(
                q.prepare(QStringLiteral("INSERT INTO RilevamentiKM (IDVeicolo, Data, KMRilevati) VALUES (?, ?, ?)")));
            for (int i = 0; i < count; ++i) {
                q.addBindValue(idVeicolo);
                q.addBindValue(QDate(2000, 1, 1).addDays(i).toString(Qt::ISODate));
                q.addBindValue(10 * (i + 1));
                QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            }
            QVERIFY(db.commit());
        }
        QSqlDatabase::removeDatabase(name);
    }

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() {
        w.reset();
        f.reset();
    }
    void init() { f->reset(); }
    void cleanup() { w.reset(); }

    void readingsOfTheLoadedVehicle_data() {
        QTest::addColumn<QList<Reading>>("readings");
        QTest::addColumn<QList<qreal>>("km");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("by date") << QList<Reading>{{QDate(2024, 2, 1), 2000}, {QDate(2024, 1, 1), 1000}}
                                 << QList<qreal>{1000, 2000} << QStringList{"01/01/2024", "01/02/2024"};
        QTest::newRow("same day by km") << QList<Reading>{{QDate(2024, 1, 5), 1500},
                                                          {QDate(2024, 1, 5), 1200},
                                                          {QDate(2023, 12, 31), 1300}}
                                        << QList<qreal>{1300, 1200, 1500}
                                        << QStringList{"31/12/2023", "05/01/2024", "05/01/2024"};
        QTest::newRow("without readings") << QList<Reading>{} << QList<qreal>{} << QStringList{};
    }

    void readingsOfTheLoadedVehicle() {
        QFETCH(QList<Reading>, readings);
        QFETCH(QList<qreal>, km);
        QFETCH(QStringList, labels);
        addReadings(f->addVehicle(kTargaA), readings);
        // Another vehicle's readings stay off the chart.
        f->addReading(f->addVehicle(kTargaB), QDate(2024, 1, 3), 77777);
        w = f->newMain();
        MainFixture::clickPlate(*w, kTargaA);

        QCOMPARE(kmOf(chart()), km);
        QCOMPARE(chart().rowLabels(), labels);
        QCOMPARE(chart().RowCount(), qint32(km.size()));
        for (int i = 0; i < km.size(); ++i)
            QCOMPARE(chart().series()->at(i).x(), qreal(i));
        QVERIFY(!chart().MSChart1->isHidden());
        // Every date is written under a short history; one label per text.
        QStringList distinct = labels;
        distinct.removeDuplicates();
        QCOMPARE(chart().dateAxis()->categoriesLabels(), distinct);
    }

    // The km written beside the chart, as drawn, top to bottom: round steps, never below 0, no
    // label twice; every reading lies inside the axis, and a lone reading is a marked point.
    void kmAxisLabels_data() {
        QTest::addColumn<QList<qint32>>("km");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("no readings") << QList<qint32>{} << QStringList{"120", "100", "80", "60", "40", "20", "0"};
        QTest::newRow("one reading") << QList<qint32>{12345}
                                     << QStringList{"12500", "12450", "12400", "12350", "12300", "12250", "12200"};
        QTest::newRow("the same km twice")
            << QList<qint32>{12345, 12345}
            << QStringList{"12500", "12450", "12400", "12350", "12300", "12250", "12200"};
        QTest::newRow("one km apart") << QList<qint32>{12344, 12345}
                                      << QStringList{"12500", "12450", "12400", "12350", "12300", "12250", "12200"};
        QTest::newRow("close readings") << QList<qint32>{11900, 12600}
                                        << QStringList{"12800", "12600", "12400", "12200", "12000", "11800"};
        QTest::newRow("from 0") << QList<qint32>{0, 1000}
                                << QStringList{"1200", "1000", "800", "600", "400", "200", "0"};
        QTest::newRow("a new vehicle's first km")
            << QList<qint32>{0, 30} << QStringList{"120", "100", "80", "60", "40", "20", "0"};
        QTest::newRow("a long way") << QList<qint32>{150000, 151000, 152000}
                                    << QStringList{"152500", "152000", "151500", "151000",
                                                   "150500", "150000", "149500"};
    }

    void kmAxisLabels() {
        QFETCH(QList<qint32>, km);
        QFETCH(QStringList, labels);
        const qint32 id = f->addVehicle(kTargaA);
        for (int i = 0; i < km.size(); ++i)
            f->addReading(id, QDate(2024, 1, 1).addDays(i), km.at(i));
        w = f->newMain();
        MainFixture::clickPlate(*w, kTargaA);
        w->SelectTab(2);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCoreApplication::processEvents();

        QCOMPARE(drawnKmLabels(), labels);
        const QValueAxis* axis = chart().kmAxis();
        for (const QPointF& p : chart().series()->points()) {
            QVERIFY2(p.y() >= axis->min() && p.y() < axis->max(), qPrintable(QString::number(p.y())));
            QVERIFY(p.x() > chart().dateAxis()->min() && p.x() < chart().dateAxis()->max());
        }
        if (km.size() == 1)
            QVERIFY(chart().series()->pointsVisible());
    }

    void noCurrentVehicleLeavesTheChart() {
        addReadings(f->addVehicle(kTargaA), {{QDate(2024, 1, 1), 1000}, {QDate(2024, 1, 2), 1100}});
        w = f->newMain();
        MainFixture::clickPlate(*w, kTargaA);
        w->setTargaCorrente(QString());
        w->DrawKmChart();
        QCOMPARE(kmOf(chart()), (QList<qreal>{1000, 1100}));
        QVERIFY(!chart().MSChart1->isHidden());
    }

    void failedReadEndsEmptyAndShown() {
        addReadings(f->addVehicle(kTargaA), {{QDate(2024, 1, 1), 1000}});
        w = f->newMain();
        MainFixture::clickPlate(*w, kTargaA);
        QCOMPARE(chart().RowCount(), 1);
        // A plate the data component does not know: no readings can be read for it.
        w->setTargaCorrente(QStringLiteral("ZZ999ZZ"));
        w->DrawKmChart();
        QCOMPARE(chart().RowCount(), 0);
        QVERIFY(chart().series()->points().isEmpty());
        QVERIFY(!chart().MSChart1->isHidden());
    }

    void moreReadingsThanASixteenBitCount() {
        constexpr int kCount = 33000;
        addManyReadings(f->addVehicle(kTargaA), kCount);
        w = f->newMain();
        w->setTargaCorrente(kTargaA);
        w->DrawKmChart();
        QCOMPARE(chart().RowCount(), kCount);
        const QList<QPointF> points = chart().series()->points();
        QCOMPARE(points.size(), kCount);
        QCOMPARE(points.first(), QPointF(0, 10));
        QCOMPARE(points.last(), QPointF(kCount - 1, 10.0 * kCount));
        QCOMPARE(chart().rowLabels().last(), QDate(2000, 1, 1).addDays(kCount - 1).toString("dd/MM/yyyy"));
        // A few dates from the first to the last, not one per reading.
        const QStringList axis = chart().dateAxis()->categoriesLabels();
        QCOMPARE(axis.size(), GraficoKm::kMaxEtichette);
        QCOMPARE(axis.first(), QStringLiteral("01/01/2000"));
        QCOMPARE(axis.last(), chart().rowLabels().last());
        QCOMPARE(chart().dateAxis()->endValue(axis.last()), qreal(kCount - 1));
        QVERIFY(!chart().MSChart1->isHidden());
    }

    void anotherVehicleLoadedDuringTheDrawing() {
        addReadings(f->addVehicle(kTargaA), {{QDate(2024, 1, 1), 1000}, {QDate(2024, 1, 2), 1100}});
        addReadings(f->addVehicle(kTargaB), {{QDate(2024, 1, 1), 50}});
        w = f->newMain();
        MainFixture::clickPlate(*w, kTargaA);
        // The click on the other plate arrives while the chart of the first is being drawn.
        bool clicked = false;
        QTimer::singleShot(0, w.get(), [&] {
            MainFixture::clickPlate(*w, kTargaB);
            clicked = true;
        });
        w->DrawKmChart();
        QVERIFY(clicked);
        QCOMPARE(w->TargaCorrente(), kTargaB);
        QCOMPARE(kmOf(chart()), (QList<qreal>{50}));
        QCOMPARE(chart().rowLabels(), (QStringList{"01/01/2024"}));
        QVERIFY(!chart().MSChart1->isHidden());
    }

    void readingFromAFuelRecordIsDrawn() {
        addReadings(f->addVehicle(kTargaA), {{QDate(2024, 1, 1), 1000}});
        w = f->newMain();
        MainFixture::clickPlate(*w, kTargaA);
        SchedeCarburanteEditor& fuel = w->SchedeCarburante();
        fuel.NewSchedaCarburante();
        fuel.Text_SchedaCarb[5]->setText(QStringLiteral("4000"));
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        QVERIFY(fuel.SaveSchedaCarburante());
        // The reading has the fuel record's date, today.
        QCOMPARE(kmOf(chart()), (QList<qreal>{1000, 4000}));
        QCOMPARE(chart().rowLabels().last(), QStringLiteral("15/03/2024"));
    }
};

QTEST_MAIN(TestKmChart)
#include "test_km_chart.moc"
