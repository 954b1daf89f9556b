// The report and export menus of the real main window: the print options' check marks, preview of
// the current vehicle, printing every vehicle, export of one or every vehicle into the Report
// folder in each format, the refusals, file names made from plates, and a failure half-way.

#include "support/MainFixture.h"
#include "support/Poppler.h"

#include "export/Exporter.h"
#include "interfaces/data/DataError.h"
#include "interfaces/language/LanguageManager.h"
#include "platform/ReportPreview.h"
#include "reports/ReportOptions.h"
#include "reports/ReportsFlow.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QLineEdit>
#include <QUrl>

#include <iterator>

namespace {

// Stands in for the vehicle sheet: records the plates it is asked for, fails for one of them,
// and gives a sheet of `pages` pages carrying the plate.
// One page that carries the plate, as a sheet stands in the command tests.
report::PageModel plateSheet(const QString& targa) {
    report::PageModel model;
    report::TextItem plate;
    plate.rect =
        QRectF(model.marginLeft, model.marginTop, model.pageSize.width() - model.marginLeft - model.marginRight, 24);
    plate.text = targa;
    plate.pointSize = 14;
    plate.bold = true;
    model.pages.append(report::Page{{plate}});
    model.document.title = targa;
    model.document.titleLines = {targa};
    return model;
}

struct FakeSheets {
    QStringList made;
    QString failFor;
    int pages = 1;

    sheet::SheetMaker maker() {
        return [this](const QString& targa) {
            made << targa;
            if (targa == failFor)
                throw DataError(DataError::NonTrovato, QStringLiteral("SchedaVeicolo"),
                                QStringLiteral("Veicolo illeggibile: ") + targa);
            report::PageModel model = plateSheet(targa);
            while (model.pages.size() < pages)
                model.pages.append(model.pages.first());
            return model;
        };
    }
};

QString reportFolder() {
    return GetCartella(0);
}

// Every file under the folder, relative to it.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

QByteArray head(const QString& file, int bytes) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
}

// A toggling entry, its handler and the option it stands for, as the rest of the program reads it.
struct Toggle {
    const char* name;
    QAction* Main::*entry;
    void (Main::*click)();
    bool atStart;
    bool (*option)(Main&);
};

const Toggle kToggles[] = {
    {"costi", &Main::menu_report_stampa_opzioni_costi, &Main::menu_report_stampa_opzioni_costi_Click, true,
     [](Main&) { return printOptions().Costi; }},
    {"schede carburante", &Main::menu_report_stampa_schedeCarburante, &Main::menu_report_stampa_schedeCarburante_Click,
     true, [](Main&) { return printOptions().SchedeCarburante; }},
    {"scadenze per data", &Main::menu_report_stampa_opzioni_Scadenze, &Main::menu_report_stampa_opzioni_Scadenze_Click,
     true, [](Main&) { return printOptions().ScadenzeDate; }},
    {"scadenze per km", &Main::menu_report_stampa_opzioni_Scadenze, &Main::menu_report_stampa_opzioni_Scadenze_Click,
     true, [](Main&) { return printOptions().ScadenzeKm; }},
    {"rilevazioni", &Main::menu_report_stampa_opzioni_rilevazioni, &Main::menu_report_stampa_opzioni_rilevazioni_Click,
     true, [](Main&) { return printOptions().Rilevamenti; }},
    {"parti usura", &Main::menu_report_stampa_opzioni_partiUsura, &Main::menu_report_stampa_opzioni_partiUsura_Click,
     true, [](Main&) { return printOptions().PartiUsura; }},
    {"esporta tutti", &Main::menu_export_tutti, &Main::menu_export_tutti_Click, false,
     [](Main& w) { return w.EsportaTutti; }},
    {"filtra per data", &Main::menu_report_stampa_opzioni_filtraData,
     &Main::menu_report_stampa_opzioni_filtraData_Click, false, [](Main&) { return FiltroDataReport().Attivo; }},
};

QString folderUrl() {
    return QUrl::fromLocalFile(QFileInfo(reportFolder()).absoluteFilePath()).toString();
}

} // namespace

class TestReportsFlow : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;
    FakeSheets sheets;

    std::unique_ptr<Main> newMain() {
        auto w = f->newMain();
        w->Reports().sheetMaker = sheets.maker();
        return w;
    }

    static QAction* exportEntry(Main& w, int code) {
        QAction* const entries[] = {w.menu_export_Word, w.menu_export_PDF, w.menu_export_Excel, w.menu_export_TIFF,
                                    w.menu_export_HTML};
        return entries[code];
    }

    static void addFormats() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("Word") << int(sheet::kExportWord) << "rtf" << QByteArray("{\\rtf");
        QTest::newRow("PDF") << int(sheet::kExportPdf) << "pdf" << QByteArray("%PDF-");
        QTest::newRow("Excel") << int(sheet::kExportExcel) << "xls" << QByteArray("\xD0\xCF\x11\xE0", 4);
        QTest::newRow("TIFF") << int(sheet::kExportTiff) << "tif" << QByteArray("II*\0", 4);
        QTest::newRow("HTML") << int(sheet::kExportHtml) << "html" << QByteArray("<!DOCTYPE html");
    }

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init() {
        f->reset();
        sheets = FakeSheets{};
        FiltroDataReport() = FiltroDataRec{};
        QDir(reportFolder()).removeRecursively();
    }

    void optionToggles_data() {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kToggles)); ++i)
            QTest::newRow(kToggles[i].name) << i;
    }
    void optionToggles() {
        QFETCH(int, row);
        const Toggle& t = kToggles[row];
        auto w = newMain();
        int dialogs = 0;
        w->hooks.FiltroData = [&dialogs] { ++dialogs; };
        QAction* a = (*w).*t.entry;
        QVERIFY(a->isEnabled());
        QVERIFY(a->isCheckable());
        QCOMPARE(a->isChecked(), t.atStart);
        QCOMPARE(t.option(*w), t.atStart);
        // A click on the entry.
        a->trigger();
        QCOMPARE(a->isChecked(), !t.atStart);
        QCOMPARE(t.option(*w), !t.atStart);
        // The handler called directly flips it back the same way.
        ((*w).*t.click)();
        QCOMPARE(a->isChecked(), t.atStart);
        QCOMPARE(t.option(*w), t.atStart);
        // The date dialog opens only when the filter is switched on; toggling prints nothing.
        QCOMPARE(dialogs, a == w->menu_report_stampa_opzioni_filtraData ? 1 : 0);
        QVERIFY(sheets.made.isEmpty());
        QVERIFY(f->popups().isEmpty());
    }

    void optionsBackAtDefaultsOnLoad() {
        {
            auto w = newMain();
            w->menu_report_stampa_opzioni_costi->trigger();
            w->menu_report_stampa_opzioni_Scadenze->trigger();
            w->menu_report_stampa_tutti->trigger();
            QVERIFY(!printOptions().Costi);
            QVERIFY(!printOptions().ScadenzeKm);
            QVERIFY(printOptions().TuttiVeicoli);
        }
        auto w = newMain();
        const PrintOptions o = printOptions();
        QVERIFY(o.Costi && o.SchedeCarburante && o.ScadenzeDate && o.ScadenzeKm && o.Rilevamenti && o.PartiUsura);
        QVERIFY(!o.TuttiVeicoli);
    }

    void filterDaysKeptWhenSwitchedOff() {
        auto w = newMain();
        w->hooks.FiltroData = [&w] {
            w->set_FiltroData(values::fromQDate(QDate(2024, 3, 10)), values::fromQDate(QDate(2024, 3, 1)));
        };
        w->menu_report_stampa_opzioni_filtraData->trigger();
        w->menu_report_stampa_opzioni_filtraData->trigger();
        QVERIFY(!FiltroDataReport().Attivo);
        QCOMPARE(values::toQDate(FiltroDataReport().DataInizio), QDate(2024, 3, 10));
        QCOMPARE(values::toQDate(FiltroDataReport().DataFine), QDate(2024, 3, 1));
    }

    void exportCurrentVehicle_data() { addFormats(); }
    void exportCurrentVehicle() {
        QFETCH(int, code);
        QFETCH(QString, extension);
        QFETCH(QByteArray, magic);
        auto w = newMain();
        w->setTargaCorrente(QStringLiteral("AB123CD"));
        exportEntry(*w, code)->trigger();
        const QString file = reportFolder() + QStringLiteral("AB123CD.") + extension;
        QCOMPARE(filesUnder(reportFolder()), QStringList{QStringLiteral("AB123CD.") + extension});
        QCOMPARE(head(file, int(magic.size())), magic);
        QCOMPARE(sheets.made, QStringList{QStringLiteral("AB123CD")});
        QCOMPARE(f->popupTexts(0), QStringList{GetText("191") + file});
        QVERIFY(f->popupTexts(0).first().startsWith(QStringLiteral("Scheda esportata nel file: ")));
        QCOMPARE(f->popups().first().secs, qint16(30));
        QCOMPARE(f->opener.opened(), QList<QString>{folderUrl()});
    }

    void exportedPdfCarriesTheSheet() {
        auto w = newMain();
        w->setTargaCorrente(QStringLiteral("AB123CD"));
        sheets.pages = 2;
        w->menu_export_PDF_Click();
        const QString file = reportFolder() + QStringLiteral("AB123CD.pdf");
        QCOMPARE(poppler::pages(file), 2);
        QVERIFY(poppler::text(file, 1).contains(QStringLiteral("AB123CD")));
    }

    void exportWritesTheVehicleSheet() {
        // The commands' own sheet: the vehicle's sheet as the program lays it out.
        f->addVehicle(QStringLiteral("AB123CD"));
        auto w = f->newMain();
        w->setTargaCorrente(QStringLiteral("AB123CD"));
        w->menu_export_PDF_Click();
        const QString text = poppler::text(reportFolder() + QStringLiteral("AB123CD.pdf"), 1);
        QVERIFY2(text.contains(QStringLiteral("Dati identificativi")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("AB123CD")));
        QVERIFY(text.contains(QStringLiteral("Stampato il")));
    }

    void exportAllVehicles_data() { addFormats(); }
    void exportAllVehicles() {
        QFETCH(int, code);
        QFETCH(QString, extension);
        QFETCH(QByteArray, magic);
        for (const char* plate : {"MM555MM", "AA111AA", "ZZ999ZZ"})
            f->addVehicle(QString::fromLatin1(plate));
        auto w = newMain();
        // The current vehicle does not matter when every vehicle is exported.
        w->setTargaCorrente(QStringLiteral("MM555MM"));
        w->menu_export_tutti->trigger();
        f->clearPopups();
        exportEntry(*w, code)->trigger();
        const QStringList plates{QStringLiteral("AA111AA"), QStringLiteral("MM555MM"), QStringLiteral("ZZ999ZZ")};
        QCOMPARE(sheets.made, plates);
        QStringList expected, messages;
        for (const QString& p : plates) {
            expected << p + QLatin1Char('.') + extension;
            messages << GetText("191") + reportFolder() + expected.last();
            QCOMPARE(head(reportFolder() + expected.last(), int(magic.size())), magic);
        }
        QCOMPARE(filesUnder(reportFolder()), expected);
        QCOMPARE(f->popupTexts(0), messages);
        // One window on the folder for the whole command.
        QCOMPARE(f->opener.opened(), QList<QString>{folderUrl()});
    }

    void safeFileNames_data() {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "AB123CD"
                               << "AB123CD";
        QTest::newRow("blank inside") << "AB 123"
                                      << "AB 123";
        QTest::newRow("accented") << QString::fromUtf8("ÀB123") << QString::fromUtf8("ÀB123");
        QTest::newRow("slash") << "AB/123"
                               << "AB_123";
        QTest::newRow("backslash") << "AB\\123"
                                   << "AB_123";
        QTest::newRow("parent") << ".."
                                << "__";
        QTest::newRow("climbing") << "../../etc/passwd"
                                  << "___.._etc_passwd";
        QTest::newRow("windows climbing") << "..\\..\\x"
                                          << "___.._x";
        QTest::newRow("hidden") << ".AB123"
                                << "_AB123";
        QTest::newRow("trailing dot and blank") << "AB123. "
                                                << "AB123__";
        QTest::newRow("reserved characters") << "A:B*C?D\"E<F>G|H"
                                             << "A_B_C_D_E_F_G_H";
        QTest::newRow("control characters") << QStringLiteral("AB\n\t\x01") << "AB___";
        QTest::newRow("absolute") << "/tmp/AB"
                                  << "_tmp_AB";
        QTest::newRow("empty") << ""
                               << "_";
    }
    void safeFileNames() {
        QFETCH(QString, plate);
        QFETCH(QString, name);
        QCOMPARE(sheet::SafeFileName(plate), name);
        const QFileInfo file(reportFolder() + name + QStringLiteral(".pdf"));
        QCOMPARE(file.absolutePath() + QLatin1Char('/'), QFileInfo(reportFolder()).absoluteFilePath());
    }

    void exportOfAClimbingPlateStaysInTheFolder_data() { addFormats(); }
    void exportOfAClimbingPlateStaysInTheFolder() {
        QFETCH(int, code);
        QFETCH(QString, extension);
        auto w = newMain();
        w->setTargaCorrente(QStringLiteral("../../AB"));
        exportEntry(*w, code)->trigger();
        QCOMPARE(filesUnder(reportFolder()), QStringList{QStringLiteral("___.._AB.") + extension});
        QCOMPARE(filesUnder(f->tmp.path()).filter(QStringLiteral("AB.") + extension).size(), 1);
        QCOMPARE(sheets.made, QStringList{QStringLiteral("../../AB")});
    }

    void failureHalfWayStopsThere_data() {
        QTest::addColumn<bool>("sheetFails");
        QTest::newRow("the sheet cannot be read") << true;
        QTest::newRow("the file cannot be written") << false;
    }
    void failureHalfWayStopsThere() {
        QFETCH(bool, sheetFails);
        for (const char* plate : {"AA111AA", "BB222BB", "CC333CC"})
            f->addVehicle(QString::fromLatin1(plate));
        if (sheetFails)
            sheets.failFor = QStringLiteral("BB222BB");
        else // a folder where the file should go
            QVERIFY(QDir().mkpath(reportFolder() + QStringLiteral("BB222BB.pdf")));
        auto w = newMain();
        w->menu_export_tutti_Click();
        w->menu_export_PDF_Click();
        QCOMPARE(sheets.made, (QStringList{QStringLiteral("AA111AA"), QStringLiteral("BB222BB")}));
        // The file written before the failure is whole; nothing after it was written.
        QCOMPARE(poppler::pages(reportFolder() + QStringLiteral("AA111AA.pdf")), 1);
        QVERIFY(!QFileInfo(reportFolder() + QStringLiteral("BB222BB.pdf")).isFile());
        QVERIFY(!QFileInfo::exists(reportFolder() + QStringLiteral("CC333CC.pdf")));
        const QStringList errors = f->popupTexts(1);
        QCOMPARE(errors.size(), 1);
        if (sheetFails)
            QCOMPARE(errors.first(), QStringLiteral("Veicolo illeggibile: BB222BB"));
        else {
            // The writer's own reason for the folder in the way.
            const auto writer = report::makeExporter(report::Format::Pdf);
            QVERIFY(!writer->write(sheet::makeSheet(QStringLiteral("BB222BB")),
                                   reportFolder() + QStringLiteral("BB222BB.pdf")));
            QVERIFY(!writer->errorString().isEmpty());
            QCOMPARE(errors.first(), writer->errorString());
        }
        QCOMPARE(f->popupTexts(0), QStringList{GetText("191") + reportFolder() + QStringLiteral("AA111AA.pdf")});
        QCOMPARE(f->opener.opened(), QList<QString>{folderUrl()});
    }

    void failureOnTheFirstOpensNothing() {
        f->addVehicle(QStringLiteral("AA111AA"));
        sheets.failFor = QStringLiteral("AA111AA");
        auto w = newMain();
        w->setTargaCorrente(QStringLiteral("AA111AA"));
        w->menu_export_HTML_Click();
        QCOMPARE(f->popupTexts(1).size(), 1);
        QVERIFY(filesUnder(reportFolder()).isEmpty());
        QVERIFY(f->opener.opened().isEmpty());
    }

    void previewOfTheCurrentVehicle() {
        auto w = newMain();
        w->setTargaCorrente(QStringLiteral("AB123CD"));
        sheets.pages = 3;
        w->menu_report_stampa_corrente->trigger();
        QPointer<report::ReportPreview> first = w->Reports().preview();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QVERIFY(first->isWindow());
        QCOMPARE(first->pageCount(), 3);
        QCOMPARE(first->model().document.title, QStringLiteral("AB123CD"));
        QVERIFY(!printOptions().TuttiVeicoli);
        // A second preview shows the vehicle it was asked for, in place of the first.
        w->setTargaCorrente(QStringLiteral("XY987ZW"));
        sheets.pages = 1;
        w->menu_report_stampa_corrente_Click();
        QVERIFY(!first);
        QVERIFY(w->Reports().preview());
        QCOMPARE(w->Reports().preview()->pageCount(), 1);
        QCOMPARE(w->Reports().preview()->model().document.title, QStringLiteral("XY987ZW"));
        QCOMPARE(sheets.made, (QStringList{QStringLiteral("AB123CD"), QStringLiteral("XY987ZW")}));
        QVERIFY(f->popups().isEmpty());
    }

    void ctrlPInABoxPreviews() {
        f->addVehicle(QStringLiteral("AB123CD"));
        auto w = newMain();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        QLineEdit* box = w->Text_Veicolo[2];
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(w->Reports().preview());
        QCOMPARE(sheets.made, QStringList{QStringLiteral("AB123CD")});
        QCOMPARE(box->text(), QStringLiteral("Panda"));
    }

    void refusals_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("message");
        QTest::newRow("print current") << "menu_report_stampa_corrente" << false << "223";
        QTest::newRow("print all") << "menu_report_stampa_tutti" << false << "224";
        QTest::newRow("export current") << "menu_export_PDF" << false << "230";
        QTest::newRow("export all") << "menu_export_Word" << true << "231";
    }
    void refusals() {
        QFETCH(QString, entry);
        QFETCH(bool, all);
        QFETCH(QString, message);
        auto w = newMain();
        if (all)
            w->menu_export_tutti_Click();
        f->clearPopups();
        w->findChild<QAction*>(entry)->trigger();
        QCOMPARE(f->popups().size(), 1);
        QCOMPARE(f->popups().first().message, GetText(message));
        QVERIFY(!f->popups().first().message.isEmpty());
        QCOMPARE(f->popups().first().kind, 2);
        QCOMPARE(f->popups().first().secs, qint16(10));
        QVERIFY(sheets.made.isEmpty());
        QVERIFY(!w->Reports().preview());
        QVERIFY(f->opener.opened().isEmpty());
        QVERIFY(filesUnder(reportFolder()).isEmpty());
    }

    void printAllInPlateOrder() {
        for (const char* plate : {"ZZ999ZZ", "AA111AA", "MM555MM"})
            f->addVehicle(QString::fromLatin1(plate));
        auto w = newMain();
        QStringList printed;
        w->Reports().printer = [&printed](const report::PageModel& model, QString*) {
            printed << model.document.title;
            return true;
        };
        w->menu_report_stampa_tutti->trigger();
        const QStringList plates{QStringLiteral("AA111AA"), QStringLiteral("MM555MM"), QStringLiteral("ZZ999ZZ")};
        QCOMPARE(printed, plates);
        QStringList messages;
        for (const QString& p : plates)
            messages << GetText("221") + p + GetText("222");
        QCOMPARE(f->popupTexts(0), messages);
        QVERIFY(messages.first().startsWith(QStringLiteral("Stampata la scheda del veicolo AA111AA")));
        QVERIFY(printOptions().TuttiVeicoli);
        QVERIFY(!w->Reports().preview());
    }

    // Without a printer the batch says what the preview's Print button says, in a box of the same
    // kind, and stops; it is no program error for the forum.
    void printAllWithoutPrinter() {
        f->addVehicle(QStringLiteral("AA111AA"));
        f->addVehicle(QStringLiteral("BB222BB"));
        auto w = newMain();
        QString reason;
        if (report::printReport(sheet::makeSheet(QStringLiteral("X")), &reason))
            QSKIP("this machine has a printer");
        w->menu_report_stampa_tutti_Click();
        QVERIFY(f->popupTexts(1).isEmpty());
        QVERIFY(f->popupTexts(0).isEmpty());
        const auto boxes = f->questions();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("Nessuna stampante installata: la scheda non è stata stampata."));
        QCOMPARE(boxes[0].text, reason);
        QCOMPARE(sheets.made, QStringList{QStringLiteral("AA111AA")});

        // The preview's Print button on the same machine.
        report::ReportPreview preview(sheet::makeSheet(QStringLiteral("AA111AA")));
        QVERIFY(!preview.print());
        const auto both = f->questions();
        QCOMPARE(both.size(), 2);
        QCOMPARE(both[1].text, both[0].text);
        QCOMPARE(both[1].icon, both[0].icon);
    }

    void printAllPrinterFailure_data() {
        QTest::addColumn<QString>("reason");
        QTest::newRow("no printer") << "Nessuna stampante installata: la scheda non è stata stampata.";
        QTest::newRow("printer gone") << "La stampante Ufficio non è disponibile.";
    }
    void printAllPrinterFailure() {
        QFETCH(QString, reason);
        for (const char* plate : {"AA111AA", "BB222BB", "CC333CC"})
            f->addVehicle(QString::fromLatin1(plate));
        auto w = newMain();
        int asked = 0;
        w->Reports().printer = [&](const report::PageModel&, QString* error) {
            if (++asked < 2)
                return true;
            *error = reason;
            return false;
        };
        w->menu_report_stampa_tutti->trigger();
        QCOMPARE(asked, 2);
        QCOMPARE(sheets.made, (QStringList{QStringLiteral("AA111AA"), QStringLiteral("BB222BB")}));
        QVERIFY(f->popupTexts(1).isEmpty());
        QCOMPARE(f->popupTexts(0), QStringList{GetText("221") + QStringLiteral("AA111AA") + GetText("222")});
        const auto boxes = f->questions();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, reason);
        QCOMPARE(boxes[0].title, QStringLiteral("Stampa tutti i veicoli"));
        QCOMPARE(boxes[0].icon, dialogs::Icon::Exclamation);
    }

    // Plates that make one file name each get a file of their own; the first keeps the plain name.
    void exportAllKeepsEveryVehiclesFile() {
        for (const char* plate : {"CO_1", "AA111AA", "CO/1", "CO:1"})
            f->addVehicle(QString::fromLatin1(plate));
        auto w = newMain();
        w->menu_export_tutti_Click();
        w->menu_export_HTML_Click();
        // In plate order: "CO/1", "CO:1", "CO_1".
        const QList<QPair<QString, QString>> expected{
            {"AA111AA", "AA111AA.html"}, {"CO/1", "CO_1.html"}, {"CO:1", "CO_1 (2).html"}, {"CO_1", "CO_1 (3).html"}};
        QStringList files, messages;
        for (const auto& [plate, file] : expected) {
            files << file;
            messages << GetText("191") + reportFolder() + file;
            QFile html(reportFolder() + file);
            QVERIFY2(html.open(QIODevice::ReadOnly), qPrintable(file));
            QVERIFY2(QString::fromUtf8(html.readAll()).contains(plate.toHtmlEscaped()), qPrintable(file));
        }
        QCOMPARE(f->popupTexts(0), messages);
        files.sort();
        QCOMPARE(filesUnder(reportFolder()), files);
    }

    void uniqueFileNames_data() {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("file");
        QTest::newRow("free") << QStringList{"bb.pdf"} << "AB.pdf";
        QTest::newRow("taken") << QStringList{"ab.pdf"} << "AB (2).pdf";
        QTest::newRow("taken twice") << QStringList{"ab.pdf", "ab (2).pdf"} << "AB (3).pdf";
        QTest::newRow("other extension") << QStringList{"ab.rtf"} << "AB.pdf";
    }
    void uniqueFileNames() {
        QFETCH(QStringList, taken);
        QFETCH(QString, file);
        QCOMPARE(sheet::UniqueFileName(QStringLiteral("AB"), QStringLiteral(".pdf"),
                                       QSet<QString>(taken.begin(), taken.end())),
                 file);
    }
};

QTEST_MAIN(TestReportsFlow)
#include "test_reports_flow.moc"
