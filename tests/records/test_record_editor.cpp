// The record-editor base with a tiny editor of notes: New, Save (insert and update with their own
// conversions), Undo, Delete, the refusals, the questions answered through the scripted dialogs,
// the language change and the boxes' preparation. (The row-click refusal while a new record is
// being entered belongs to the record lists and is tested with them.)

#include "frame/KX_Language_shared.h"
#include "frame/SharedForm.h"
#include "interfaces/language/LanguageManager.h"
#include "interfaces/services/AppUtility.h"
#include "interfaces/services/Clock.h"
#include "platform/Dialogs.h"
#include "records/FieldTable.h"
#include "records/RecordsHost.h"
#include "support/ValuePrinters.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <QVBoxLayout>

namespace {

struct Nota {
    QString Testo;
    qint32 Km = 0;
    values::Currency Importo = values::Currency(0);
    float Litri = 0.0f;
    bool Fatto = false;
    values::Date Data = values::kEmptyDate;
};

// The window the editor sits on: the new-record flags, the current plate, the tabs selected.
class Host : public QWidget, public RecordsHost {
public:
    QString targa = QStringLiteral("AB123CD");
    QList<int> tabs;

    QString TargaCorrente() const override { return targa; }
    VeltranovaSDK& Sdk() override { qFatal("the notes editor reads no data"); }
    QWidget* HostWindow() override { return this; }
    void SelectTab(int index) override { tabs << index; }
};

using records::Read;

const records::FieldTable<Nota>& noteFields() {
    static const records::FieldTable<Nota> table{
        {.box = 0, .field = &Nota::Testo},
        {.box = 1, .field = &Nota::Km, .onInsert = Read::Whole, .onUpdate = Read::WholeFilled, .name = "Km"},
        {.box = 2, .field = &Nota::Importo, .cleared = "0", .name = "Importo"},
        {.box = 3,
         .field = &Nota::Litri,
         .onInsert = Read::DecimalFilled,
         .onUpdate = Read::DecimalFilled,
         .cleared = "0",
         .name = "Litri"},
        {.box = 0, .field = &Nota::Fatto},
        {.box = 0, .field = &Nota::Data},
    };
    return table;
}

// Notes kept in memory, edited as the activity editor edits activities.
class NoteEditor : public records::FieldEditor<Nota> {
public:
    explicit NoteEditor(Host& host) : FieldEditor(host, &RecordsHost::ModoNuovoCosto, 4, &host) {
        auto* layout = new QVBoxLayout(&host);
        for (QLineEdit*& b : box) {
            b = new QLineEdit(&host);
            prepareBox(b);
            layout->addWidget(b);
        }
        fatto = new QCheckBox(&host);
        data = new DatePicker(&host);
        preparePicker(data);
        layout->addWidget(fatto);
        layout->addWidget(data);
    }

    QLineEdit* box[4] = {};
    QCheckBox* fatto = nullptr;
    DatePicker* data = nullptr;
    QMap<qint32, Nota> stored;
    qint32 selected = 0;
    int retranslations = 0;

protected:
    const records::FieldTable<Nota>& fields() const override { return noteFields(); }
    QLineEdit* textBox(int index) const override { return box[index]; }
    QCheckBox* checkBox(int) const override { return fatto; }
    DatePicker* datePicker(int) const override { return data; }
    QString saveSource() const override { return QStringLiteral("Main.SaveNota"); }

    bool mayStartNew() override {
        if (host().TargaCorrente().isEmpty())
            return refuse(GetText("217"));
        return !isNew() || confirm(218, QString(), QString());
    }
    void clearEditor() override { clearFields(); }
    QWidget* firstBox() const override { return box[0]; }
    bool insertRecord() override {
        if (box[0]->text().isEmpty())
            return refuse(GetText("240"));
        if (!write(stored.isEmpty() ? 1 : stored.lastKey() + 1, true))
            return false;
        setNew(false);
        return true;
    }
    bool updateRecord() override {
        if (selected == 0)
            return refuse(GetText("204"));
        return confirm(205, QString::number(selected)) && write(selected, false);
    }
    void deleteRecord() override {
        if (selected == 0 || !confirm(181, stored.value(selected).Testo))
            return;
        stored.remove(selected);
        selected = 0;
        clearEditor();
    }
    void showRecord(qint32 id) override {
        clearEditor();
        fillFields(stored.value(id));
        selected = id;
    }
    void retranslate() override { ++retranslations; }

private:
    bool write(qint32 id, bool inserting) {
        try {
            stored[id] = readFields(inserting);
        } catch (const DataError& e) {
            ShowPopUpMessage(e.description(), 10, 1);
            return false;
        }
        clearEditor();
        return true;
    }
};

} // namespace

class TestRecordEditor : public QObject {
    Q_OBJECT

    dialogs::ScriptedDialogs scripted;
    std::unique_ptr<dialogs::ScopedSeam> seam;
    std::unique_ptr<Host> host;
    NoteEditor* editor = nullptr;

    static const QList<SharedForm::Call>& popups() { return SharedForm::instance().calls(); }

    // The two answers to a question, as test rows.
    static void answers() {
        QTest::addColumn<dialogs::Answer>("answer");
        QTest::newRow("Yes") << dialogs::Answer::Yes;
        QTest::newRow("No") << dialogs::Answer::No;
    }

    // A stored note, selected in the editor as a row click does.
    void storedNote(const QString& testo) {
        Nota n;
        n.Testo = testo;
        n.Km = 100;
        editor->stored.insert(1, n);
        editor->setNew(false);
        editor->Show(1);
    }

private slots:
    void initTestCase() {
        sharedAppUtility().setWaitFunction([](qint32) {});
        appclock::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        InitLanguage(QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/Veltranova.lan"));
        seam = std::make_unique<dialogs::ScopedSeam>(&scripted);
    }
    void cleanupTestCase() {
        seam.reset();
        appclock::setNow(QDateTime());
        sharedAppUtility().setWaitFunction({});
    }
    void init() {
        host = std::make_unique<Host>();
        host->setObjectName(QStringLiteral("Note"));
        editor = new NoteEditor(*host);
        host->show();
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
        SharedForm::instance().clearCalls();
        scripted.clearCalls();
    }
    void cleanup() { host.reset(); }

    void newClearsAndFocusesTheFirstBox() {
        for (QLineEdit* b : editor->box)
            b->setText(QStringLiteral("typed"));
        editor->fatto->setCheckState(Qt::Checked);
        editor->data->setValue(values::fromQDate(QDate(2001, 2, 3)));
        editor->New();
        QVERIFY(editor->isNew());
        QVERIFY(host->ModoNuovoCosto);
        QVERIFY(!host->ModoNuovaAttivita);
        QStringList texts;
        for (QLineEdit* b : editor->box)
            texts << b->text();
        QCOMPARE(texts, (QStringList{QString(), QString(), QStringLiteral("0"), QStringLiteral("0")}));
        QCOMPARE(records::checkValue(editor->fatto), 2);
        QCOMPARE(editor->data->value(), values::fromQDate(appclock::today()));
        QCOMPARE(host->tabs, QList<int>{4});
        QTRY_VERIFY(editor->box[0]->hasFocus());
        QVERIFY(popups().isEmpty());
    }

    void newWithoutAVehicleIsRefused() {
        host->targa.clear();
        editor->box[0]->setText(QStringLiteral("typed"));
        editor->New();
        QVERIFY(!editor->isNew());
        QCOMPARE(popups().size(), 1);
        QCOMPARE(popups().first().message, GetText("217"));
        QCOMPARE(popups().first().kind, 2);
        QCOMPARE(popups().first().secs, qint16(10));
        QCOMPARE(editor->box[0]->text(), QStringLiteral("typed"));
    }

    void newWhileANewOneIsPending_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes clears") << true;
        QTest::newRow("No keeps the typing") << false;
    }
    void newWhileANewOneIsPending() {
        QFETCH(bool, yes);
        editor->New();
        editor->box[0]->setText(QStringLiteral("half typed"));
        scripted.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        editor->New();
        const auto asked = scripted.callsOf(QStringLiteral("message"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().text, GetText("218"));
        QCOMPARE(asked.first().title, GetText("219"));
        QCOMPARE(asked.first().buttons, dialogs::Buttons::YesNo);
        QCOMPARE(asked.first().icon, dialogs::Icon::Question);
        QVERIFY(editor->isNew());
        QCOMPARE(editor->box[0]->text(), yes ? QString() : QStringLiteral("half typed"));
    }

    void saveInsertsWhatIsTyped() {
        editor->New();
        QTRY_VERIFY(editor->box[0]->hasFocus());
        QTest::keyClicks(editor->box[0], QStringLiteral("Tagliando"));
        QTest::keyClicks(editor->box[1], QStringLiteral("1.6"));
        editor->box[2]->selectAll();
        QTest::keyClicks(editor->box[2], QStringLiteral("12.50"));
        editor->box[3]->selectAll();
        QTest::keyClicks(editor->box[3], QStringLiteral("6,5"));
        editor->fatto->setCheckState(Qt::Checked);
        editor->data->setValue(values::fromQDate(QDate(2024, 1, 31)));
        QVERIFY(editor->Save());
        QVERIFY(!editor->isNew());
        QCOMPARE(editor->stored.size(), 1);
        const Nota n = editor->stored.first();
        QCOMPARE(n.Testo, QStringLiteral("Tagliando"));
        QCOMPARE(n.Km, 2);
        QCOMPARE(n.Importo, values::Currency(125000));
        QCOMPARE(n.Litri, 6.5f);
        QVERIFY(n.Fatto);
        QCOMPARE(n.Data, values::fromQDate(QDate(2024, 1, 31)));
        QCOMPARE(editor->box[0]->text(), QString());
        QVERIFY(popups().isEmpty());
    }

    void insertRefusal() {
        editor->New();
        editor->box[1]->setText(QStringLiteral("100"));
        QVERIFY(!editor->Save());
        QCOMPARE(popups().size(), 1);
        QCOMPARE(popups().first().message, GetText("240"));
        QCOMPARE(popups().first().kind, 2);
        QVERIFY(editor->stored.isEmpty());
        QVERIFY(editor->isNew());
        QCOMPARE(editor->box[1]->text(), QStringLiteral("100"));
    }

    void insertAndUpdateReadTheSameWay_data() {
        QTest::addColumn<QString>("km");
        QTest::addColumn<int>("inserted"); // -1: a conversion error
        QTest::addColumn<int>("updated");
        QTest::newRow("2,5") << QStringLiteral("2,5") << 2 << 2;
        QTest::newRow("3,5") << QStringLiteral("3,5") << 4 << 4;
        QTest::newRow("2.5") << QStringLiteral("2.5") << 2 << 2;
        QTest::newRow("12.000") << QStringLiteral("12.000") << 12000 << 12000;
        QTest::newRow("blanks inside") << QStringLiteral("12 000") << 12000 << 12000;
        QTest::newRow("empty") << QString() << 0 << -1;
        QTest::newRow("letters") << QStringLiteral("molti") << -1 << -1;
        QTest::newRow("out of range") << QStringLiteral("3000000000") << -1 << -1;
    }
    void insertAndUpdateReadTheSameWay() {
        QFETCH(QString, km);
        QFETCH(int, inserted);
        QFETCH(int, updated);
        editor->New();
        editor->box[0]->setText(QStringLiteral("Olio"));
        editor->box[1]->setText(km);
        QCOMPARE(editor->Save(), inserted >= 0);
        if (inserted < 0) {
            QCOMPARE(popups().size(), 1);
            QCOMPARE(popups().first().kind, 1);
            QCOMPARE(popups().first().message,
                     QStringLiteral("Tipo non corrispondente: il campo \"Km\" non contiene un numero valido (\"%1\")")
                         .arg(km));
            QVERIFY(editor->isNew());
            return;
        }
        QCOMPARE(editor->stored.value(1).Km, inserted);
        // The check box was left grayed, which saves as false.
        QVERIFY(!editor->stored.value(1).Fatto);

        editor->Show(1);
        QCOMPARE(editor->box[1]->text(), QString::number(inserted));
        editor->box[1]->setText(km);
        scripted.queueAnswer(dialogs::Answer::Yes);
        QCOMPARE(editor->Save(), updated >= 0);
        QCOMPARE(editor->stored.value(1).Km, updated >= 0 ? updated : inserted);
        QCOMPARE(SharedForm::instance().calls().size(), updated >= 0 ? 0 : 1);
        // A failed update keeps what is typed.
        if (updated < 0)
            QCOMPARE(editor->box[1]->text(), km);
    }

    void updateAsksFirst_data() { answers(); }
    void updateAsksFirst() {
        QFETCH(dialogs::Answer, answer);
        storedNote(QStringLiteral("Gomme"));
        editor->box[0]->setText(QStringLiteral("Gomme invernali"));
        scripted.queueAnswer(answer);
        QCOMPARE(editor->Save(), answer == dialogs::Answer::Yes);
        const auto asked = scripted.callsOf(QStringLiteral("message"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().text, GetText("205") + QStringLiteral("1?"));
        QCOMPARE(asked.first().title, GetText("206"));
        QCOMPARE(asked.first().icon, dialogs::Icon::Question);
        QCOMPARE(editor->stored.value(1).Testo,
                 answer == dialogs::Answer::Yes ? QStringLiteral("Gomme invernali") : QStringLiteral("Gomme"));
    }

    void updateWithoutASelectedRowIsRefused() {
        editor->box[0]->setText(QStringLiteral("Gomme"));
        QVERIFY(!editor->Save());
        QCOMPARE(popups().size(), 1);
        QCOMPARE(popups().first().message, GetText("204"));
        QCOMPARE(popups().first().kind, 2);
        QVERIFY(scripted.calls().isEmpty());
    }

    void deleteAsksFirst_data() { answers(); }
    void deleteAsksFirst() {
        QFETCH(dialogs::Answer, answer);
        storedNote(QStringLiteral("Freni"));
        scripted.queueAnswer(answer);
        editor->Delete();
        const auto asked = scripted.callsOf(QStringLiteral("message"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().text, GetText("181") + QStringLiteral("Freni?"));
        QCOMPARE(asked.first().title, GetText("182"));
        QCOMPARE(asked.first().buttons, dialogs::Buttons::YesNo);
        QCOMPARE(editor->stored.contains(1), answer != dialogs::Answer::Yes);
        QCOMPARE(editor->box[0]->text(), answer == dialogs::Answer::Yes ? QString() : QStringLiteral("Freni"));
    }

    void undoGoesBackToANewRecord() {
        storedNote(QStringLiteral("Freni"));
        QVERIFY(!editor->isNew());
        host->tabs.clear();
        editor->Undo();
        QVERIFY(editor->isNew());
        QCOMPARE(editor->box[0]->text(), QString());
        QCOMPARE(editor->box[2]->text(), QStringLiteral("0"));
        QCOMPARE(host->tabs, QList<int>{4});
        QTRY_VERIFY(editor->box[0]->hasFocus());
        QVERIFY(editor->stored.contains(1));
    }

    void languageChangeReachesTheEditor() {
        QCOMPARE(editor->retranslations, 0);
        TranslateForm(host.get());
        QCOMPARE(editor->retranslations, 1);
        TranslateForm(QStringLiteral("Veltranova"), host.get(), QStringLiteral("English"));
        QCOMPARE(editor->retranslations, 2);
        TranslateForm(QStringLiteral("Veltranova"), host.get(), QStringLiteral("Italiano"));
    }

    void boxesTakeAnyLength() {
        QString text;
        for (int i = 0; text.size() < 40000; ++i)
            text += QString::number(i % 10);
        editor->New();
        editor->box[0]->setText(text);
        editor->box[0]->end(false);
        QTest::keyClicks(editor->box[0], QStringLiteral("fine"));
        QVERIFY(editor->Save());
        QCOMPARE(editor->stored.value(1).Testo.size(), text.size() + 4);
        QVERIFY(editor->stored.value(1).Testo == text + QStringLiteral("fine"));
        editor->Show(1);
        QCOMPARE(editor->box[0]->text().size(), text.size() + 4);
    }
};

QTEST_MAIN(TestRecordEditor)
#include "test_record_editor.moc"
