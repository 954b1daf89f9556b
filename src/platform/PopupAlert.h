#pragma once

// A timed notice: a small frameless window near the bottom-right corner of the screen that
// shows a text, plays a sound file and closes by itself after its display time (or on a click).
// Showing again while one is on screen replaces the text and starts the time afresh. Without an
// audio device, or with a missing sound file, it stays silent. Every show is recorded, so tests
// can read what was shown and how.

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QSoundEffect;
class QTimer;

class PopupAlert : public QWidget {
    Q_OBJECT
public:
    // What one show put on screen.
    struct Shown {
        QString text;
        qint32 displayTime = 0; // ms
        QString soundFile;
        qint32 colour = 0; // 0x00BBGGRR, as colours are stored (255 is pure red)
        bool bold = false;
        bool soundPlayed = false; // false when silent (no device, no file)
    };

    explicit PopupAlert(QWidget* parent = nullptr);
    ~PopupAlert() override;

    static constexpr qint32 kInitialDisplayTime = 5000;

    QString soundFile() const { return m_soundFile; }
    void setSoundFile(const QString& path) { m_soundFile = path; }
    qint32 displayTime() const { return m_displayTime; }
    void setDisplayTime(qint32 milliseconds) { m_displayTime = milliseconds; }
    qint32 textColor() const { return m_colour; }
    void setTextColor(qint32 colour) { m_colour = colour; }
    bool fontBold() const { return m_font.bold(); }
    void setFontBold(bool bold) { m_font.setBold(bold); }
    QFont textFont() const { return m_font; }

    // Shows `text` with the settings in force now; returns at once.
    void ShowMessage(const QString& text);
    // The text on screen ("" when closed).
    QString currentText() const;

    const QList<Shown>& history() const { return m_history; }
    void clearHistory() { m_history.clear(); }

    static QColor toQColor(qint32 colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool playSound();
    void placeInCorner();

    QString m_soundFile;
    qint32 m_displayTime = kInitialDisplayTime;
    qint32 m_colour = 0;
    QFont m_font;
    QLabel* m_logo = nullptr;
    QLabel* m_text = nullptr;
    QTimer* m_closeTimer = nullptr;
    QSoundEffect* m_sound = nullptr;
    QList<Shown> m_history;
};
