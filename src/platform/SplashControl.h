#pragma once

// The splash control: shows the product name, its description and version on a panel of its
// own. Once started it reports `finished` when it has been on screen long enough (about two
// seconds, counted from when it shows) or at once on a click, and `aborted` on Escape; one of
// the two, once per start.

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

class SplashControl : public QWidget {
    Q_OBJECT
public:
    explicit SplashControl(QWidget* parent = nullptr);

    static constexpr int kDefaultDuration = 2000;

    QString productName() const { return m_productName; }
    void setProductName(const QString& text);
    QString description() const { return m_description; }
    void setDescription(const QString& text);
    QString version() const { return m_version; }
    void setVersion(const QString& text);
    // The picture style of the panel; 1 is the program's own.
    qint32 pictureStyle() const { return m_style; }
    void setPictureStyle(qint32 style) { m_style = style; }
    bool beta() const { return m_beta; }
    void setBeta(bool beta);
    qint16 betaNumber() const { return m_betaNumber; }
    void setBetaNumber(qint16 number);

    // How long it stays before it reports `finished` (ms).
    int duration() const { return m_duration; }
    void setDuration(int milliseconds) { m_duration = milliseconds; }

    void start();
    bool isRunning() const { return m_running; }

signals:
    void finished();
    void aborted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finish();
    void abort();
    void refresh();

    QString m_productName;
    QString m_description;
    QString m_version;
    qint32 m_style = 0;
    bool m_beta = false;
    qint16 m_betaNumber = 0;
    int m_duration = kDefaultDuration;
    bool m_running = false;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_descriptionLabel = nullptr;
    QLabel* m_versionLabel = nullptr;
    QTimer* m_timer = nullptr;
};
