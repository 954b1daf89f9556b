#include "platform/SplashControl.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

SplashControl::SplashControl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(420, 240);

    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("productName"));
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel { color: white; font: bold 30px 'Verdana'; }"));
    m_descriptionLabel = new QLabel(this);
    m_descriptionLabel->setObjectName(QStringLiteral("description"));
    m_descriptionLabel->setStyleSheet(QStringLiteral("QLabel { color: white; font: 16px 'Verdana'; }"));
    m_versionLabel = new QLabel(this);
    m_versionLabel->setObjectName(QStringLiteral("version"));
    m_versionLabel->setStyleSheet(QStringLiteral("QLabel { color: #dde6f7; font: 12px 'Verdana'; }"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 20);
    column->addStretch(1);
    column->addWidget(m_nameLabel);
    column->addWidget(m_descriptionLabel);
    column->addStretch(2);
    column->addWidget(m_versionLabel, 0, Qt::AlignRight);
}

void SplashControl::setProductName(const QString& text) {
    m_productName = text;
    refresh();
}

void SplashControl::setDescription(const QString& text) {
    m_description = text;
    refresh();
}

void SplashControl::setVersion(const QString& text) {
    m_version = text;
    refresh();
}

void SplashControl::setBeta(bool beta) {
    m_beta = beta;
    refresh();
}

void SplashControl::setBetaNumber(qint16 number) {
    m_betaNumber = number;
    refresh();
}

void SplashControl::refresh() {
    m_nameLabel->setText(m_productName);
    m_descriptionLabel->setText(m_description);
    QString v = m_version.isEmpty() ? QString() : QStringLiteral("v ") + m_version;
    if (m_beta)
        v += QStringLiteral(" Beta ") + QString::number(m_betaNumber);
    m_versionLabel->setText(v);
}

void SplashControl::start() {
    m_running = true;
    m_ready = false;
    setFocus();
    // Painted before this start: the work behind it may begin at once.
    if (m_painted)
        QTimer::singleShot(0, this, [this] {
            if (m_running)
                emit onScreen();
        });
}

void SplashControl::setReady() {
    m_ready = true;
    finishWhenDue();
}

void SplashControl::finishWhenDue() {
    if (m_running && m_ready && m_painted)
        finish();
}

void SplashControl::finish() {
    if (!m_running)
        return;
    m_running = false;
    emit finished();
}

void SplashControl::abort() {
    if (!m_running)
        return;
    m_running = false;
    emit aborted();
}

void SplashControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0.0, QColor(42, 79, 156));
    g.setColorAt(1.0, QColor(138, 168, 228));
    p.fillRect(rect(), g);
    // A road line across the lower part: the program keeps the records of road vehicles.
    p.setPen(QPen(QColor(255, 255, 255, 90), 6, Qt::DashLine));
    const int y = height() * 3 / 4;
    p.drawLine(0, y, width(), y);
    if (!m_painted) {
        m_painted = true;
        // Once this paint is on screen: what the splash stands before starts behind it.
        QTimer::singleShot(0, this, [this] {
            if (!m_running)
                return;
            emit onScreen();
            finishWhenDue();
        });
    }
}

void SplashControl::mousePressEvent(QMouseEvent*) {
    finish();
}

void SplashControl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        abort();
        return;
    }
    QWidget::keyPressEvent(event);
}
