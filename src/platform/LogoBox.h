#pragma once

// The picture box beside the vehicle editor: shows a picture loaded from a file (GIF, PNG,
// BMP...), scaled down to fit when larger, or nothing.

#include <QLabel>
#include <QPixmap>
#include <QString>

class LogoBox : public QLabel {
    Q_OBJECT

public:
    explicit LogoBox(QWidget* parent = nullptr);

    // Shows the picture of the file; false (and the box emptied) when the file is missing or
    // is not a picture.
    bool loadPicture(const QString& path);
    void clearPicture();
    bool hasPicture() const { return !m_picture.isNull(); }
    QPixmap picture() const { return m_picture; }
    QString picturePath() const { return m_path; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showScaled();

    QPixmap m_picture;
    QString m_path;
};
