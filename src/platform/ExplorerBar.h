#pragma once

// The explorer bar: a scrollable vertical stack of titled sections that open and close, each
// holding clickable entries. Sections are found by position (from 0) or by key; entries carry a
// key, text, tooltip, Tag, bold flag, text colour, icon index, kind (link or plain text) and the
// space left after them.
//
// A section's entries are rows of a model (ExplorerBarEntryModel) shown by one view
// (ExplorerBarEntryView) that paints and hit-tests them by position: a bar of a hundred thousand
// vehicles holds no widget per entry, so its start, its relayouts and its teardown do not grow
// with the fleet.
//
// Only the user's open/close (a click on a section's header, or clickHeader()) reports
// barStateChange; setting a section's state from code does not. A click on an entry of either
// kind reports itemClick; the handlers decide what a key means. A handler may remove entries,
// the clicked one too: an entry removed while a click is being reported is freed after it.

#include <QAbstractListModel>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QPixmap>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <vector>

class ExplorerBar;
class ExplorerBarSection;
class QLabel;
class QToolButton;
class QVBoxLayout;

class ExplorerBarEntry {
public:
    enum Kind { Link = 0, PlainText = 1 };

    QString key() const { return m_key; }
    QString text() const { return m_text; }
    void setText(const QString& text);
    QString tooltip() const { return m_tooltip; }
    void setTooltip(const QString& text) { m_tooltip = text; }
    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    bool bold() const { return m_bold; }
    void setBold(bool bold);
    // Invalid colour = the bar's default text colour.
    QColor textColour() const { return m_hasColour ? QColor::fromRgb(m_colour) : QColor(); }
    void setTextColour(const QColor& colour);
    // A colour as 0x00BBGGRR (255 is red).
    void setTextColourRgb(quint32 bgr);
    quint32 textColourRgb() const;
    // Index into the bar's entry icons; -1 = no icon.
    int iconIndex() const { return m_iconIndex; }
    void setIconIndex(int index);
    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    // Space after the entry, in the bar's small units (one unit is 3 pixels).
    int spaceAfter() const { return m_spaceAfter; }
    void setSpaceAfter(int units);

    // nullptr once the entry has been removed.
    ExplorerBarSection* section() const { return m_section; }

    // What a user's click does: reports itemClick on the bar.
    void click();

private:
    friend class ExplorerBarSection;
    friend class ExplorerBarEntryModel;
    ExplorerBarEntry(ExplorerBarSection* section, const QString& key, const QString& text, int iconIndex, Kind kind);
    // Tells the section's view that the entry looks different (`resized`: its height may have changed).
    void changed(bool resized);

    ExplorerBarSection* m_section;
    QString m_key;
    QString m_text;
    QString m_tooltip;
    QString m_tag;
    QRgb m_colour = 0;
    int m_iconIndex = -1;
    int m_spaceAfter = 0;
    Kind m_kind = Link;
    bool m_hasColour = false;
    bool m_bold = false;
};

Q_DECLARE_METATYPE(ExplorerBarEntry*)

// The entries of one section as rows: display text, tooltip, icon, font weight, colour, and the
// key, Tag and kind in roles of their own. The model owns the entries.
class ExplorerBarEntryModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { KeyRole = Qt::UserRole + 1, TagRole, KindRole, SpaceAfterRole };

    explicit ExplorerBarEntryModel(ExplorerBarSection* section);
    ~ExplorerBarEntryModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const QList<ExplorerBarEntry*>& entries() const { return m_entries; }
    ExplorerBarEntry* entryAt(int row) const { return row >= 0 && row < m_entries.size() ? m_entries[row] : nullptr; }
    // -1 for an entry of another section. The last row is looked at first: an entry is mostly
    // set up right after it was added.
    int rowOf(const ExplorerBarEntry* entry) const;

    ExplorerBarEntry* insert(int position, const QString& key, const QString& text, int iconIndex,
                             ExplorerBarEntry::Kind kind);
    // Takes the row out; the caller owns the entry.
    ExplorerBarEntry* take(int row);
    void entryChanged(const ExplorerBarEntry* entry);

private:
    ExplorerBarSection* m_section;
    QList<ExplorerBarEntry*> m_entries;
};

// Paints the rows of a section's model one under the other at their own heights and finds the
// row under a point from the running sum of those heights.
class ExplorerBarEntryView : public QWidget {
    Q_OBJECT

public:
    ExplorerBarEntryView(ExplorerBarSection* section, ExplorerBarEntryModel* model, QWidget* parent);

    ExplorerBarSection* section() const { return m_section; }
    ExplorerBarEntryModel* model() const { return m_model; }
    // The row's place in the view's coordinates; empty for a row it does not hold.
    QRect rowRect(int row) const;
    // The row at the point, -1 when none.
    int rowAt(const QPoint& point) const;
    // The row under the mouse, -1 when none.
    int hoveredRow() const { return m_hover; }

    // The rows' heights have changed (the space after one of them).
    void relayout();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rowsChanged();
    void ensureLayout() const;
    void setHover(int row);
    int lineHeight() const;

    ExplorerBarSection* m_section;
    ExplorerBarEntryModel* m_model;
    // Top of each row and, last, the bottom of the view; rebuilt when rows change.
    mutable std::vector<int> m_tops;
    mutable bool m_dirty = true;
    mutable int m_line = 0;
    int m_hover = -1;
};

class ExplorerBarSection : public QWidget {
    Q_OBJECT

public:
    enum State { Closed = 0, Open = 1 };

    QString key() const { return m_key; }
    QString title() const;
    void setTitle(const QString& title);
    // The tooltip of the header (QWidget's own tooltip is the same text).
    QString tooltip() const { return toolTip(); }
    void setTooltip(const QString& text);
    int state() const { return m_state; }
    // Any value but 0 opens the section. Does not report barStateChange.
    void setState(int state);
    bool isOpen() const { return m_state != Closed; }
    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    // The header drawn in the bar's stronger colours (the command section's look).
    void setSpecial(bool special);
    bool special() const { return m_special; }

    int entryCount() const { return int(m_model->entries().size()); }
    // Inserts before `position` (0-based; -1 or past the end = at the end). Keys are not
    // required to be unique; lookups and removal take the first match.
    ExplorerBarEntry* addEntry(const QString& key, const QString& text, int iconIndex = -1,
                               ExplorerBarEntry::Kind kind = ExplorerBarEntry::Link, int position = -1);
    ExplorerBarEntry* entryAt(int index) const { return m_model->entryAt(index); }
    ExplorerBarEntry* entry(const QString& key) const;
    const QList<ExplorerBarEntry*>& entries() const { return m_model->entries(); }
    // False when no entry has the key.
    bool removeEntry(const QString& key);
    void clearEntries();

    ExplorerBarEntryModel* entryModel() const { return m_model; }
    ExplorerBarEntryView* entryView() const { return m_view; }
    // Where the entry is drawn, in the coordinates of entryView(); empty for an entry of another section.
    QRect entryRect(const ExplorerBarEntry* entry) const;

    ExplorerBar* bar() const { return m_bar; }

    // What a user's click on the header does: toggles the state and reports barStateChange.
    void clickHeader();

private:
    friend class ExplorerBar;
    friend class ExplorerBarEntry;
    ExplorerBarSection(ExplorerBar* bar, const QString& key, const QString& title);
    void refreshLook();
    bool eventFilter(QObject* watched, QEvent* event) override;

    ExplorerBar* m_bar;
    QString m_key;
    int m_state = Open;
    bool m_special = false;
    QPixmap m_picture;
    ExplorerBarEntryModel* m_model = nullptr;
    ExplorerBarEntryView* m_view = nullptr;
    QWidget* m_header = nullptr;
    QLabel* m_pictureLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QToolButton* m_chevron = nullptr;
    QWidget* m_body = nullptr;
};

class ExplorerBar : public QScrollArea {
    Q_OBJECT

public:
    explicit ExplorerBar(QWidget* parent = nullptr);
    ~ExplorerBar() override;

    int sectionCount() const { return int(m_sections.size()); }
    // Inserts before `position` (0-based; -1 or past the end = at the end).
    ExplorerBarSection* addSection(const QString& key, const QString& title, int position = -1);
    ExplorerBarSection* sectionAt(int index) const;
    // First section with exactly that key; nullptr when none.
    ExplorerBarSection* section(const QString& key) const;
    const QList<ExplorerBarSection*>& sections() const { return m_sections; }
    void clearSections();
    bool removeSection(const QString& key);

    // First entry with that key in any section; nullptr when none.
    ExplorerBarEntry* findEntry(const QString& key) const;
    // Entries of every section.
    int entryCount() const;

    // Opens or closes the section with that key from code (no barStateChange). False when no
    // section has the key.
    bool expandSection(const QString& key);
    bool collapseSection(const QString& key);

    // Entry icons (the small image list) and large icons (kept for sections that ask for them).
    void setEntryIcons(const QList<QIcon>& icons);
    QIcon entryIcon(int index) const;
    void setLargeIcons(const QList<QIcon>& icons) { m_largeIcons = icons; }

    // Background running from the start colour at the top to the end colour at the bottom.
    void setBackgroundColours(const QColor& start, const QColor& end);

    // Off freezes painting and relayouts while the bar is built; on paints once.
    void setRedraw(bool on);
    bool redraw() const { return m_redraw; }

signals:
    void itemClick(ExplorerBarEntry* entry);
    void barStateChange(ExplorerBarSection* section);
    // The same two events by key, for handlers that need no pointers.
    void entryClicked(const QString& entryKey, const QString& sectionKey);
    void sectionStateChanged(const QString& sectionKey, int state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ExplorerBarSection;
    friend class ExplorerBarEntry;
    // Frees an entry taken out of its section, or keeps it until the click being reported ends.
    void dispose(ExplorerBarEntry* entry);

    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QList<ExplorerBarSection*> m_sections;
    QList<QIcon> m_entryIcons;
    QList<QIcon> m_largeIcons;
    QColor m_start{128, 128, 255};
    QColor m_end{Qt::white};
    bool m_redraw = true;
    int m_clicking = 0;
    QList<ExplorerBarEntry*> m_removedWhileClicking;
};
