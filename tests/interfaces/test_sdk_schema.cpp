// The file's schema revisions: revisions this program does not know, the frozen first revision
// against the upgrade path, and files of newer programs that stay usable.

#include "interfaces/DataError.h"
#include "interfaces/Schema.h"
#include "support/DatabaseFixture.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTest>

#include <limits>

class TestSdkSchema : public QObject {
    Q_OBJECT
private slots:
    void unknownRevisionIsRefusedUntouched_data();
    void unknownRevisionIsRefusedUntouched();
};

void TestSdkSchema::unknownRevisionIsRefusedUntouched_data() {
    QTest::addColumn<bool>("withTables");
    QTest::addColumn<int>("revision");
    QTest::newRow("-1 with the tables") << true << -1;
    QTest::newRow("-3 without tables") << false << -3;
    QTest::newRow("lowest 32-bit number") << true << std::numeric_limits<int>::min();
    QTest::newRow("0 with the tables") << true << 0;
}

void TestSdkSchema::unknownRevisionIsRefusedUntouched() {
    QFETCH(bool, withTables);
    QFETCH(int, revision);
    SdkFixture f;
    QString path = f.dir.filePath(QStringLiteral("strano.db"));
    if (withTables)
        path = f.copyFixture(QStringLiteral("revision1.db"));
    QVERIFY(SdkFixture::rawSql(path, {QStringLiteral("PRAGMA application_id = %1").arg(schema::kApplicationId),
                                      QStringLiteral("PRAGMA user_version = %1").arg(revision)}));
    const QByteArray before = SdkFixture::fileHash(path);
    for (bool modifica : {true, false}) {
        f.open(path);
        f.db->SetOpzioneConnessione(modifica);
        QVERIFY(!f.db->CheckConnessione());
        QVERIFY2(f.db->lastError().contains(QStringLiteral("revisione %1 sconosciuta").arg(revision)),
                 qPrintable(f.db->lastError()));
        QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->CountVeicoli());
    }
    f.db.reset();
    QCOMPARE(SdkFixture::fileHash(path), before);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestSdkSchema test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sdk_schema.moc"
