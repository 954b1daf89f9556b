#pragma once

// The report preview window: the laid-out pages of a report, one at a time, with page navigation,
// zoom, and a Print button that prints on the default printer. Printing without the window goes
// through printReport.

#include "reportengine/PageModel.h"

#include <QWidget>

class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace report {

// Prints every page on the default printer, without a print dialog. With no printer installed it
// prints nothing and returns false with the reason in `error`.
bool printReport(const PageModel& model, QString* error);
// The same on a printer the caller set up (a file printer, say).
bool printReport(const PageModel& model, QPrinter& printer, QString* error);

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(PageModel model, QWidget* parent = nullptr);

    const PageModel& model() const { return m_model; }
    int pageCount() const { return int(m_model.pages.size()); }
    // 1 for the first page.
    int currentPage() const { return m_page; }
    // 1.0 shows a page at its printed size.
    qreal zoom() const { return m_zoom; }
    // "Pagina n di m".
    QString pageText() const;

    QPushButton* firstButton = nullptr;
    QPushButton* previousButton = nullptr;
    QPushButton* nextButton = nullptr;
    QPushButton* lastButton = nullptr;
    QPushButton* zoomInButton = nullptr;
    QPushButton* zoomOutButton = nullptr;
    QPushButton* fitButton = nullptr;
    QPushButton* printButton = nullptr;
    QLabel* pageLabel = nullptr;
    QLabel* pageView = nullptr;

public slots:
    void showPage(int page);
    void firstPage() { showPage(1); }
    void previousPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage() { showPage(pageCount()); }
    void zoomIn() { setZoom(m_zoom * kZoomStep); }
    void zoomOut() { setZoom(m_zoom / kZoomStep); }
    // The whole page in the window.
    void fitPage();
    void setZoom(qreal zoom);
    // Prints on the default printer; says so in a message when there is none.
    bool print();

private:
    static constexpr qreal kZoomStep = 1.25;
    static constexpr qreal kMinZoom = 0.1, kMaxZoom = 8.0;

    void render();

    PageModel m_model;
    int m_page = 1;
    qreal m_zoom = 1.0;
    QScrollArea* m_scroll = nullptr;
};

} // namespace report
