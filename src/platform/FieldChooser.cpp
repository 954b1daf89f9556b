#include "platform/FieldChooser.h"

#include "platform/ReportGrid.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace {
constexpr int kColumnRole = Qt::UserRole + 1;
}

FieldChooser::FieldChooser(QWidget* parent) : QWidget(parent) {
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemChanged, this, &FieldChooser::itemChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { doubleClickEntry(m_list->row(item)); });
}

FieldChooser::~FieldChooser() {
    if (m_grid && m_grid->fieldChooser() == this)
        m_grid->setFieldChooser(nullptr);
}

ReportGrid* FieldChooser::grid() const {
    return m_grid;
}

void FieldChooser::setGrid(ReportGrid* grid) {
    if (m_grid == grid)
        return;
    ReportGrid* old = m_grid;
    if (old)
        disconnect(old, nullptr, this, nullptr);
    m_grid = grid;
    if (old && old->fieldChooser() == this)
        old->setFieldChooser(nullptr);
    if (grid) {
        if (grid->fieldChooser() != this)
            grid->setFieldChooser(this);
        connect(grid, &ReportGrid::columnsChanged, this, &FieldChooser::refresh);
    }
    refresh();
}

void FieldChooser::refresh() {
    if (m_filling)
        return;
    m_filling = true;
    m_list->clear();
    if (m_grid) {
        for (int column : m_grid->columnOrder()) {
            auto* item = new QListWidgetItem(m_grid->columnCaption(column), m_list);
            item->setData(kColumnRole, column);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(m_grid->columnVisible(column) ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_filling = false;
}

int FieldChooser::entryCount() const {
    return m_list->count();
}

int FieldChooser::entryColumn(int entry) const {
    const QListWidgetItem* item = m_list->item(entry);
    return item ? item->data(kColumnRole).toInt() : -1;
}

QString FieldChooser::entryText(int entry) const {
    const QListWidgetItem* item = m_list->item(entry);
    return item ? item->text() : QString();
}

bool FieldChooser::entryChecked(int entry) const {
    const QListWidgetItem* item = m_list->item(entry);
    return item && item->checkState() == Qt::Checked;
}

void FieldChooser::setEntryChecked(int entry, bool checked) {
    if (QListWidgetItem* item = m_list->item(entry))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void FieldChooser::doubleClickEntry(int entry) {
    if (entry >= 0 && entry < entryCount() && !entryChecked(entry))
        setEntryChecked(entry, true);
}

void FieldChooser::itemChanged(QListWidgetItem* item) {
    if (m_filling || !m_grid)
        return;
    // The list already shows the change: it is not listed anew under the item being changed.
    m_filling = true;
    m_grid->setColumnVisible(item->data(kColumnRole).toInt(), item->checkState() == Qt::Checked);
    m_filling = false;
}
