#include "platform/RowsView.h"

#include "platform/RowsModel.h"
#include "platform/TextWidths.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {
// Room for a cell's margins.
constexpr int kTextPadding = 16;
} // namespace

void setUpRowsView(QWidget* host, QTreeView* view, RowsModel* model, QAbstractItemView::SelectionMode mode) {
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(mode);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAllColumnsShowFocus(true);
    view->setSortingEnabled(false);

    QPalette pal = view->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    view->setPalette(pal);

    QHeaderView* header = view->header();
    header->setSectionsMovable(true);
    header->setFirstSectionMovable(true);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
}

QList<int> headerOrder(const QHeaderView& header) {
    QList<int> order;
    for (int visual = 0; visual < header.count(); ++visual)
        order.append(header.logicalIndex(visual));
    return order;
}

bool setHeaderOrder(QHeaderView& header, const QList<int>& order) {
    const int n = header.count();
    if (order.size() != n)
        return false;
    std::vector<bool> seen(size_t(n), false);
    for (int c : order) {
        if (c < 0 || c >= n || seen[size_t(c)])
            return false;
        seen[size_t(c)] = true;
    }
    for (int visual = 0; visual < n; ++visual)
        header.moveSection(header.visualIndex(order[visual]), visual);
    return true;
}

int columnTextWidth(const RowsModel& model, int column, int rows,
                    const std::function<int(const QString& text, bool caption)>& width) {
    int need = width(model.headerData(column, Qt::Horizontal).toString(), true);
    model.forEachText(column, rows, [&](const QString& text) { need = std::max(need, width(text, false)); });
    return need;
}

int columnTextPixels(const QTreeView& view, const RowsModel& model, int column, int rows) {
    const QHeaderView& header = *view.header();
    // Bold, as the header measures a section: its current section may be drawn bold.
    QFont bold = header.font();
    bold.setBold(true);
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.text = model.headerData(column, Qt::Horizontal).toString();
    option.fontMetrics = QFontMetrics(bold);
    option.sortIndicator = QStyleOptionHeader::SortDown;
    option.section = column;
    const int caption = header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header).width();
    // The texts as the cells' font measures them (QWidget::fontMetrics).
    WidestText texts(view.font());
    bool any = false;
    model.forEachText(column, rows, [&](const QString& text) {
        texts.add(text);
        any = true;
    });
    return any ? std::max(caption, texts.width() + kTextPadding) : caption;
}
