#pragma once

// The splash control: shows the product name, its description and version on a panel of its
// own. Once started it reports `onScreen` when it has been painted, so that the work it stands
// before can begin behind it; it reports `finished` when that work is done (setReady()) and it
// has been on screen, or at once on a click, and `aborted` on Escape; one of the two, once per
// start. It waits for nothing else: no fixed time.

#include <QString>
#include <QWidget>

class QLabel;

class SplashControl : public QWidget {
    Q_OBJECT
public:
    explicit SplashControl(QWidget* parent = nullptr);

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

    void start();
    bool isRunning() const { return m_running; }
    // What the splash stands before is ready: it finishes as soon as it has been on screen.
    void setReady();

signals:
    void onScreen();
    void finished();
    void aborted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finish();
    void abort();
    void refresh();
    void finishWhenDue();

    QString m_productName;
    QString m_description;
    QString m_version;
    qint32 m_style = 0;
    bool m_beta = false;
    qint16 m_betaNumber = 0;
    bool m_running = false;
    bool m_ready = false;
    bool m_painted = false;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_descriptionLabel = nullptr;
    QLabel* m_versionLabel = nullptr;
};
