#pragma once

// The odometer chart of the odometer tab: the current vehicle's km readings as one line, one row
// per reading in date order (then by km), each row labelled with its reading's date.
//
// DrawKmChart reads the readings itself (not through the list) and sets the line once, so the
// chart is not repainted once per reading. It lets pending window events run while it works;
// when one of them starts another drawing (a click that loads another vehicle), the older
// drawing gives up and the chart shows the newer one's readings only. A failed read leaves the
// chart without rows; every drawing ends with the chart shown.

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>

class QCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;
class QVariant;
class RecordsHost;
class QWidget;

class GraficoKm : public QObject {
    Q_OBJECT

public:
    // At most this many dates are written under the chart, evenly spread over its rows.
    static constexpr int kMaxEtichette = 12;

    GraficoKm(RecordsHost& host, QWidget* chartParent, QObject* parent = nullptr);

    void DrawKmChart();

    // The chart widget; the window places it on the odometer tab.
    QChartView* MSChart1 = nullptr;

    // What the chart shows: one row per reading, its date as text and its km.
    qint32 RowCount() const { return qint32(m_rowLabels.size()); }
    const QStringList& rowLabels() const { return m_rowLabels; }
    QLineSeries* series() const { return m_series; }
    QCategoryAxis* dateAxis() const { return m_dateAxis; }
    QValueAxis* kmAxis() const { return m_kmAxis; }

    // A reading's date as its row label: the day, and the time of day when it is not midnight.
    static QString rowLabel(const QVariant& data);

private:
    struct Rows {
        QList<QPointF> points;
        QStringList labels;
    };
    // The readings of the vehicle in chart order; false when this drawing was overtaken meanwhile.
    bool readRows(const QString& targa, quint64 drawing, Rows& rows);
    bool overtaken(quint64 drawing) const { return drawing != m_drawings; }
    void show(Rows rows);

    RecordsHost& m_host;
    QChart* m_chart = nullptr;
    QLineSeries* m_series = nullptr;
    QCategoryAxis* m_dateAxis = nullptr;
    QValueAxis* m_kmAxis = nullptr;
    QStringList m_rowLabels;
    // Drawings started so far: a drawing that finds the count moved on after a yield gives up.
    quint64 m_drawings = 0;
};
