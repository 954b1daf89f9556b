#pragma once

// A push button with a caption and a picture, an optional drop-down menu and a pressed state.
//
// The pressed state changes only from code (setPressed): a click reports clicked() and leaves it
// alone, so a handler that uses the button as a toggle decides the new state itself.
//
// The drop-down menu is a list of items (caption, key, tag, checked). With dropDownOnClick set, a
// click drops the menu down; otherwise the code drops it with showMenu(). Before the menu drops
// down (after a click or a call of showMenu() alike), aboutToShowMenu() lets the owner rebuild
// the items; showMenu() called from that handler does nothing more (the menu is about to drop
// already). Picking an item reports menuItemClick
// after the menu has closed, so the handler may clear or rebuild the items.
//
// Tests switch real pop-ups off (setMenuPopupsEnabled(false)): showMenu() then only counts and
// returns, and chooseMenuItem() acts as the user's pick.

#include <QList>
#include <QPixmap>
#include <QString>
#include <QToolButton>

class ButtonPlus : public QToolButton {
    Q_OBJECT

public:
    struct MenuItem {
        QString caption;
        QString key;
        QString tag;
        bool checked = false;
    };

    explicit ButtonPlus(QWidget* parent = nullptr);
    explicit ButtonPlus(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    void setPicture(const QPixmap& picture);

    bool isPressed() const { return isChecked(); }
    void setPressed(bool pressed) { setChecked(pressed); }

    // Whether the button shows the drop-down arrow and owns a menu.
    bool hasDropDown() const { return m_dropDown; }
    void setDropDown(bool on);
    bool dropDownOnClick() const { return m_dropDownOnClick; }
    // Also turns the drop-down on.
    void setDropDownOnClick(bool on);

    int menuItemCount() const { return int(m_items.size()); }
    // Returns the new item's index.
    int addMenuItem(const QString& caption, const QString& key = QString(), const QString& tag = QString());
    void clearMenu() { m_items.clear(); }
    MenuItem menuItem(int index) const;
    const QList<MenuItem>& menuItems() const { return m_items; }
    void setMenuItemChecked(int index, bool checked);
    // Index of the first item whose caption equals `caption` ignoring case; -1 when none.
    int findMenuCaption(const QString& caption) const;

    // Drops the menu down (after aboutToShowMenu); with real pop-ups it returns when the menu
    // has closed and the pick has been reported. A menu without items does not drop down.
    void showMenu();
    // How many times the menu was asked to drop down (also when it had no items).
    int menuShowCount() const { return m_showCount; }
    // What a user's pick of an item does. False when there is no such item.
    bool chooseMenuItem(int index);

    static void setMenuPopupsEnabled(bool enabled);
    static bool menuPopupsEnabled();

signals:
    void aboutToShowMenu();
    void menuItemClick(int index, const QString& caption, const QString& key, const QString& tag);

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;

private:
    void init();

    QList<MenuItem> m_items;
    bool m_dropDown = false;
    bool m_dropDownOnClick = false;
    bool m_building = false;
    int m_showCount = 0;
};
