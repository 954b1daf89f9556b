/*
 * Puts up a notice that leaves the focus where it is. Each show copies the current settings into
 * the label, sizes and places the window, starts the one timer that hides it, then tries the sound
 * and records the outcome. A click or the timer only hides the window, so the same object serves
 * the next show.
 */
#include "platform/PopupAlert.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMediaDevices>
#include <QPainter>
#include <QScreen>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {
// A long session shows many notices; the record keeps the latest.
constexpr qsizetype kKeptHistory = 200;
} // namespace

PopupAlert::PopupAlert(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_font(QStringLiteral("Verdana"), 9) {
    setObjectName(QStringLiteral("Alert"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedWidth(320);
    setMinimumHeight(90);

    m_logo = new QLabel(this);
    m_logo->setText(QStringLiteral("V"));
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setFixedSize(40, 40);
    m_logo->setStyleSheet(QStringLiteral("QLabel { background: #2a4f9c; color: white; border-radius: 20px;"
                                         " font: bold 18px 'Verdana'; }"));
    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    // Text that looks like markup is shown as written.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(m_logo, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);

    m_closeTimer = new QTimer(this);
    m_closeTimer->setSingleShot(true);
    connect(m_closeTimer, &QTimer::timeout, this, &QWidget::hide);
}

PopupAlert::~PopupAlert() = default;

// Red sits in the low byte: 0x009C4F2A gives red 0x2A, green 0x4F and blue 0x9C. The top byte is
// ignored.
QColor PopupAlert::toQColor(qint32 colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void PopupAlert::ShowMessage(const QString& text) {
    Shown shown;
    shown.text = text;
    shown.displayTime = m_displayTime;
    shown.soundFile = m_soundFile;
    shown.colour = m_colour;
    shown.bold = m_font.bold();

    // The look is taken now: changing the settings afterwards leaves the notice on screen as it is.
    m_text->setFont(m_font);
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::WindowText, toQColor(m_colour));
    m_text->setPalette(pal);
    m_text->setText(text);
    // The size must be settled first, because the corner position is worked out from the window's
    // width and height.
    adjustSize();
    placeInCorner();
    show();
    // Starting a running timer begins its time again. A negative display time counts as 0, which
    // hides the notice as soon as the event loop runs.
    m_closeTimer->start(qMax(0, m_displayTime));

    shown.soundPlayed = playSound();
    m_history.append(shown);
    // Each show adds one entry, so dropping one is enough to hold the limit.
    if (m_history.size() > kKeptHistory)
        m_history.removeFirst();
}

QString PopupAlert::currentText() const {
    return isVisible() ? m_text->text() : QString();
}

bool PopupAlert::playSound() {
    if (m_soundFile.isEmpty() || !QFileInfo(m_soundFile).isFile())
        return false;
    if (QMediaDevices::defaultAudioOutput().isNull())
        return false;
    // Made at the first audible show and then reused; this window owns it.
    if (!m_sound)
        m_sound = new QSoundEffect(this);
    m_sound->stop();
    m_sound->setSource(QUrl::fromLocalFile(m_soundFile));
    m_sound->play();
    return true;
}

void PopupAlert::placeInCorner() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int margin = 12;
    // With an area 1920 wide starting at 0, right() is 1919, so a 320 wide notice starts at 1919 -
    // 320 - 12 = 1587.
    move(area.right() - width() - margin, area.bottom() - height() - margin);
}

void PopupAlert::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().bottomLeft());
    g.setColorAt(0.0, QColor(250, 252, 255));
    g.setColorAt(1.0, QColor(214, 226, 248));
    p.fillRect(rect(), g);
    p.setPen(QColor(42, 79, 156));
    // A one pixel pen draws the right and bottom edges just outside the rectangle given, hence the
    // shrinking by one.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PopupAlert::mousePressEvent(QMouseEvent*) {
    m_closeTimer->stop();
    hide();
}
