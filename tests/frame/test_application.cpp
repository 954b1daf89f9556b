// The application's event dispatch: an error that escapes an event handler is shown in the error
// popup and the program goes on.

#include "frame/Application.h"
#include "frame/FunzioniShared.h"
#include "frame/ReportsControl.h"
#include "frame/SharedForm.h"
#include "interfaces/data/DataError.h"
#include "interfaces/services/AppUtility.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <stdexcept>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTRANOVA_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELTRANOVA_LEAK_CHECKED 1
#endif

namespace {
// An object whose own event handler fails.
class FailingReceiver : public QObject {
public:
    std::function<void()> fail;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            fail();
        return QObject::event(e);
    }
};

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
        QTest::newRow("posted event, data error") << "posted" << true;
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
#ifdef VELTRANOVA_LEAK_CHECKED
        // Qt's input handling is built without unwinding cleanups: an error thrown through it leaves
        // Qt's own event copies behind, which the leak check would count.
        if (road == QLatin1String("click") || road == QLatin1String("key"))
            QSKIP("an input event unwound through Qt leaks Qt's own copies of it");
#endif
        FailingReceiver receiver;
        receiver.fail = fail;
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
            } else if (road == QLatin1String("posted")) {
                QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
                QTRY_COMPARE(handled, round);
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
