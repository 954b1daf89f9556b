#include "platform/ButtonPlus.h"

#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {
bool g_popups = true;
}

ButtonPlus::ButtonPlus(QWidget* parent) : QToolButton(parent) {
    init();
}

ButtonPlus::ButtonPlus(const QString& caption, QWidget* parent) : QToolButton(parent) {
    init();
    setText(caption);
}

void ButtonPlus::init() {
    setCheckable(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(this, &QToolButton::clicked, this, [this] {
        if (m_dropDownOnClick)
            showMenu();
    });
}

void ButtonPlus::setPicture(const QPixmap& picture) {
    setIcon(QIcon(picture));
}

void ButtonPlus::setDropDown(bool on) {
    m_dropDown = on;
    if (!on)
        m_dropDownOnClick = false;
    update();
}

void ButtonPlus::setDropDownOnClick(bool on) {
    m_dropDownOnClick = on;
    if (on)
        m_dropDown = true;
    update();
}

int ButtonPlus::addMenuItem(const QString& caption, const QString& key, const QString& tag) {
    m_items.append({caption, key, tag, false});
    return int(m_items.size()) - 1;
}

ButtonPlus::MenuItem ButtonPlus::menuItem(int index) const {
    return index >= 0 && index < m_items.size() ? m_items[index] : MenuItem{};
}

void ButtonPlus::setMenuItemChecked(int index, bool checked) {
    if (index >= 0 && index < m_items.size())
        m_items[index].checked = checked;
}

int ButtonPlus::findMenuCaption(const QString& caption) const {
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].caption.compare(caption, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ButtonPlus::showMenu() {
    if (m_building)
        return;
    m_building = true;
    emit aboutToShowMenu();
    m_building = false;
    ++m_showCount;
    // An empty menu would open as an invisible pop-up that takes the next click and the typing
    // away from the window: there is nothing to drop down.
    if (!g_popups || m_items.isEmpty())
        return;

    // The menu is built from the items at the moment it drops, so the owner can change them
    // freely in its handlers.
    QMenu menu(this);
    for (int i = 0; i < m_items.size(); ++i) {
        QAction* a = menu.addAction(m_items[i].caption);
        a->setData(i);
        if (m_items[i].checked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
    }
    setDown(true);
    QAction* picked = menu.exec(mapToGlobal(rect().bottomLeft()));
    setDown(false);
    if (picked)
        chooseMenuItem(picked->data().toInt());
}

bool ButtonPlus::chooseMenuItem(int index) {
    if (index < 0 || index >= m_items.size())
        return false;
    const MenuItem item = m_items[index];
    emit menuItemClick(index, item.caption, item.key, item.tag);
    return true;
}

void ButtonPlus::setMenuPopupsEnabled(bool enabled) {
    g_popups = enabled;
}

bool ButtonPlus::menuPopupsEnabled() {
    return g_popups;
}

void ButtonPlus::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    if (m_dropDown)
        opt.features |= QStyleOptionToolButton::HasMenu;
    p.drawComplexControl(QStyle::CC_ToolButton, opt);
}
