#include "platform/ReportPreview.h"

#include "platform/Dialogs.h"
#include "platform/WindowFit.h"
#include "reportengine/PagePainter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace report {

bool printReport(const PageModel& model, QString* error) {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        if (error)
            *error = QStringLiteral("Nessuna stampante installata: la scheda non è stata stampata.");
        return false;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    return printReport(model, printer, error);
}

bool printReport(const PageModel& model, QPrinter& printer, QString* error) {
    printer.setPageSize(QPageSize(model.pageSize, QPageSize::Point));
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("La stampante %1 non è disponibile.").arg(printer.printerName());
        return false;
    }
    const qreal scale = printer.resolution() / 72.0;
    for (qsizetype i = 0; i < model.pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        paintPage(painter, model.pages[i], scale);
    }
    return painter.end();
}

ReportPreview::ReportPreview(PageModel model, QWidget* parent)
    : QWidget(parent, Qt::Window), m_model(std::move(model)) {
    setWindowTitle(m_model.document.title.isEmpty() ? QStringLiteral("Anteprima di stampa")
                                                    : QStringLiteral("Anteprima - %1").arg(m_model.document.title));
    auto* bar = new QHBoxLayout;
    const auto toolButton = [this, bar](const QString& text, const QString& tip, auto slot) {
        auto* b = new QPushButton(text);
        b->setToolTip(tip);
        bar->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    firstButton = toolButton(QStringLiteral("|<"), QStringLiteral("Prima pagina"), &ReportPreview::firstPage);
    previousButton = toolButton(QStringLiteral("<"), QStringLiteral("Pagina precedente"), &ReportPreview::previousPage);
    pageLabel = new QLabel;
    bar->addWidget(pageLabel);
    nextButton = toolButton(QStringLiteral(">"), QStringLiteral("Pagina successiva"), &ReportPreview::nextPage);
    lastButton = toolButton(QStringLiteral(">|"), QStringLiteral("Ultima pagina"), &ReportPreview::lastPage);
    bar->addSpacing(16);
    zoomOutButton = toolButton(QStringLiteral("-"), QStringLiteral("Riduci"), &ReportPreview::zoomOut);
    zoomInButton = toolButton(QStringLiteral("+"), QStringLiteral("Ingrandisci"), &ReportPreview::zoomIn);
    fitButton =
        toolButton(QStringLiteral("Pagina intera"), QStringLiteral("Adatta alla finestra"), &ReportPreview::fitPage);
    bar->addStretch();
    printButton = toolButton(QStringLiteral("Stampa"), QStringLiteral("Stampa sulla stampante predefinita"),
                             &ReportPreview::print);

    pageView = new QLabel;
    pageView->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea;
    m_scroll->setWidget(pageView);
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    // A page's height where the screen has it.
    windowfit::fitToScreen(this, QSize(800, 900), parent);
    windowfit::closeOnEscape(this);
    render();
}

QString ReportPreview::pageText() const {
    return QStringLiteral("Pagina %1 di %2").arg(pageCount() ? m_page : 0).arg(pageCount());
}

void ReportPreview::showPage(int page) {
    m_page = qBound(1, page, qMax(1, pageCount()));
    render();
}

void ReportPreview::setZoom(qreal zoom) {
    m_zoom = qBound(kMinZoom, zoom, kMaxZoom);
    render();
}

void ReportPreview::fitPage() {
    const QSize room = m_scroll->viewport()->size() - QSize(8, 8);
    const qreal dpi = logicalDpiX() / 72.0;
    const qreal w = m_model.pageSize.width() * dpi, h = m_model.pageSize.height() * dpi;
    if (w > 0 && h > 0 && !room.isEmpty())
        setZoom(qMin(room.width() / w, room.height() / h));
}

bool ReportPreview::print() {
    QString error;
    if (printReport(m_model, &error))
        return true;
    dialogs::msgBox(this, error, windowTitle(), dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
    return false;
}

void ReportPreview::render() {
    const int count = pageCount();
    pageLabel->setText(pageText());
    firstButton->setEnabled(m_page > 1);
    previousButton->setEnabled(m_page > 1);
    nextButton->setEnabled(m_page < count);
    lastButton->setEnabled(m_page < count);
    zoomInButton->setEnabled(m_zoom < kMaxZoom);
    zoomOutButton->setEnabled(m_zoom > kMinZoom);
    printButton->setEnabled(count > 0);

    const qreal scale = m_zoom * logicalDpiX() / 72.0;
    QPixmap pixmap(qMax(1, qRound(m_model.pageSize.width() * scale)),
                   qMax(1, qRound(m_model.pageSize.height() * scale)));
    pixmap.fill(Qt::white);
    if (count > 0) {
        QPainter painter(&pixmap);
        paintPage(painter, m_model.pages[m_page - 1], scale);
    }
    pageView->setPixmap(pixmap);
}

} // namespace report
