// The vehicle editor's own texts across a language switch: the identification frame keeps naming
// the loaded vehicle, the editor's pages follow the language menu.

#include "support/MainFixture.h"

#include "interfaces/language/LanguageManager.h"
#include "mainwindow/VehicleEditor.h"
#include "platform/FramePlus.h"
#include "platform/TabStrip.h"

#include <QAction>

class TestVehicleLanguage : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;

    static QStringList pages(const Main& w) {
        QStringList out;
        for (int i = 0; i < w.SmartTab_VeicoloDettagli->count(); ++i)
            out << w.SmartTab_VeicoloDettagli->tabCaption(i);
        return out;
    }

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init() { f->reset(); }

    void frameKeepsTheVehicleAcrossSwitches() {
        const qint32 id = f->addVehicle(QStringLiteral("AA111AA"), QStringLiteral("Lancia"), QStringLiteral("Ypsilon"));
        f->addReading(id, QDate(2024, 1, 10), 1500);
        auto w = f->newMain();
        MainFixture::clickPlate(*w, QStringLiteral("AA111AA"));
        const QString vehicle = QStringLiteral("Lancia Ypsilon : AA111AA, 1500");
        QCOMPARE(w->FramePlusS[4]->caption(), GetText("237") + vehicle + GetText("238"));
        // English, then Italian again: the caption is in each language in turn, never bare.
        QStringList prefixes;
        for (int item : {1, 0}) {
            w->menu_kx_languages[item]->trigger();
            prefixes << GetText("237");
            QCOMPARE(w->FramePlusS[4]->caption(), GetText("237") + vehicle + GetText("238"));
        }
        QCOMPARE(prefixes,
                 (QStringList{QStringLiteral("Identification data: "), QStringLiteral("Dati identificativi: ")}));
    }

    void frameWithoutAVehicleKeepsItsDesignCaption() {
        auto w = f->newMain();
        const QString before = w->FramePlusS[4]->caption();
        QCOMPARE(before, QStringLiteral("Dati identificativi"));
        w->menu_kx_languages[1]->trigger();
        QCOMPARE(w->FramePlusS[4]->caption(), QStringLiteral("Identification data"));
    }

    void pagesFollowTheLanguage() {
        auto w = f->newMain();
        const QStringList italian{QStringLiteral("Dati generali"), QStringLiteral("Proprietà e uso"),
                                  QStringLiteral("Note e statistiche")};
        QCOMPARE(pages(*w), italian);
        w->menu_kx_languages[1]->trigger();
        QCOMPARE(sharedLanguageManager().GetLanguage(), QStringLiteral("English"));
        QCOMPARE(pages(*w), (QStringList{VehicleEditor::pageCaption(0), VehicleEditor::pageCaption(1),
                                         VehicleEditor::pageCaption(2)}));
        QCOMPARE(pages(*w).first(), QStringLiteral("General data"));
        w->menu_kx_languages[0]->trigger();
        QCOMPARE(pages(*w), italian);
    }
};

QTEST_MAIN(TestVehicleLanguage)
#include "test_vehicle_language.moc"
