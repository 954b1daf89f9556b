// The date filter dialog on its real widgets: today at load, the stored days preset, OK stores the
// days without time of day and leaves the on/off state alone, closing otherwise stores nothing.

#include "interfaces/services/Clock.h"
#include "platform/DatePicker.h"
#include "reports/Form_FiltroData.h"
#include "reports/ReportOptions.h"
#include "support/ValuePrinters.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
values::Date day(int y, int m, int d) {
    return values::fromQDate(QDate(y, m, d));
}
} // namespace

class TestFormFiltroData : public QObject {
    Q_OBJECT

private slots:
    void init() {
        appclock::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
        FiltroDataReport() = FiltroDataRec();
    }
    void cleanup() { appclock::setNow(QDateTime()); }

    void captions() {
        Form_FiltroData f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Filtro data"));
        QCOMPARE(f.Label_FiltroData[0]->text(), QStringLiteral("Interroga dal"));
        QCOMPARE(f.Label_FiltroData[1]->text(), QStringLiteral("Interroga al"));
        QCOMPARE(f.Command_OK->text(), QStringLiteral("&OK"));
    }

    void presetSkipsEmptyDates_data() {
        QTest::addColumn<double>("inizio");
        QTest::addColumn<double>("fine");
        QTest::addColumn<double>("shownInizio");
        QTest::addColumn<double>("shownFine");
        const double today = day(2024, 3, 15).days();
        QTest::newRow("first use") << values::kEmptyDate.days() << values::kEmptyDate.days() << today << today;
        QTest::newRow("stored days") << day(2024, 1, 1).days() << day(2024, 1, 31).days() << day(2024, 1, 1).days()
                                     << day(2024, 1, 31).days();
        QTest::newRow("only the last") << values::kEmptyDate.days() << day(2024, 2, 2).days() << today
                                       << day(2024, 2, 2).days();
    }

    void presetSkipsEmptyDates() {
        QFETCH(double, inizio);
        QFETCH(double, fine);
        QFETCH(double, shownInizio);
        QFETCH(double, shownFine);
        Form_FiltroData f;
        f.set_LocalDTPIckers(values::Date(inizio), values::Date(fine));
        QCOMPARE(f.DTPicker_Inizio->value().days(), shownInizio);
        QCOMPARE(f.DTPicker_Fine->value().days(), shownFine);
    }

    void okStoresTheDaysOnly() {
        FiltroDataReport().Attivo = true;
        Form_FiltroData f;
        // A time of day in a picker is dropped; a last day before the first is kept as it is.
        f.DTPicker_Inizio->setValue(values::Date(day(2024, 3, 10).days() + 0.75));
        f.DTPicker_Fine->setValue(day(2024, 3, 1));
        QTest::mouseClick(f.Command_OK, Qt::LeftButton);
        QCOMPARE(FiltroDataReport(),
                 (FiltroDataRec{.Attivo = true, .DataInizio = day(2024, 3, 10), .DataFine = day(2024, 3, 1)}));
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }

    void shownModalWithTheStoredDays() {
        FiltroDataReport() =
            FiltroDataRec{.Attivo = true, .DataInizio = day(2024, 1, 5), .DataFine = values::kEmptyDate};
        double shownInizio = 0, shownFine = 0;
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<Form_FiltroData*>(QApplication::activeModalWidget());
            QVERIFY(f);
            shownInizio = f->DTPicker_Inizio->value().days();
            shownFine = f->DTPicker_Fine->value().days();
            f->Command_OK->click();
        });
        Form_FiltroData::Mostra(nullptr);
        QCOMPARE(shownInizio, day(2024, 1, 5).days());
        QCOMPARE(shownFine, day(2024, 3, 15).days());
        QCOMPARE(FiltroDataReport(),
                 (FiltroDataRec{.Attivo = true, .DataInizio = day(2024, 1, 5), .DataFine = day(2024, 3, 15)}));
    }

    void closingWithoutOkStoresNothing() {
        FiltroDataReport() = FiltroDataRec{.Attivo = true, .DataInizio = day(2024, 1, 5), .DataFine = day(2024, 1, 6)};
        QTimer::singleShot(0, [] {
            auto* f = qobject_cast<Form_FiltroData*>(QApplication::activeModalWidget());
            QVERIFY(f);
            f->DTPicker_Inizio->setValue(day(2020, 1, 1));
            f->close();
        });
        Form_FiltroData::Mostra(nullptr);
        QCOMPARE(FiltroDataReport(),
                 (FiltroDataRec{.Attivo = true, .DataInizio = day(2024, 1, 5), .DataFine = day(2024, 1, 6)}));
    }
};

QTEST_MAIN(TestFormFiltroData)
#include "test_form_filtro_data.moc"
