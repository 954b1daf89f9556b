#include "reference/CodiceFiscaleWindow.h"

#include "interfaces/refdata/Archivetta.h"
#include "interfaces/refdata/CodiceFiscale.h"
#include "interfaces/services/Clock.h"
#include "platform/DateTyping.h"
#include "platform/WindowFit.h"

#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {
QPointer<CodiceFiscaleWindow>& instance() {
    static QPointer<CodiceFiscaleWindow> window;
    return window;
}
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
} // namespace

CodiceFiscaleWindow::CodiceFiscaleWindow(Archivetta& archivetta, QWidget* owner)
    : QWidget(owner, Qt::Window), m_archivetta(archivetta) {
    setWindowTitle(QStringLiteral("Codice fiscale"));
    // Wide enough for a long place name and its province.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Luogo di nascita")) * 4);
    auto* layout = new QVBoxLayout(this);

    auto* calcolo = new QGroupBox(QStringLiteral("Calcolo del codice fiscale"), this);
    auto* form = new QFormLayout(calcolo);
    cognome = new QLineEdit(calcolo);
    nome = new QLineEdit(calcolo);
    sesso = new QComboBox(calcolo);
    sesso->addItem(QStringLiteral("Maschile"), QStringLiteral("M"));
    sesso->addItem(QStringLiteral("Femminile"), QStringLiteral("F"));
    dataNascita = new QDateEdit(calcolo);
    dataNascita->setDisplayFormat(kFormatoData);
    dataNascita->setCalendarPopup(true);
    dataNascita->setMinimumDate(QDate(1861, 1, 1));
    dataNascita->setMaximumDate(appclock::today());
    dataNascita->setDate(QDate(1980, 1, 1));
    typeDatesWhole(dataNascita);
    luogoNascita = new QLineEdit(calcolo);
    luogoNascita->setPlaceholderText(QStringLiteral("Comune o Stato estero"));
    LuoghiNascita& places = m_archivetta.luoghiNascita();
    luoghi = new QCompleter(new QStringListModel(places.etichette(), this), this);
    luoghi->setCaseSensitivity(Qt::CaseInsensitive);
    luoghi->setFilterMode(Qt::MatchContains);
    luogoNascita->setCompleter(luoghi);
    bottoneCalcola = new QPushButton(QStringLiteral("Calcola"), calcolo);
    codiceCalcolato = new QLineEdit(calcolo);
    codiceCalcolato->setReadOnly(true);
    esitoCalcolo = new QLabel(calcolo);
    esitoCalcolo->setWordWrap(true);
    if (!places.load())
        esitoCalcolo->setText(QStringLiteral("Elenco dei luoghi di nascita non disponibile: ") + places.errorString());
    form->addRow(QStringLiteral("Cognome"), cognome);
    form->addRow(QStringLiteral("Nome"), nome);
    form->addRow(QStringLiteral("Sesso"), sesso);
    form->addRow(QStringLiteral("Data di nascita"), dataNascita);
    form->addRow(QStringLiteral("Luogo di nascita"), luogoNascita);
    form->addRow(QString(), bottoneCalcola);
    form->addRow(QStringLiteral("Codice fiscale"), codiceCalcolato);
    form->addRow(esitoCalcolo);
    layout->addWidget(calcolo);

    auto* controllo = new QGroupBox(QStringLiteral("Verifica di un codice fiscale"), this);
    auto* form2 = new QFormLayout(controllo);
    codiceDaVerificare = new QLineEdit(controllo);
    codiceDaVerificare->setMaxLength(32);
    bottoneVerifica = new QPushButton(QStringLiteral("Verifica"), controllo);
    esitoVerifica = new QLabel(controllo);
    esitoVerifica->setWordWrap(true);
    esitoVerifica->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form2->addRow(QStringLiteral("Codice"), codiceDaVerificare);
    form2->addRow(QString(), bottoneVerifica);
    form2->addRow(esitoVerifica);
    layout->addWidget(controllo);
    layout->addStretch();

    connect(bottoneCalcola, &QPushButton::clicked, this, &CodiceFiscaleWindow::calcola);
    connect(bottoneVerifica, &QPushButton::clicked, this, &CodiceFiscaleWindow::verifica);
    connect(codiceDaVerificare, &QLineEdit::returnPressed, this, &CodiceFiscaleWindow::verifica);
}

CodiceFiscaleWindow* CodiceFiscaleWindow::mostra(QWidget* owner) {
    QPointer<CodiceFiscaleWindow>& window = instance();
    if (!window) {
        window = new CodiceFiscaleWindow(sharedArchivetta(), owner);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

CodiceFiscaleWindow* CodiceFiscaleWindow::aperta() {
    return instance();
}

void CodiceFiscaleWindow::calcola() {
    // An outcome that wraps onto more lines makes the window taller, so its last line shows.
    const auto grow = qScopeGuard([this] { windowfit::growToContents(this); });
    codiceCalcolato->clear();
    const QDate nascita = dataNascita->date();
    const QString luogo = luogoNascita->text().trimmed();
    const QString codiceLuogo = m_archivetta.luoghiNascita().codice(luogo, nascita);
    if (codiceLuogo.isEmpty()) {
        esitoCalcolo->setText(luogo.isEmpty()
                                  ? QStringLiteral("Indicare il luogo di nascita.")
                                  : QStringLiteral("Luogo di nascita sconosciuto o ambiguo: \"%1\". Sceglierlo "
                                                   "dall'elenco (comune con la provincia, o Stato estero).")
                                        .arg(luogo));
        return;
    }
    QString errore;
    const QString codice = codicefiscale::calcola(
        {cognome->text(), nome->text(), sesso->currentData().toString().at(0), nascita, codiceLuogo}, &errore);
    codiceCalcolato->setText(codice);
    esitoCalcolo->setText(errore);
}

void CodiceFiscaleWindow::verifica() {
    const auto grow = qScopeGuard([this] { windowfit::growToContents(this); });
    const codicefiscale::Lettura r = codicefiscale::leggi(codiceDaVerificare->text(), appclock::today());
    if (!r.valido) {
        esitoVerifica->setText(QStringLiteral("Codice non valido. ") + r.motivo);
        return;
    }
    const LuogoNascita* luogo = m_archivetta.luoghiNascita().luogo(r.codiceLuogo, r.nascita);
    const bool donna = r.sesso == u'F';
    QString testo =
        QStringLiteral("Codice valido%1.\n%2 il %3, sesso %4, a %5.")
            .arg(r.omocodico ? QStringLiteral(" (omocodico)") : QString(),
                 donna ? QStringLiteral("Nata") : QStringLiteral("Nato"), r.nascita.toString(kFormatoData),
                 donna ? QStringLiteral("femminile") : QStringLiteral("maschile"),
                 luogo ? luogo->etichetta() : QStringLiteral("un luogo sconosciuto (codice %1)").arg(r.codiceLuogo));
    // The place is the one of the code nearest to the birth date: say when the code was not in use then.
    if (luogo && !luogo->validoIl(r.nascita))
        testo += QStringLiteral("\nAttenzione: il codice del luogo %1 non era in uso il %2.")
                     .arg(r.codiceLuogo, r.nascita.toString(kFormatoData));
    esitoVerifica->setText(testo);
}
