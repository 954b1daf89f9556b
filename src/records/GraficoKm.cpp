#include "records/GraficoKm.h"

#include "interfaces/data/DataError.h"
#include "interfaces/data/Recordset.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/values/Values.h"
#include "records/RecordsHost.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A long history lets the window's events run this often while its rows are read.
constexpr qint64 kMsTraUnaPausaELaltra = 30;
// Rows read between two looks at the clock.
constexpr qint32 kRigheTraDueControlli = 512;
// Readings closer than this are spread over an axis this long, so its ticks stay apart.
constexpr double kKmMinimi = 100;
// About this many steps between the lowest and the highest reading.
constexpr double kPassiVoluti = 5;
// Up to this many readings each has its point marked; a longer history draws its line alone.
constexpr qsizetype kPuntiSegnati = 50;

// The km axis: from `min` to `max` in steps of a round number of km (1, 2 or 5 times a power of
// ten), with room above and below the readings, never below 0 unless a reading is.
struct ScalaKm {
    double min = 0;
    double max = 0;
    int ticks = 0;
};

ScalaKm scalaKm(double low, double high) {
    const double floor = std::min(0.0, low);
    double span = high - low;
    if (span < kKmMinimi) {
        // Equal or close readings: an axis around them, a few hundredths of their value long.
        span = std::max(kKmMinimi, std::max(std::abs(low), std::abs(high)) * 0.02);
        const double middle = (low + high) / 2;
        low = middle - span / 2;
        high = middle + span / 2;
        if (low < floor) {
            high += floor - low;
            low = floor;
        }
    }
    const double raw = span / kPassiVoluti;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / power;
    const double step = std::max(1.0, (fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10) * power);
    ScalaKm scala;
    scala.min = std::floor(low / step) * step;
    if (scala.min == low && low > floor)
        scala.min -= step;
    scala.max = std::ceil(high / step) * step;
    if (scala.max == high)
        scala.max += step;
    scala.ticks = int(std::lround((scala.max - scala.min) / step)) + 1;
    return scala;
}

} // namespace

GraficoKm::GraficoKm(RecordsHost& host, QWidget* chartParent, QObject* parent) : QObject(parent), m_host(host) {
    m_chart = new QChart;
    m_chart->legend()->hide();
    m_series = new QLineSeries(m_chart);
    m_chart->addSeries(m_series);

    m_dateAxis = new QCategoryAxis(m_chart);
    m_dateAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_dateAxis->setLabelsAngle(-45);
    m_kmAxis = new QValueAxis(m_chart);
    m_kmAxis->setLabelFormat(QStringLiteral("%i"));
    m_kmAxis->setTickType(QValueAxis::TicksFixed);
    m_kmAxis->setMinorTickCount(0);
    m_chart->addAxis(m_dateAxis, Qt::AlignBottom);
    m_chart->addAxis(m_kmAxis, Qt::AlignLeft);
    m_series->attachAxis(m_dateAxis);
    m_series->attachAxis(m_kmAxis);

    MSChart1 = new QChartView(m_chart, chartParent);
    MSChart1->setObjectName(QStringLiteral("MSChart1"));
    MSChart1->setMinimumHeight(220);
    // Hidden while it is drawn, the chart keeps its place: the tab's layout does not jump.
    QSizePolicy policy = MSChart1->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    MSChart1->setSizePolicy(policy);
    show(Rows{});
}

QString GraficoKm::rowLabel(const QVariant& data) {
    switch (data.typeId()) {
    case QMetaType::QDate:
        return values::dateToText(values::fromQDate(data.toDate()));
    case QMetaType::QDateTime:
        return values::dateToText(values::fromQDateTime(data.toDateTime()));
    default:
        break;
    }
    if (values::isNumber(data))
        return values::dateToText(values::Date(data.toDouble()));
    return data.toString();
}

void GraficoKm::DrawKmChart() {
    const QString targa = m_host.TargaCorrente();
    if (targa.isEmpty())
        return;
    const quint64 drawing = ++m_drawings;
    MSChart1->setVisible(false);
    Rows rows;
    const bool current = readRows(targa, drawing, rows) && [&] {
        // The window's events run once more after the last row; a drawing started by one of
        // them, or another vehicle made current, makes these rows out of date.
        QCoreApplication::processEvents();
        return !overtaken(drawing) && m_host.TargaCorrente() == targa;
    }();
    // A newer drawing has already set the chart, and ended before this one resumed.
    if (current)
        show(std::move(rows));
    MSChart1->setVisible(true);
}

bool GraficoKm::readRows(const QString& targa, quint64 drawing, Rows& rows) {
    Recordset rs;
    // A vehicle that cannot be found or a query that fails: a chart without rows, no message.
    const bool read = skipOnDataError([&] {
        VeltranovaSDK& sdk = m_host.Sdk();
        rs =
            sdk.OpenRecordset(QStringLiteral("select * from RilevamentiKM WHERE IDVeicolo = ") +
                              QString::number(sdk.GetIDVeicolo(targa)) + QStringLiteral(" order by data , KMRilevati"));
    });
    const int dataField = read ? rs.fieldIndex(QStringLiteral("Data")) : -1;
    const int kmField = read ? rs.fieldIndex(QStringLiteral("KmRilevati")) : -1;
    if (kmField < 0)
        return true;

    const qint32 count = rs.RecordCount();
    rows.points.reserve(count);
    rows.labels.reserve(count);
    QElapsedTimer sincePause;
    sincePause.start();
    for (qint32 i = 0; i < count; ++i) {
        if (i % kRigheTraDueControlli == 0 && sincePause.elapsed() >= kMsTraUnaPausaELaltra) {
            QCoreApplication::processEvents();
            if (overtaken(drawing))
                return false;
            sincePause.restart();
        }
        // A reading whose km cannot be read has no point on the line, and no row.
        bool ok = false;
        const QVariant km = rs.at(i, kmField);
        const double value = km.toDouble(&ok);
        if (km.isNull() || !ok)
            continue;
        rows.points.append(QPointF(qreal(rows.points.size()), value));
        rows.labels.append(dataField >= 0 ? rowLabel(rs.at(i, dataField)) : QString());
    }
    return true;
}

void GraficoKm::show(Rows rows) {
    const qsizetype n = rows.points.size();
    m_series->replace(rows.points);
    m_rowLabels = std::move(rows.labels);

    for (const QString& label : m_dateAxis->categoriesLabels())
        m_dateAxis->remove(label);
    m_dateAxis->setStartValue(-0.5);
    m_dateAxis->setRange(-0.5, std::max<qreal>(qreal(n) - 0.5, 0.5));
    // A few dates spread evenly from the first row to the last. The axis keeps one label per
    // text: a date already written (two readings of one day) is not written again.
    const qsizetype shown = std::min<qsizetype>(n, kMaxEtichette);
    for (qsizetype k = 0; k < shown; ++k) {
        const qsizetype row = shown == 1 ? 0 : qsizetype(std::llround(double(k) * double(n - 1) / double(shown - 1)));
        const QString& label = m_rowLabels.at(row);
        if (!label.isEmpty() && !m_dateAxis->categoriesLabels().contains(label))
            m_dateAxis->append(label, qreal(row));
    }

    // A lone reading is a point with no line through it: the points are marked.
    m_series->setPointsVisible(n <= kPuntiSegnati);
    // Without readings, the axis of a vehicle at 0 km.
    double low = 0, high = 0;
    if (n > 0) {
        const auto [lowest, highest] = std::minmax_element(
            rows.points.cbegin(), rows.points.cend(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
        low = lowest->y();
        high = highest->y();
    }
    const ScalaKm scala = scalaKm(low, high);
    m_kmAxis->setRange(scala.min, scala.max);
    m_kmAxis->setTickCount(scala.ticks);
}
