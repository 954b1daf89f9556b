#pragma once

// The tab strip: pages with captions and tooltips, the selected tab by index, and one text
// colour for every caption. tabChange reports a newly selected tab, whoever selected it.

#include <QColor>
#include <QString>
#include <QTabWidget>

class TabStrip : public QTabWidget {
    Q_OBJECT

public:
    explicit TabStrip(QWidget* parent = nullptr);

    // Appends a page (a new empty one when `page` is null); returns its index.
    int addTab(const QString& caption, const QString& tooltip = QString(), QWidget* page = nullptr);
    QWidget* page(int index) const { return widget(index); }

    int selectedTab() const { return currentIndex(); }
    void selectTab(int index) { setCurrentIndex(index); }

    QString tabCaption(int index) const { return tabText(index); }
    void setTabCaption(int index, const QString& caption) { setTabText(index, caption); }
    QString tabTooltip(int index) const { return tabToolTip(index); }
    void setTabTooltip(int index, const QString& tooltip) { setTabToolTip(index, tooltip); }

    QColor textColour() const { return m_textColour; }
    // Applies to every tab, present and future.
    void setTextColour(const QColor& colour);

signals:
    void tabChange(int index);

protected:
    void tabInserted(int index) override;

private:
    QColor m_textColour;
};
