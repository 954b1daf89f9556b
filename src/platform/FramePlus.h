#pragma once

// A titled frame that groups controls; its caption can be changed at run time.

#include <QGroupBox>
#include <QLayout>
#include <QString>

class FramePlus : public QGroupBox {
    Q_OBJECT

public:
    explicit FramePlus(QWidget* parent = nullptr) : QGroupBox(parent) {}
    explicit FramePlus(const QString& caption, QWidget* parent = nullptr) : QGroupBox(caption, parent) {}

    QString caption() const { return title(); }
    void setCaption(const QString& caption) { setTitle(caption); }

    // A long caption is cut at the frame's edge instead of widening the frame (and the window).
    QSize minimumSizeHint() const override {
        const QSize hint = QGroupBox::minimumSizeHint();
        if (!layout())
            return hint;
        const QMargins m = contentsMargins();
        return {qMin(hint.width(), layout()->minimumSize().width() + m.left() + m.right()), hint.height()};
    }
};
