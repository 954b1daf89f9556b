#include "interfaces/refdata/CodiceFiscale.h"
#include "interfaces/refdata/ComuniLookup.h"
#include "interfaces/refdata/CsvTable.h"

#include <QCollator>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>

namespace codicefiscale {

namespace {

const QString kMesi = QStringLiteral("ABCDEHLMPRST");
const QString kOmocodia = QStringLiteral("LMNPQRSTUV");
// The places of the digits that omocodia replaces, right to left.
constexpr int kCifre[] = {14, 13, 12, 10, 9, 7, 6};
// The values of a character in an odd place (1st, 3rd, ...): digits as the letter of their rank.
constexpr int kDispari[26] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                              20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool isLetter(QChar c) {
    return c >= u'A' && c <= u'Z';
}
bool isVowel(QChar c) {
    return QStringView(u"AEIOU").contains(c);
}

// The letters A-Z of a text, upper case, accents taken off.
QString letters(const QString& text) {
    QString out;
    for (QChar c : text.normalized(QString::NormalizationForm_D)) {
        const QChar u = c.toUpper();
        if (isLetter(u))
            out += u;
    }
    return out;
}

QString threeLetters(const QString& consonants, const QString& vowels) {
    return (consonants + vowels + QStringLiteral("XXX")).left(3);
}

void split(const QString& text, QString& consonants, QString& vowels) {
    for (QChar c : letters(text))
        (isVowel(c) ? vowels : consonants) += c;
}

} // namespace

QString codiceCognome(const QString& cognome) {
    QString consonants, vowels;
    split(cognome, consonants, vowels);
    return threeLetters(consonants, vowels);
}

QString codiceNome(const QString& nome) {
    QString consonants, vowels;
    split(nome, consonants, vowels);
    if (consonants.size() >= 4)
        return QString(consonants[0]) + consonants[2] + consonants[3];
    return threeLetters(consonants, vowels);
}

QChar carattereControllo(QStringView primi15) {
    if (primi15.size() != 15)
        return QChar();
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        const QChar c = primi15[i].toUpper();
        int rank;
        if (isDigit(c))
            rank = c.unicode() - u'0';
        else if (isLetter(c))
            rank = c.unicode() - u'A';
        else
            return QChar();
        // Places are counted from 1: the first character is in an odd place.
        sum += i % 2 == 0 ? kDispari[rank] : rank;
    }
    return QChar(char16_t(u'A' + sum % 26));
}

QString calcola(const Dati& d, QString* errore) {
    auto fail = [&](const QString& why) {
        if (errore)
            *errore = why;
        return QString();
    };
    if (letters(d.cognome).isEmpty())
        return fail(QStringLiteral("Il cognome non ha lettere."));
    if (letters(d.nome).isEmpty())
        return fail(QStringLiteral("Il nome non ha lettere."));
    const QChar sesso = d.sesso.toUpper();
    if (sesso != u'M' && sesso != u'F')
        return fail(QStringLiteral("Il sesso deve essere M o F."));
    if (!d.nascita.isValid())
        return fail(QStringLiteral("La data di nascita non è valida."));
    const QString luogo = d.codiceLuogo.trimmed().toUpper();
    if (luogo.size() != 4 || !isLetter(luogo[0]) || !std::all_of(luogo.begin() + 1, luogo.end(), isDigit))
        return fail(QStringLiteral("Il luogo di nascita non ha un codice catastale valido."));
    const int day = d.nascita.day() + (sesso == u'F' ? 40 : 0);
    QString code = codiceCognome(d.cognome) + codiceNome(d.nome) +
                   QStringLiteral("%1").arg(d.nascita.year() % 100, 2, 10, QLatin1Char('0')) +
                   kMesi[d.nascita.month() - 1] + QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')) + luogo;
    code += carattereControllo(code);
    if (errore)
        errore->clear();
    return code;
}

QString omocodico(const QString& codice, int livello) {
    QString code = codice.left(15);
    if (code.size() != 15)
        return QString();
    for (int i = 0; i < std::clamp(livello, 0, 7); ++i) {
        const QChar c = code[kCifre[i]];
        if (isDigit(c))
            code[kCifre[i]] = kOmocodia[c.unicode() - u'0'];
    }
    const QChar check = carattereControllo(code);
    return check.isNull() ? QString() : code + check;
}

Lettura leggi(const QString& codice, const QDate& oggi) {
    Lettura r;
    for (QChar c : codice)
        if (!c.isSpace())
            r.codice += c.toUpper();
    auto invalid = [&](const QString& why) {
        r.motivo = why;
        r.valido = false;
        return r;
    };
    if (r.codice.size() != 16)
        return invalid(QStringLiteral("Il codice deve avere 16 caratteri (ne ha %1).").arg(r.codice.size()));
    // The digits, with the omocodic letters read back.
    QString plain = r.codice;
    for (int i = 0; i < 16; ++i) {
        const QChar c = r.codice[i];
        const bool digitPlace = std::find(std::begin(kCifre), std::end(kCifre), i) != std::end(kCifre);
        if (digitPlace && kOmocodia.contains(c)) {
            plain[i] = QChar(char16_t(u'0' + kOmocodia.indexOf(c)));
            r.omocodico = true;
        } else if (digitPlace ? !isDigit(c) : !isLetter(c)) {
            return invalid(QStringLiteral("Carattere non ammesso in posizione %1: \"%2\" (attesa %3).")
                               .arg(i + 1)
                               .arg(c)
                               .arg(digitPlace ? QStringLiteral("una cifra") : QStringLiteral("una lettera")));
        }
    }
    const int month = int(kMesi.indexOf(plain[8])) + 1;
    if (month == 0)
        return invalid(QStringLiteral("Lettera del mese non valida: \"%1\".").arg(plain[8]));
    int day = plain.mid(9, 2).toInt();
    const QChar sesso = day > 40 ? u'F' : u'M';
    if (day > 40)
        day -= 40;
    const int yy = plain.mid(6, 2).toInt();
    const QDate recent(2000 + yy, month, day);
    const int century = recent.isValid() && recent <= oggi ? 2000 : 1900;
    QDate nascita(century + yy, month, day);
    if (!nascita.isValid()) // 29 February of a year that was no leap year in the other century
        nascita = QDate(3900 - century + yy, month, day);
    if (!nascita.isValid())
        return invalid(QStringLiteral("Giorno di nascita non valido: %1.").arg(r.codice.mid(9, 2)));
    const QChar check = carattereControllo(QStringView(r.codice).left(15));
    if (check != r.codice[15])
        return invalid(
            QStringLiteral("Carattere di controllo errato: \"%1\" invece di \"%2\".").arg(r.codice[15]).arg(check));
    r.valido = true;
    r.nascita = nascita;
    r.sesso = sesso;
    r.codiceLuogo = plain.mid(11, 4);
    return r;
}

} // namespace codicefiscale

QString LuogoNascita::etichetta() const {
    return nome + QStringLiteral(" (") + (estero ? QStringLiteral("Stato estero") : provincia) + u')';
}

bool LuogoNascita::validoIl(const QDate& giorno) const {
    return (!dal.isValid() || dal <= giorno) && (!al.isValid() || giorno < al);
}

LuoghiNascita::LuoghiNascita(const QString& folder, ComuniLookup* comuni) : m_folder(folder), m_comuni(comuni) {}

bool LuoghiNascita::load() {
    ensureLoaded();
    return !m_places.isEmpty();
}

QString LuoghiNascita::errorString() {
    ensureLoaded();
    return m_errors.join(u'\n');
}

QStringList LuoghiNascita::etichette() {
    ensureLoaded();
    return m_labels;
}

namespace {

// The names a municipality is found by: the whole name and, for a bilingual one, each of its names.
QStringList namesOf(const QString& name) {
    QStringList names{name};
    if (name.contains(u'/'))
        names.append(name.split(u'/', Qt::SkipEmptyParts));
    return names;
}

QString provinceKey(const LuogoNascita& p) {
    return ComuniLookup::searchKey(p.estero ? QStringLiteral("Stato estero") : p.provincia);
}

} // namespace

void LuoghiNascita::ensureLoaded() {
    if (m_tried)
        return;
    m_tried = true;
    const std::optional<csv::Table> table =
        csv::readWith(m_folder + QStringLiteral("belfiore_storico.csv"), QStringLiteral("dei luoghi di nascita"),
                      {QStringLiteral("belfiore"), QStringLiteral("name")}, m_errors);
    if (!table)
        return;
    // Today's municipalities, by their cadastral code.
    QHash<QString, ComuneRec> current;
    std::optional<ComuniLookup> own;
    ComuniLookup& comuni = m_comuni ? *m_comuni : own.emplace(m_folder);
    for (const ComuneRec& c : comuni.SearchComuni(QString(), QString()))
        if (!c.CodiceCatastale.isEmpty())
            current.insert(c.CodiceCatastale.toUpper(), c);
    const int cCode = table->column(QStringLiteral("belfiore"));
    const int cName = table->column(QStringLiteral("name"));
    const int cProvince = table->column(QStringLiteral("province_or_iso"));
    const int cFrom = table->column(QStringLiteral("valid_from"));
    const int cTo = table->column(QStringLiteral("valid_to"));
    QHash<qsizetype, QString> olderNames; // place -> the name the historic list gave it
    QSet<QString> stillValid;
    for (const QStringList& row : table->rows) {
        LuogoNascita p;
        p.codice = table->cell(row, cCode).toUpper();
        p.nome = table->cell(row, cName);
        if (p.codice.size() != 4 || p.nome.isEmpty())
            continue;
        p.estero = p.codice.startsWith(u'Z');
        p.dal = QDate::fromString(table->cell(row, cFrom), Qt::ISODate);
        p.al = QDate::fromString(table->cell(row, cTo), Qt::ISODate);
        const auto today = p.estero ? current.constEnd() : current.constFind(p.codice);
        if (!p.estero)
            p.provincia = today != current.constEnd() ? today->Provincia.Sigla : table->cell(row, cProvince);
        if (today != current.constEnd() && !p.al.isValid()) {
            // Still valid: the name of today's list holds; an older one still finds the place.
            const QString listed = p.nome;
            p.nome = today->Comune;
            QStringList keys;
            for (const QString& n : namesOf(p.nome))
                keys.append(ComuniLookup::searchKey(n));
            if (!keys.contains(ComuniLookup::searchKey(listed)))
                olderNames.insert(m_places.size(), listed);
            stillValid.insert(p.codice);
        }
        m_places.append(p);
    }
    for (const ComuneRec& c : current)
        if (!stillValid.contains(c.CodiceCatastale.toUpper())) {
            LuogoNascita p;
            p.codice = c.CodiceCatastale.toUpper();
            p.nome = c.Comune;
            p.provincia = c.Provincia.Sigla;
            m_places.append(p);
        }
    for (qsizetype i = 0; i < m_places.size(); ++i) {
        const LuogoNascita& p = m_places[i];
        addLabel(p.etichetta(), namesOf(p.nome), provinceKey(p), i);
        if (const auto older = olderNames.constFind(i); older != olderNames.constEnd()) {
            LuogoNascita named = p;
            named.nome = *older;
            addLabel(named.etichetta(), {*older}, provinceKey(p), i);
        }
        m_byCode[p.codice].append(i);
    }
    QCollator collator(QLocale(QLocale::Italian, QLocale::Italy));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(m_labels.begin(), m_labels.end(),
              [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

void LuoghiNascita::addLabel(const QString& label, const QStringList& names, const QString& province, qsizetype index) {
    auto it = m_byLabel.find(label);
    if (it == m_byLabel.end()) {
        it = m_byLabel.insert(label, {});
        m_labels.append(label);
    }
    if (!it->contains(index))
        it->append(index);
    auto add = [&](QStringList& labels) {
        if (!labels.contains(label))
            labels.append(label);
    };
    for (const QString& name : names) {
        const QString key = ComuniLookup::searchKey(name);
        add(m_labelsByName[key]);
        add(m_labelsByKey[key + u'|' + province]);
    }
}

QStringList LuoghiNascita::labelsFor(const QString& text) const {
    const QString typed = text.trimmed();
    if (m_byLabel.contains(typed))
        return {typed};
    // "Name (province)": the name in that province, or that foreign state.
    const qsizetype open = typed.lastIndexOf(u'(');
    if (open > 0 && typed.endsWith(u')')) {
        const QString key = ComuniLookup::searchKey(typed.left(open)) + u'|' +
                            ComuniLookup::searchKey(typed.mid(open + 1, typed.size() - open - 2));
        if (const auto found = m_labelsByKey.constFind(key); found != m_labelsByKey.constEnd())
            return *found;
    }
    return m_labelsByName.value(ComuniLookup::searchKey(typed));
}

const LuogoNascita* LuoghiNascita::nearest(const QList<const LuogoNascita*>& places, const QDate& giorno) const {
    // Valid on the day, else the one whose days are nearest to it.
    const LuogoNascita* best = nullptr;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const LuogoNascita* p : places) {
        qint64 distance = 0;
        if (p->dal.isValid() && giorno < p->dal)
            distance = giorno.daysTo(p->dal);
        else if (p->al.isValid() && giorno >= p->al)
            distance = p->al.daysTo(giorno) + 1;
        if (distance < bestDistance) {
            best = p;
            bestDistance = distance;
        }
    }
    return best;
}

QString LuoghiNascita::codice(const QString& luogo, const QDate& giorno) {
    ensureLoaded();
    QList<const LuogoNascita*> places;
    QSet<QString> codes, provinces;
    for (const QString& label : labelsFor(luogo))
        for (qsizetype i : m_byLabel.value(label)) {
            places.append(&m_places[i]);
            codes.insert(m_places[i].codice);
            provinces.insert(provinceKey(m_places[i]));
        }
    // One name in one province is one place, whatever its periods and spellings ("Bolzano (BZ)",
    // "Bolzano/Bozen (BZ)"); a name of places in several provinces says nothing.
    if (provinces.size() > 1 && codes.size() > 1)
        return QString();
    const LuogoNascita* p = nearest(places, giorno);
    return p ? p->codice : QString();
}

const LuogoNascita* LuoghiNascita::luogo(const QString& codice, const QDate& giorno) {
    ensureLoaded();
    QList<const LuogoNascita*> places;
    for (qsizetype i : m_byCode.value(codice.toUpper()))
        places.append(&m_places[i]);
    return nearest(places, giorno);
}
