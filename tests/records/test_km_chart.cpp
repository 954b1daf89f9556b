// The odometer chart on the real main window: the points and row labels of a vehicle's readings,
// a vehicle without readings or without a record, no current vehicle, a history longer than a
// 16-bit count, another vehicle loaded while the chart is drawn, and the reading made from a
// fuel record.

#include "support/MainFixture.h"

#include "platform/Dialogs.h"
#include "records/GraficoKm.h"
#include "records/SchedeCarburanteEditor.h"

#include <QCategoryAxis>
#include <QChartView>
#include <QLineEdit>
#include <QLineSeries>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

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
