#pragma once

// A titled frame that groups controls; its caption can be changed at run time.

#include <QGroupBox>
#include <QString>

class FramePlus : public QGroupBox {
    Q_OBJECT

public:
    explicit FramePlus(QWidget* parent = nullptr) : QGroupBox(parent) {}
    explicit FramePlus(const QString& caption, QWidget* parent = nullptr) : QGroupBox(caption, parent) {}

    QString caption() const { return title(); }
    void setCaption(const QString& caption) { setTitle(caption); }
};
