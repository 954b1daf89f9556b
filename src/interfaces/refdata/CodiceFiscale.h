#pragma once

// The Italian tax code (codice fiscale) of a person, by the rules of DM 23/12/1976 n. 13813:
//   3 letters of the surname, 3 of the name, 2 digits of the birth year, the month's letter
//   (A B C D E H L M P R S T), 2 digits of the birth day (women: day + 40), the cadastral code of
//   the birth place (4 characters; "Z" and 3 digits for a foreign state), the check character.
// A code given to a second person with the same first fifteen characters is "omocodic": from the
// right, the digits of the year, day and place code are replaced by L M N P Q R S T U V (0-9).
//
// LuoghiNascita: the birth places from belfiore_storico.csv (belfiore, name, province_or_iso,
// valid_from, valid_to): Italian municipalities, current and historic, and foreign states, each
// code with the days it was valid (valid_to excluded; empty = still valid). A municipality's
// province is its current one from comuni.csv, else the one the historic list gives. A code still
// valid that comuni.csv lists carries the name comuni.csv gives it (the historic list may keep an
// older name or spelling: "Masino" for Caravino); the older name still finds the place. A
// municipality of comuni.csv the historic list lacks is a place still valid, from its start.
//
// A place is looked up by its label or by its name, compared as ComuniLookup::searchKey sees them
// (case, accents, apostrophes and blanks do not count: "milano (mi)", "Borgofranco D'ivrea (TO)");
// each name of a bilingual municipality finds it ("Bozen", "Bozen (BZ)", "Bolzano/Bozen (BZ)").

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace codicefiscale {

// The three letters of a surname or a name: consonants, then vowels, then X as needed; a name
// with four consonants or more gives its 1st, 3rd and 4th. Accents, apostrophes, blanks and
// other signs are left out ("D'Amico" = "DAMICO", "Nicolò" = "NICOLO").
QString codiceCognome(const QString& cognome);
QString codiceNome(const QString& nome);

// The check character of the first fifteen characters of a code (digits or omocodic letters
// alike); a null QChar when they are not fifteen letters and digits.
QChar carattereControllo(QStringView primi15);

struct Dati {
    QString cognome;
    QString nome;
    QChar sesso; // 'M' or 'F'
    QDate nascita;
    QString codiceLuogo; // cadastral code of the birth place
};

// The code of a person, or "" with the reason in `errore` when the data do not make one.
QString calcola(const Dati& dati, QString* errore = nullptr);

// The same code with its `livello` rightmost digits (1-7) replaced by their omocodic letters.
QString omocodico(const QString& codice, int livello);

// What a code says. The century of the birth year is the later one that does not put the birth
// after `oggi`.
struct Lettura {
    bool valido = false;
    QString motivo; // why it is not valid
    QString codice; // as read: upper case, without blanks
    QDate nascita;
    QChar sesso;
    QString codiceLuogo; // with its digits, even when written omocodic
    bool omocodico = false;
};
Lettura leggi(const QString& codice, const QDate& oggi);

} // namespace codicefiscale

// A birth place of the list.
struct LuogoNascita {
    QString codice;
    QString nome;
    QString provincia; // abbreviation; "" for a foreign state
    bool estero = false;
    QDate dal;
    QDate al; // invalid = still valid

    // "Milano (MI)", "Germania (Stato estero)".
    QString etichetta() const;
    bool validoIl(const QDate& giorno) const;
};

class ComuniLookup;

class LuoghiNascita {
public:
    // Reads from `folder` (ending with "/"), on first use; the provinces of today's municipalities
    // come from `comuni` when given (it must read the same folder), else from a look-up of its own.
    explicit LuoghiNascita(const QString& folder, ComuniLookup* comuni = nullptr);

    bool load();
    QString errorString();
    // The labels of every place, alphabetically (Italian collation), each once; an older name of a
    // municipality is a label of its own ("Masino (TO)").
    QStringList etichette();
    // The code of the place `luogo` (a label, or the name of one place only) valid on `giorno`,
    // else the one valid nearest to it; "" when no place or more than one has that name.
    QString codice(const QString& luogo, const QDate& giorno);
    // The place a code stands for on `giorno` (nearest to it when none was valid then); nullptr
    // when the code is unknown.
    const LuogoNascita* luogo(const QString& codice, const QDate& giorno);

private:
    void ensureLoaded();
    // Makes `label` a label of the place at `index` and lets each of `names` find it.
    void addLabel(const QString& label, const QStringList& names, const QString& province, qsizetype index);
    // The labels a typed text may stand for: one label, one name with its province, one name.
    QStringList labelsFor(const QString& text) const;
    const LuogoNascita* nearest(const QList<const LuogoNascita*>& places, const QDate& giorno) const;

    QString m_folder;
    ComuniLookup* m_comuni = nullptr;
    bool m_tried = false;
    QStringList m_errors;
    QList<LuogoNascita> m_places;
    QStringList m_labels;
    QHash<QString, QList<qsizetype>> m_byLabel;
    QHash<QString, QStringList> m_labelsByName; // searchKey of a name -> its labels
    QHash<QString, QStringList> m_labelsByKey;  // searchKey of a name, "|", of the province -> labels
    QHash<QString, QList<qsizetype>> m_byCode;
};
