#include "platform/TabStrip.h"

#include <QTabBar>

TabStrip::TabStrip(QWidget* parent) : QTabWidget(parent) {
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0)
            emit tabChange(index);
    });
}

int TabStrip::addTab(const QString& caption, const QString& tooltip, QWidget* page) {
    if (!page)
        page = new QWidget;
    const int index = QTabWidget::addTab(page, caption);
    setTabToolTip(index, tooltip);
    return index;
}

void TabStrip::setTextColour(const QColor& colour) {
    m_textColour = colour;
    for (int i = 0; i < count(); ++i)
        tabBar()->setTabTextColor(i, colour);
}

void TabStrip::tabInserted(int index) {
    QTabWidget::tabInserted(index);
    if (m_textColour.isValid())
        tabBar()->setTabTextColor(index, m_textColour);
}
