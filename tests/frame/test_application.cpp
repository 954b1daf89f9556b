// The application's event dispatch: an error that escapes an event handler is shown in the error
// popup and the program goes on.

#include "frame/Application.h"
#include "frame/FunzioniShared.h"
#include "frame/ReportsControl.h"
#include "frame/SharedForm.h"
#include "interfaces/AppUtility.h"
#include "interfaces/DataError.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

namespace {
QStringList errorPopups() {
    QStringList texts;
    for (const SharedForm::Call& c : SharedForm::instance().calls())
        if (c.kind == 1)
            texts << c.message;
    return texts;
}
} // namespace

class TestApplication : public QObject {
    Q_OBJECT

    QTemporaryDir m_exe;

private slots:
    void initTestCase() {
        QVERIFY(qobject_cast<Application*>(QCoreApplication::instance()));
        QVERIFY(m_exe.isValid());
        setExecutableFolder(m_exe.path());
        sharedAppUtility().setWaitFunction([](qint32) {});
    }
    void cleanupTestCase() {
        sharedAppUtility().setWaitFunction({});
        setExecutableFolder(QString());
    }
    void init() { SharedForm::instance().clearCalls(); }

    void escapedErrorsArePoppedUp_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("dataError");
        QTest::newRow("button handler, data error") << "click" << true;
        QTest::newRow("button handler, other exception") << "click" << false;
        QTest::newRow("timer handler, data error") << "timer" << true;
        QTest::newRow("key handler, data error") << "key" << true;
    }
    void escapedErrorsArePoppedUp() {
        QFETCH(QString, road);
        QFETCH(bool, dataError);
        const QString description = QStringLiteral("Impossibile scrivere la configurazione del database");
        int handled = 0;
        const auto fail = [&] {
            ++handled;
            if (dataError)
                throw DataError(DataError::SolaLettura, QStringLiteral("DatabaseConfig"), description);
            throw std::runtime_error("memoria esaurita");
        };
        QPushButton button(QStringLiteral("Conferma"));
        connect(&button, &QPushButton::clicked, this, fail);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        for (int round = 1; round <= 2; ++round) { // the program goes on: the same again
            if (road == QLatin1String("click")) {
                QTest::mouseClick(&button, Qt::LeftButton);
            } else if (road == QLatin1String("key")) {
                button.setFocus();
                QTest::keyClick(&button, Qt::Key_Space);
            } else {
                QTimer::singleShot(0, this, fail);
                QTRY_COMPARE(handled, round);
            }
            QCOMPARE(handled, round);
            const QStringList shown = errorPopups();
            QCOMPARE(shown.size(), round);
            QCOMPARE(shown.last(), dataError ? description : QStringLiteral("memoria esaurita"));
        }
        QVERIFY(button.isVisible());
        // The error popup shows no description: the log keeps it.
        QFile log(ErrorLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(
            QString::fromUtf8(log.readAll()).contains(dataError ? description : QStringLiteral("memoria esaurita")));
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_application.moc"
