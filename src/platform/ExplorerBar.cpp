#include "platform/ExplorerBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 16;
constexpr int kPixelsPerSpaceUnit = 3;
const QColor kLinkColour(33, 66, 165);
const QColor kHeaderText(33, 66, 165);

// Sections of the bar and entries of a section are kept alike: an ordered list of widgets with
// keys, mirrored by a box layout.
template <class T> T* itemAt(const QList<T*>& items, int index) {
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

template <class T> T* findByKey(const QList<T*>& items, const QString& key) {
    for (T* item : items)
        if (item->key() == key)
            return item;
    return nullptr;
}

template <class T> void insertAt(QList<T*>& items, QVBoxLayout* layout, T* item, int position) {
    if (position < 0 || position > items.size())
        position = int(items.size());
    items.insert(position, item);
    layout->insertWidget(position, item);
    item->show();
}

// Takes the first item with the key out of the list and the layout and hides it; the caller
// detaches it and has it deleted later (it may be the one whose click is being handled).
template <class T> T* takeByKey(QList<T*>& items, QVBoxLayout* layout, const QString& key) {
    T* item = findByKey(items, key);
    if (!item)
        return nullptr;
    items.removeOne(item);
    layout->removeWidget(item);
    item->hide();
    return item;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Entry

ExplorerBarEntry::ExplorerBarEntry(ExplorerBarSection* section, const QString& key, const QString& text, int iconIndex,
                                   Kind kind)
    : QWidget(section->m_body), m_section(section), m_key(key), m_text(text), m_iconIndex(iconIndex), m_kind(kind) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    setKind(kind);
}

void ExplorerBarEntry::changed() {
    updateGeometry();
    if (m_section)
        m_section->contentsChanged();
    update();
}

void ExplorerBarEntry::setText(const QString& text) {
    m_text = text;
    changed();
}

void ExplorerBarEntry::setBold(bool bold) {
    m_bold = bold;
    changed();
}

void ExplorerBarEntry::setTextColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void ExplorerBarEntry::setTextColourRgb(quint32 bgr) {
    setTextColour(QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)));
}

quint32 ExplorerBarEntry::textColourRgb() const {
    if (!m_colour.isValid())
        return 0;
    return quint32(m_colour.red()) | (quint32(m_colour.green()) << 8) | (quint32(m_colour.blue()) << 16);
}

void ExplorerBarEntry::setIconIndex(int index) {
    m_iconIndex = index;
    changed();
}

void ExplorerBarEntry::setKind(Kind kind) {
    m_kind = kind;
    setCursor(kind == Link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void ExplorerBarEntry::setSpaceAfter(int units) {
    m_spaceAfter = qMax(0, units);
    changed();
}

void ExplorerBarEntry::click() {
    ExplorerBar* bar = m_section ? m_section->bar() : nullptr;
    if (!bar)
        return;
    const QString sectionKey = m_section->key();
    const QString key = m_key;
    emit bar->itemClick(this);
    emit bar->entryClicked(key, sectionKey);
}

QSize ExplorerBarEntry::sizeHint() const {
    QFont f = font();
    f.setBold(m_bold);
    const QFontMetrics fm(f);
    const int line = qMax(fm.height(), kIconSize) + 4;
    const int iconWidth = kIconSize + 6;
    return {iconWidth + fm.horizontalAdvance(m_text) + 8, line + m_spaceAfter * kPixelsPerSpaceUnit};
}

void ExplorerBarEntry::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f = font();
    f.setBold(m_bold);
    f.setUnderline(m_kind == Link && m_hover);
    p.setFont(f);
    const QFontMetrics fm(f);
    const int line = qMax(fm.height(), kIconSize) + 4;
    int x = 2;
    if (m_iconIndex >= 0 && m_section && m_section->bar()) {
        const QIcon icon = m_section->bar()->entryIcon(m_iconIndex);
        if (!icon.isNull())
            icon.paint(&p, QRect(x, (line - kIconSize) / 2, kIconSize, kIconSize));
    }
    x += kIconSize + 6;
    QColor colour = m_colour;
    if (!colour.isValid())
        colour = m_kind == Link ? kLinkColour : palette().color(QPalette::WindowText);
    p.setPen(colour);
    p.drawText(QRect(x, 0, width() - x, line), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(m_text, Qt::ElideRight, width() - x));
}

void ExplorerBarEntry::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

void ExplorerBarEntry::enterEvent(QEnterEvent*) {
    m_hover = true;
    update();
}

void ExplorerBarEntry::leaveEvent(QEvent*) {
    m_hover = false;
    update();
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
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(8, 4, 6, 6);
    m_bodyLayout->setSpacing(0);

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

// The bar's layout keeps the size it last asked of a section; tell it the size has changed,
// also while the bar is not shown yet.
void ExplorerBarSection::contentsChanged() {
    m_body->updateGeometry();
    updateGeometry();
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
    auto* entry = new ExplorerBarEntry(this, key, text, iconIndex, kind);
    insertAt(m_entries, m_bodyLayout, entry, position);
    contentsChanged();
    return entry;
}

ExplorerBarEntry* ExplorerBarSection::entryAt(int index) const {
    return itemAt(m_entries, index);
}

ExplorerBarEntry* ExplorerBarSection::entry(const QString& key) const {
    return findByKey(m_entries, key);
}

bool ExplorerBarSection::removeEntry(const QString& key) {
    ExplorerBarEntry* e = takeByKey(m_entries, m_bodyLayout, key);
    if (!e)
        return false;
    e->m_section = nullptr;
    e->deleteLater();
    contentsChanged();
    return true;
}

void ExplorerBarSection::clearEntries() {
    while (!m_entries.isEmpty())
        removeEntry(m_entries.first()->key());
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

ExplorerBarSection* ExplorerBar::addSection(const QString& key, const QString& title, int position) {
    auto* section = new ExplorerBarSection(this, key, title);
    insertAt(m_sections, m_layout, section, position);
    return section;
}

ExplorerBarSection* ExplorerBar::sectionAt(int index) const {
    return itemAt(m_sections, index);
}

ExplorerBarSection* ExplorerBar::section(const QString& key) const {
    return findByKey(m_sections, key);
}

bool ExplorerBar::removeSection(const QString& key) {
    ExplorerBarSection* s = takeByKey(m_sections, m_layout, key);
    if (!s)
        return false;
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
    // as well spares a show and relayout per entry added meanwhile.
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
