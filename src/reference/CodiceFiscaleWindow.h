#pragma once

// The tax-code tool of the reference data: computes the codice fiscale of a person from surname,
// name, sex, birth date and birth place (an Italian municipality, current or historic, or a
// foreign state), and checks a code, reading back the birth date, sex and place it holds.
// Modeless; one instance, brought forward when it is open.

#include <QPointer>
#include <QWidget>

class Archivetta;
class QComboBox;
class QCompleter;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class CodiceFiscaleWindow : public QWidget {
    Q_OBJECT
public:
    explicit CodiceFiscaleWindow(Archivetta& archivetta, QWidget* owner = nullptr);

    // Shows the one window over the program-wide component, owned by `owner` (it closes with it).
    static CodiceFiscaleWindow* mostra(QWidget* owner);
    // The open window, or nullptr.
    static CodiceFiscaleWindow* aperta();

    void calcola();
    void verifica();

    QLineEdit* cognome = nullptr;
    QLineEdit* nome = nullptr;
    QComboBox* sesso = nullptr;
    QDateEdit* dataNascita = nullptr;
    QLineEdit* luogoNascita = nullptr;
    QCompleter* luoghi = nullptr;
    QPushButton* bottoneCalcola = nullptr;
    QLineEdit* codiceCalcolato = nullptr;
    QLabel* esitoCalcolo = nullptr;
    QLineEdit* codiceDaVerificare = nullptr;
    QPushButton* bottoneVerifica = nullptr;
    QLabel* esitoVerifica = nullptr;

private:
    Archivetta& m_archivetta;
};
