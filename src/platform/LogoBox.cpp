/*
 * Keeps the picture at full size and gives the label a copy made from it on each resize, so
 * shrinking and growing the box again loses no detail.
 */
#include "platform/LogoBox.h"

#include <QImageReader>

LogoBox::LogoBox(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    // Without this floor a label asks for its pixmap's size, and a layout couldn't shrink the box.
    setMinimumSize(1, 1);
}

bool LogoBox::loadPicture(const QString& path) {
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        clearPicture();
        return false;
    }
    m_picture = QPixmap::fromImage(image);
    m_path = path;
    showScaled();
    return true;
}

void LogoBox::clearPicture() {
    m_picture = QPixmap();
    m_path.clear();
    clear();
}

void LogoBox::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (hasPicture())
        showScaled();
}

void LogoBox::showScaled() {
    if (m_picture.width() <= width() && m_picture.height() <= height())
        setPixmap(m_picture);
    else
        setPixmap(m_picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
