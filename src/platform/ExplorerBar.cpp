#include "platform/ExplorerBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QHelpEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kIconSize = 16;
constexpr int kIconGap = 6;
constexpr int kPixelsPerSpaceUnit = 3;
const QColor kLinkColour(33, 66, 165);
const QColor kHeaderText(33, 66, 165);

template <class T> T* findByKey(const QList<T*>& items, const QString& key) {
    for (T* item : items)
        if (item->key() == key)
            return item;
    return nullptr;
}

QFont entryFont(QFont f, const ExplorerBarEntry& e, bool hovered) {
    f.setBold(e.bold());
    f.setUnderline(e.kind() == ExplorerBarEntry::Link && hovered);
    return f;
}

// ---- accessibility: the rows of a view as its children -------------------------------------------
//
// Screen readers and the end-to-end tests find entries by their text and tooltip and click where
// they are drawn; the rows are not widgets, so the view tells them itself.

class EntryAccessible : public QAccessibleInterface {
public:
    EntryAccessible(ExplorerBarEntryView* view, ExplorerBarEntry* entry) : m_view(view), m_entry(entry) {}

    bool isValid() const override { return m_view && row() >= 0; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return m_entry->text();
        case QAccessible::Description:
            return m_entry->tooltip();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = m_view->rowRect(row());
        return QRect(m_view->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid() || !m_view->isVisible()) {
            s.invisible = true;
            return s;
        }
        // A row scrolled out of the bar is there but not on screen.
        if (!m_view->visibleRegion().intersects(m_view->rowRect(row())))
            s.offscreen = true;
        s.selectable = m_entry->kind() == ExplorerBarEntry::Link;
        return s;
    }

private:
    int row() const { return m_view ? m_view->model()->rowOf(m_entry) : -1; }

    QPointer<ExplorerBarEntryView> m_view;
    ExplorerBarEntry* m_entry;
};

class EntryViewAccessible : public QAccessibleWidget {
public:
    explicit EntryViewAccessible(ExplorerBarEntryView* view) : QAccessibleWidget(view, QAccessible::List) {}
    ~EntryViewAccessible() override { forget(); }

    int childCount() const override { return view()->model()->rowCount(); }
    QAccessibleInterface* child(int index) const override {
        ExplorerBarEntry* e = view()->model()->entryAt(index);
        if (!e)
            return nullptr;
        auto it = m_children.constFind(e);
        if (it != m_children.cend())
            return QAccessible::accessibleInterface(*it);
        auto* iface = new EntryAccessible(view(), e);
        m_children.insert(e, QAccessible::registerAccessibleInterface(iface));
        return iface;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto it = m_children.cbegin(); it != m_children.cend(); ++it)
            if (QAccessible::accessibleInterface(*it) == child)
                return view()->model()->rowOf(it.key());
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        return child(view()->rowAt(view()->mapFromGlobal(QPoint(x, y))));
    }
    // Rows removed from the model lose their interfaces.
    void drop(const ExplorerBarEntry* entry) {
        const auto it = m_children.constFind(entry);
        if (it == m_children.cend())
            return;
        QAccessible::deleteAccessibleInterface(*it);
        m_children.remove(entry);
    }
    void forget() {
        for (const QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
        m_children.clear();
    }

private:
    ExplorerBarEntryView* view() const { return static_cast<ExplorerBarEntryView*>(widget()); }
    mutable QHash<const ExplorerBarEntry*, QAccessible::Id> m_children;
};

QAccessibleInterface* entryViewAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("ExplorerBarEntryView") && object && object->isWidgetType())
        return new EntryViewAccessible(static_cast<ExplorerBarEntryView*>(object));
    return nullptr;
}

// The interface of a view that already has one, without making one for it.
EntryViewAccessible* existingAccessible(ExplorerBarEntryView* view) {
    if (!QAccessible::isActive())
        return nullptr;
    return static_cast<EntryViewAccessible*>(QAccessible::queryAccessibleInterface(view));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Entry

ExplorerBarEntry::ExplorerBarEntry(ExplorerBarSection* section, const QString& key, const QString& text, int iconIndex,
                                   Kind kind)
    : m_section(section), m_key(key), m_text(text), m_iconIndex(iconIndex), m_kind(kind) {}

void ExplorerBarEntry::changed(bool resized) {
    if (!m_section)
        return;
    if (resized)
        m_section->m_view->relayout();
    m_section->m_model->entryChanged(this);
}

void ExplorerBarEntry::setText(const QString& text) {
    m_text = text;
    changed(false);
}

void ExplorerBarEntry::setBold(bool bold) {
    m_bold = bold;
    changed(false);
}

void ExplorerBarEntry::setTextColour(const QColor& colour) {
    m_hasColour = colour.isValid();
    m_colour = m_hasColour ? colour.rgb() : 0;
    changed(false);
}

void ExplorerBarEntry::setTextColourRgb(quint32 bgr) {
    setTextColour(QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)));
}

quint32 ExplorerBarEntry::textColourRgb() const {
    if (!m_hasColour)
        return 0;
    return quint32(qRed(m_colour)) | (quint32(qGreen(m_colour)) << 8) | (quint32(qBlue(m_colour)) << 16);
}

void ExplorerBarEntry::setIconIndex(int index) {
    m_iconIndex = index;
    changed(false);
}

void ExplorerBarEntry::setKind(Kind kind) {
    m_kind = kind;
    changed(false);
}

void ExplorerBarEntry::setSpaceAfter(int units) {
    m_spaceAfter = qMax(0, units);
    changed(true);
}

void ExplorerBarEntry::click() {
    ExplorerBar* bar = m_section ? m_section->bar() : nullptr;
    if (!bar)
        return;
    const QString sectionKey = m_section->key();
    const QString key = m_key;
    // What the handlers remove meanwhile is freed once they have all run.
    ++bar->m_clicking;
    emit bar->itemClick(this);
    emit bar->entryClicked(key, sectionKey);
    if (--bar->m_clicking == 0) {
        qDeleteAll(bar->m_removedWhileClicking);
        bar->m_removedWhileClicking.clear();
    }
}

// ---------------------------------------------------------------------------------------------
// Model

ExplorerBarEntryModel::ExplorerBarEntryModel(ExplorerBarSection* section)
    : QAbstractListModel(section), m_section(section) {}

ExplorerBarEntryModel::~ExplorerBarEntryModel() {
    qDeleteAll(m_entries);
}

int ExplorerBarEntryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ExplorerBarEntryModel::data(const QModelIndex& index, int role) const {
    const ExplorerBarEntry* e = index.isValid() && index.column() == 0 ? entryAt(index.row()) : nullptr;
    if (!e)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return e->text();
    case Qt::ToolTipRole:
        return e->tooltip().isEmpty() ? QVariant() : QVariant(e->tooltip());
    case Qt::DecorationRole: {
        const ExplorerBar* bar = m_section->bar();
        return e->iconIndex() >= 0 && bar ? QVariant(bar->entryIcon(e->iconIndex())) : QVariant();
    }
    case Qt::FontRole:
        return e->bold() ? QVariant(entryFont(QFont(), *e, false)) : QVariant();
    case Qt::ForegroundRole:
        return e->textColour().isValid() ? QVariant(e->textColour()) : QVariant();
    case KeyRole:
        return e->key();
    case TagRole:
        return e->tag();
    case KindRole:
        return int(e->kind());
    case SpaceAfterRole:
        return e->spaceAfter();
    default:
        return {};
    }
}

ExplorerBarEntry* ExplorerBarEntryModel::insert(int position, const QString& key, const QString& text, int iconIndex,
                                                ExplorerBarEntry::Kind kind) {
    if (position < 0 || position > m_entries.size())
        position = int(m_entries.size());
    beginInsertRows(QModelIndex(), position, position);
    auto* e = new ExplorerBarEntry(m_section, key, text, iconIndex, kind);
    m_entries.insert(position, e);
    endInsertRows();
    return e;
}

ExplorerBarEntry* ExplorerBarEntryModel::take(int row) {
    if (row < 0 || row >= m_entries.size())
        return nullptr;
    beginRemoveRows(QModelIndex(), row, row);
    ExplorerBarEntry* e = m_entries.takeAt(row);
    endRemoveRows();
    return e;
}

int ExplorerBarEntryModel::rowOf(const ExplorerBarEntry* entry) const {
    if (!entry)
        return -1;
    if (!m_entries.isEmpty() && m_entries.last() == entry)
        return int(m_entries.size()) - 1;
    return int(m_entries.indexOf(entry));
}

void ExplorerBarEntryModel::entryChanged(const ExplorerBarEntry* entry) {
    const int row = rowOf(entry);
    if (row >= 0)
        emit dataChanged(index(row), index(row));
}

// ---------------------------------------------------------------------------------------------
// View

ExplorerBarEntryView::ExplorerBarEntryView(ExplorerBarSection* section, ExplorerBarEntryModel* model, QWidget* parent)
    : QWidget(parent), m_section(section), m_model(model) {
    static const bool factory = [] {
        QAccessible::installFactory(entryViewAccessible);
        return true;
    }();
    Q_UNUSED(factory);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ExplorerBarEntryView::rowsChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ExplorerBarEntryView::rowsChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &ExplorerBarEntryView::rowsChanged);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) {
        if (EntryViewAccessible* a = existingAccessible(this))
            for (int r = first; r <= last; ++r)
                a->drop(m_model->entryAt(r));
    });
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        if (isVisible())
            update(rowRect(from.row()).united(rowRect(to.row())));
    });
}

int ExplorerBarEntryView::lineHeight() const {
    QFont bold = font();
    bold.setBold(true);
    return qMax(qMax(fontMetrics().height(), QFontMetrics(bold).height()), kIconSize) + 4;
}

void ExplorerBarEntryView::ensureLayout() const {
    if (!m_dirty)
        return;
    m_dirty = false;
    m_line = lineHeight();
    const QList<ExplorerBarEntry*>& entries = m_model->entries();
    m_tops.resize(size_t(entries.size()) + 1);
    int y = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        m_tops[size_t(i)] = y;
        y += m_line + entries[i]->spaceAfter() * kPixelsPerSpaceUnit;
    }
    m_tops.back() = y;
}

void ExplorerBarEntryView::relayout() {
    m_dirty = true;
    // The layouts up to the bar keep the sizes they last asked, and updateGeometry() leaves a
    // layout be while the bar is not shown yet: tell each of them, up to the section, directly.
    for (QWidget* w = this; w; w = w == m_section ? nullptr : w->parentWidget()) {
        w->updateGeometry();
        if (QWidget* parent = w->parentWidget(); parent && parent->layout())
            parent->layout()->invalidate();
    }
    update();
}

void ExplorerBarEntryView::rowsChanged() {
    m_hover = -1;
    relayout();
    if (QAccessible::isActive()) {
        QAccessibleEvent ev(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&ev);
    }
}

QRect ExplorerBarEntryView::rowRect(int row) const {
    ensureLayout();
    if (row < 0 || size_t(row) + 1 >= m_tops.size())
        return {};
    return QRect(0, m_tops[size_t(row)], width(), m_tops[size_t(row) + 1] - m_tops[size_t(row)]);
}

int ExplorerBarEntryView::rowAt(const QPoint& point) const {
    ensureLayout();
    if (point.x() < 0 || point.x() >= width() || point.y() < 0 || point.y() >= m_tops.back())
        return -1;
    // The last top at or above the point.
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end() - 1, point.y());
    return int(it - m_tops.begin()) - 1;
}

QSize ExplorerBarEntryView::sizeHint() const {
    ensureLayout();
    return {minimumSizeHint().width(), m_tops.back()};
}

QSize ExplorerBarEntryView::minimumSizeHint() const {
    // The bar's width is its own; the texts are elided to it, so they ask for no width.
    return {kIconSize + kIconGap + 40, 0};
}

void ExplorerBarEntryView::paintEvent(QPaintEvent* event) {
    ensureLayout();
    const QList<ExplorerBarEntry*>& entries = m_model->entries();
    if (entries.isEmpty())
        return;
    QPainter p(this);
    const QRect area = event->rect();
    int first = rowAt(QPoint(0, qMax(0, area.top())));
    if (first < 0)
        return;
    const ExplorerBar* bar = m_section->bar();
    const QColor plain = palette().color(QPalette::WindowText);
    const int textX = 2 + kIconSize + kIconGap;
    for (int row = first; row < entries.size() && m_tops[size_t(row)] <= area.bottom(); ++row) {
        const ExplorerBarEntry& e = *entries[row];
        const int top = m_tops[size_t(row)];
        if (e.iconIndex() >= 0 && bar) {
            const QIcon icon = bar->entryIcon(e.iconIndex());
            if (!icon.isNull())
                icon.paint(&p, QRect(2, top + (m_line - kIconSize) / 2, kIconSize, kIconSize));
        }
        const QFont f = entryFont(font(), e, row == m_hover);
        p.setFont(f);
        QColor colour = e.textColour();
        if (!colour.isValid())
            colour = e.kind() == ExplorerBarEntry::Link ? kLinkColour : plain;
        p.setPen(colour);
        const int w = width() - textX;
        p.drawText(QRect(textX, top, w, m_line), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(f).elidedText(e.text(), Qt::ElideRight, w));
    }
}

void ExplorerBarEntryView::setHover(int row) {
    if (row == m_hover)
        return;
    const int before = m_hover;
    m_hover = row;
    if (before >= 0)
        update(rowRect(before));
    if (row >= 0)
        update(rowRect(row));
    const ExplorerBarEntry* e = m_model->entryAt(row);
    setCursor(e && e->kind() == ExplorerBarEntry::Link ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ExplorerBarEntryView::mouseMoveEvent(QMouseEvent* event) {
    setHover(rowAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void ExplorerBarEntryView::leaveEvent(QEvent* event) {
    setHover(-1);
    QWidget::leaveEvent(event);
}

void ExplorerBarEntryView::mousePressEvent(QMouseEvent* event) {
    // Taken, so that the release that makes the click comes here too.
    event->setAccepted(event->button() == Qt::LeftButton && rowAt(event->position().toPoint()) >= 0);
}

void ExplorerBarEntryView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (ExplorerBarEntry* e = m_model->entryAt(rowAt(event->position().toPoint())))
        e->click();
}

bool ExplorerBarEntryView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        const ExplorerBarEntry* e = m_model->entryAt(row);
        if (e && !e->tooltip().isEmpty())
            QToolTip::showText(help->globalPos(), e->tooltip(), this, rowRect(row));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void ExplorerBarEntryView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        m_dirty = true;
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Section

ExplorerBarSection::ExplorerBarSection(ExplorerBar* bar, const QString& key, const QString& title)
    : QWidget(bar->m_content), m_bar(bar), m_key(key) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setAutoFillBackground(true);
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->installEventFilter(this);
    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(4, 3, 4, 3);
    m_pictureLabel = new QLabel(m_header);
    m_pictureLabel->hide();
    m_titleLabel = new QLabel(title, m_header);
    // A title longer than the bar is wide takes a second line rather than running past its edge.
    m_titleLabel->setWordWrap(true);
    QFont tf = m_titleLabel->font();
    tf.setBold(true);
    m_titleLabel->setFont(tf);
    m_chevron = new QToolButton(m_header);
    m_chevron->setAutoRaise(true);
    m_chevron->setFocusPolicy(Qt::NoFocus);
    headerLayout->addWidget(m_pictureLabel);
    headerLayout->addWidget(m_titleLabel, 1);
    headerLayout->addWidget(m_chevron);
    connect(m_chevron, &QToolButton::clicked, this, &ExplorerBarSection::clickHeader);

    m_body = new QWidget(this);
    m_body->setAutoFillBackground(true);
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(8, 4, 6, 6);
    bodyLayout->setSpacing(0);
    m_model = new ExplorerBarEntryModel(this);
    m_view = new ExplorerBarEntryView(this, m_model, m_body);
    m_view->setObjectName(QStringLiteral("entries"));
    bodyLayout->addWidget(m_view);

    outer->addWidget(m_header);
    outer->addWidget(m_body);
    refreshLook();
}

QString ExplorerBarSection::title() const {
    return m_titleLabel->text();
}

void ExplorerBarSection::setTitle(const QString& title) {
    m_titleLabel->setText(title);
}

void ExplorerBarSection::setTooltip(const QString& text) {
    setToolTip(text);
    m_header->setToolTip(text);
}

void ExplorerBarSection::setState(int state) {
    m_state = state == Closed ? Closed : Open;
    refreshLook();
}

void ExplorerBarSection::setPicture(const QPixmap& picture) {
    m_picture = picture;
    m_pictureLabel->setPixmap(picture);
    m_pictureLabel->setVisible(!picture.isNull());
}

void ExplorerBarSection::setSpecial(bool special) {
    m_special = special;
    refreshLook();
}

void ExplorerBarSection::refreshLook() {
    m_body->setVisible(m_state != Closed);
    updateGeometry();
    m_chevron->setArrowType(m_state != Closed ? Qt::UpArrow : Qt::DownArrow);
    QPalette hp = m_header->palette();
    hp.setColor(QPalette::Window, m_special ? QColor(33, 66, 165) : QColor(214, 223, 247));
    hp.setColor(QPalette::WindowText, m_special ? QColor(Qt::white) : kHeaderText);
    m_header->setPalette(hp);
    m_titleLabel->setPalette(hp);
    QPalette bp = m_body->palette();
    bp.setColor(QPalette::Window, m_special ? QColor(239, 243, 255) : QColor(Qt::white));
    m_body->setPalette(bp);
}

bool ExplorerBarSection::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && m_header->rect().contains(me->position().toPoint())) {
            clickHeader();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ExplorerBarSection::clickHeader() {
    setState(m_state == Closed ? Open : Closed);
    if (m_bar) {
        emit m_bar->barStateChange(this);
        emit m_bar->sectionStateChanged(m_key, m_state);
    }
}

ExplorerBarEntry* ExplorerBarSection::addEntry(const QString& key, const QString& text, int iconIndex,
                                               ExplorerBarEntry::Kind kind, int position) {
    return m_model->insert(position, key, text, iconIndex, kind);
}

ExplorerBarEntry* ExplorerBarSection::entry(const QString& key) const {
    return findByKey(m_model->entries(), key);
}

QRect ExplorerBarSection::entryRect(const ExplorerBarEntry* entry) const {
    return m_view->rowRect(m_model->rowOf(entry));
}

bool ExplorerBarSection::removeEntry(const QString& key) {
    ExplorerBarEntry* e = m_model->take(m_model->rowOf(entry(key)));
    if (!e)
        return false;
    e->m_section = nullptr;
    if (m_bar)
        m_bar->dispose(e);
    else
        delete e;
    return true;
}

void ExplorerBarSection::clearEntries() {
    while (entryCount() > 0)
        removeEntry(m_model->entryAt(0)->key());
}

// ---------------------------------------------------------------------------------------------
// Bar

ExplorerBar::ExplorerBar(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    m_content = new QWidget;
    m_content->installEventFilter(this);
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(10, 10, 10, 10);
    m_layout->setSpacing(12);
    m_layout->addStretch(1);
    setWidget(m_content);
}

ExplorerBar::~ExplorerBar() {
    qDeleteAll(m_removedWhileClicking);
}

void ExplorerBar::dispose(ExplorerBarEntry* entry) {
    if (m_clicking > 0)
        m_removedWhileClicking.append(entry);
    else
        delete entry;
}

ExplorerBarSection* ExplorerBar::addSection(const QString& key, const QString& title, int position) {
    auto* section = new ExplorerBarSection(this, key, title);
    if (position < 0 || position > m_sections.size())
        position = int(m_sections.size());
    m_sections.insert(position, section);
    m_layout->insertWidget(position, section);
    section->show();
    return section;
}

ExplorerBarSection* ExplorerBar::sectionAt(int index) const {
    return index >= 0 && index < m_sections.size() ? m_sections[index] : nullptr;
}

ExplorerBarSection* ExplorerBar::section(const QString& key) const {
    return findByKey(m_sections, key);
}

bool ExplorerBar::removeSection(const QString& key) {
    ExplorerBarSection* s = section(key);
    if (!s)
        return false;
    m_sections.removeOne(s);
    m_layout->removeWidget(s);
    s->hide();
    // Deleted later: it may hold the entry whose click is being handled.
    s->m_bar = nullptr;
    s->deleteLater();
    return true;
}

void ExplorerBar::clearSections() {
    while (!m_sections.isEmpty())
        removeSection(m_sections.first()->key());
}

ExplorerBarEntry* ExplorerBar::findEntry(const QString& key) const {
    for (ExplorerBarSection* s : m_sections)
        if (ExplorerBarEntry* e = s->entry(key))
            return e;
    return nullptr;
}

int ExplorerBar::entryCount() const {
    int n = 0;
    for (ExplorerBarSection* s : m_sections)
        n += s->entryCount();
    return n;
}

bool ExplorerBar::expandSection(const QString& key) {
    ExplorerBarSection* s = section(key);
    if (s)
        s->setState(ExplorerBarSection::Open);
    return s != nullptr;
}

bool ExplorerBar::collapseSection(const QString& key) {
    ExplorerBarSection* s = section(key);
    if (s)
        s->setState(ExplorerBarSection::Closed);
    return s != nullptr;
}

void ExplorerBar::setEntryIcons(const QList<QIcon>& icons) {
    m_entryIcons = icons;
    m_content->update();
}

QIcon ExplorerBar::entryIcon(int index) const {
    return index >= 0 && index < m_entryIcons.size() ? m_entryIcons[index] : QIcon();
}

void ExplorerBar::setBackgroundColours(const QColor& start, const QColor& end) {
    m_start = start;
    m_end = end;
    m_content->update();
}

void ExplorerBar::setRedraw(bool on) {
    if (on == m_redraw)
        return;
    m_redraw = on;
    // With painting off nothing of the content shows anyway; taking it out of the shown widgets
    // as well spares the relayouts while the bar is built.
    if (!on) {
        setUpdatesEnabled(false);
        m_content->hide();
    } else {
        m_content->show();
        m_layout->activate();
        setUpdatesEnabled(true);
        m_content->update();
    }
}

bool ExplorerBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::Paint) {
        QPainter p(m_content);
        QLinearGradient g(0, 0, 0, m_content->height());
        g.setColorAt(0, m_start);
        g.setColorAt(1, m_end);
        p.fillRect(m_content->rect(), g);
        return false;
    }
    return QScrollArea::eventFilter(watched, event);
}
