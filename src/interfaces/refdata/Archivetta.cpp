#include "interfaces/refdata/Archivetta.h"
#include "interfaces/refdata/CodiceFiscale.h"
#include "interfaces/refdata/ComuniLookup.h"
#include "interfaces/refdata/CsvTable.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QString kSeparatore = QStringLiteral("|");
const QString kAggiornamento = QStringLiteral("aggiornamento.txt");

std::function<void()>& codiceFiscaleOpener() {
    static std::function<void()> opener;
    return opener;
}
std::unique_ptr<Archivetta>& sharedSlot() {
    static std::unique_ptr<Archivetta> component;
    return component;
}

// A record string: its fields joined by the separator. A separator inside a field would shift the
// fields after it, so it becomes a slash there.
QString joinFields(QStringList fields) {
    for (QString& f : fields)
        f.replace(kSeparatore, QStringLiteral("/"));
    return fields.join(kSeparatore);
}

// How a filter meets a field (both compared as ComuniLookup::searchKey sees them). WordStart: the
// field from one of its words on begins with the filter, so "angelo" and "sant'angelo" find
// Sant'Angelo Lodigiano and "roma" finds Roma and Sant'Angelo Romano but not Cerro Maggiore.
enum class Match { StartsWith, WordStart, Equals };

// One row of a table: its record string and, for each filterable field, the keys it is found by
// (several for a bilingual name, or for the localities of a postal code).
struct Row {
    QString record;
    QList<QStringList> keys;
};

// A row of the postal codes, with the record strings of its localities and street names.
struct PostalRow : Row {
    QStringList localita;
    QStringList toponimi;
};

struct Filter {
    int field;
    Match how;
    QString key;
};

bool matches(const QStringList& keys, const Filter& f) {
    return std::any_of(keys.begin(), keys.end(), [&](const QString& k) {
        switch (f.how) {
        case Match::StartsWith:
        case Match::WordStart: // its keys are the field from each word on
            return k.startsWith(f.key);
        case Match::Equals:
            return k == f.key;
        }
        return false;
    });
}

// The filters of a search as (field, kind of match, text); empty ones, and those with no letter or
// digit, are no filter.
QList<Filter> makeFilters(std::initializer_list<std::tuple<int, Match, QString>> given) {
    QList<Filter> filters;
    for (const auto& [field, how, text] : given) {
        const QString key = ComuniLookup::searchKey(text);
        if (!key.isEmpty())
            filters.append(Filter{field, how, key});
    }
    return filters;
}

// The rows that pass the filters (mode 10: one of them is enough; any other mode: all of them),
// from the firstRow-th match (from 0; -1 = from the first) and at most maxRows of them (0 or less
// = no limit).
template <typename R>
std::vector<const R*> select(const QList<R>& rows, const QList<Filter>& filters, qint32 maxRows, qint32 firstRow,
                             qint32 mode) {
    const bool any = mode == Archivetta::ModeOr;
    std::vector<const R*> out;
    qint64 skip = std::max<qint32>(firstRow, 0);
    for (const R& row : rows) {
        if (maxRows > 0 && qint64(out.size()) >= maxRows)
            break;
        bool pass = !any || filters.isEmpty();
        for (const Filter& f : filters) {
            const bool hit = matches(row.keys[f.field], f);
            if (any && hit) {
                pass = true;
                break;
            }
            if (!any && !hit) {
                pass = false;
                break;
            }
        }
        if (!pass)
            continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        out.push_back(&row);
    }
    return out;
}

template <typename R>
std::unique_ptr<ArchivettaCollection> answer(const QList<R>& rows, const QList<Filter>& filters, qint32 maxRows,
                                             qint32 firstRow, qint32 mode) {
    auto result = std::make_unique<ArchivettaCollection>();
    const std::vector<const R*> found = select(rows, filters, maxRows, firstRow, mode);
    result->reserve(qsizetype(found.size()));
    for (const R* r : found)
        result->append(r->record);
    return result;
}

QStringList keysOf(const QStringList& texts) {
    QStringList keys;
    for (const QString& t : texts) {
        const QString k = ComuniLookup::searchKey(t);
        if (!k.isEmpty() && !keys.contains(k))
            keys.append(k);
    }
    return keys;
}

QStringList keysOf(const QString& text) {
    return keysOf(QStringList{text});
}

// The keys of each text from each of its words on ("Sant'Angelo Lodigiano": santangelolodigiano,
// angelolodigiano, lodigiano), for the filters that match from the start of a word. A word starts
// after a character that is neither a letter, a digit nor an accent.
QStringList wordKeys(const QStringList& texts) {
    QStringList suffixes;
    for (const QString& t : texts) {
        const QString d = t.normalized(QString::NormalizationForm_D);
        bool inWord = false;
        for (qsizetype i = 0; i < d.size(); ++i) {
            const bool part = d[i].isLetterOrNumber() || d[i].isMark();
            if (part && !inWord)
                suffixes.append(d.mid(i));
            inWord = part;
        }
    }
    return keysOf(suffixes);
}

QStringList wordKeys(const QString& text) {
    return wordKeys(QStringList{text});
}

// The names of a bilingual municipality ("Bolzano/Bozen") each find it.
QStringList nameKeys(const QString& name) {
    QStringList names = name.split(u'/', Qt::SkipEmptyParts);
    names.prepend(name);
    return keysOf(names);
}

// Sorts rows by texts in Italian alphabetical order, the first text first.
template <typename R> void sortRows(QList<R>& rows, const std::function<QStringList(const R&)>& texts) {
    QCollator collator(QLocale(QLocale::Italian, QLocale::Italy));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::vector<std::vector<QCollatorSortKey>> keys;
    keys.reserve(rows.size());
    for (const R& r : rows) {
        std::vector<QCollatorSortKey> k;
        for (const QString& t : texts(r))
            k.push_back(collator.sortKey(t));
        keys.push_back(std::move(k));
    }
    std::vector<qsizetype> order(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const auto& ka = keys[a];
        const auto& kb = keys[b];
        for (size_t i = 0; i < std::min(ka.size(), kb.size()); ++i)
            if (const int c = ka[i].compare(kb[i]); c != 0)
                return c < 0;
        return ka.size() < kb.size();
    });
    QList<R> sorted;
    sorted.reserve(rows.size());
    for (qsizetype i : order)
        sorted.append(std::move(rows[i]));
    rows = std::move(sorted);
}

// A row's key: the number of its code when that is one, else its place in the file (from 1).
qint32 keyOf(const csv::Table& table, const QStringList& row, int column, qint32 rowNumber) {
    return csv::readCode(table.cell(row, column)).value_or(rowNumber);
}

// A locality or street name of an optional file, with the postal code it belongs to and,
// optionally, the ISTAT code of its municipality.
struct SubEntry {
    QString record;
    QString name;
    qint32 istat = 0; // 0 = any municipality of its CAP
};

// The telephone districts named after a town that is no municipality of that name any more (or
// never was, or lies outside Italy): the municipality and province they belong to ("" = none).
struct DistrictTown {
    const char16_t* district;
    const char16_t* comune;
    const char16_t* sigla;
};
const DistrictTown kDistrictTowns[] = {
    {u"Bolzano", u"Bolzano/Bozen", u"BZ"},
    {u"Bressanone", u"Bressanone/Brixen", u"BZ"},
    {u"Merano", u"Merano/Meran", u"BZ"},
    {u"Brunico", u"Brunico/Bruneck", u"BZ"},
    {u"Porretta Terme", u"Alto Reno Terme", u"BO"}, // merged into it in 2016
    {u"Montecatini Terme", u"Montecatini-Terme", u"PT"},
    {u"Rossano", u"Corigliano-Rossano", u"CS"}, // merged into it in 2018
    {u"Repubblica di San Marino", u"", u""},
    {u"Città del Vaticano", u"", u""},
};

// Territories with a calling code of their own that the list of country names does not name.
const QHash<QString, const char16_t*> kUnnamedCountries = {
    {QStringLiteral("AC"), u"Isola di Ascensione"},
    {QStringLiteral("TA"), u"Tristan da Cunha"},
    {QStringLiteral("XK"), u"Kosovo"},
};

} // namespace

// What went wrong reading the files of one table. A table that could not be read at all says so
// on its first search only: a user sees why the table is empty, once, and later searches answer
// it empty without a word.
struct Problems {
    QStringList texts;
    bool told = false;
};

template <typename R> const QList<R>& readable(const QList<R>& rows, Problems& problems) {
    if (rows.isEmpty() && !problems.texts.isEmpty() && !problems.told) {
        problems.told = true;
        throw ArchivettaError(problems.texts.join(u'\n'));
    }
    return rows;
}

// The tables, read once on first use and kept in memory in the order the searches answer them.
struct Archivetta::Store {
    QList<PostalRow> postal;
    QList<Row> banche;
    QList<Row> catastali;
    QList<Row> prefissiItaliani;
    QList<Row> prefissiInternazionali;
    QStringList errors;
    Problems postalProblems, bancheProblems, catastaliProblems, prefissiItalianiProblems,
        prefissiInternazionaliProblems;

    // The problems added to `errors` since `from`.
    QStringList since(qsizetype from) const { return errors.mid(from); }

    void load(const QString& folder, ComuniLookup& lookup);
    void readMunicipalities(const QString& folder, ComuniLookup& lookup);
    QHash<QString, QList<SubEntry>> readSubEntries(const QString& path, const QString& what, const QString& nameColumn);
    void readBanche(const QString& path);
    void readPrefissiItaliani(const QString& path, const QList<ComuneRec>& comuni);
    void readPrefissiInternazionali(const QString& path);
};

void Archivetta::Store::load(const QString& folder, ComuniLookup& lookup) {
    qsizetype from = errors.size();
    readMunicipalities(folder, lookup);
    postalProblems.texts = catastaliProblems.texts = since(from);
    from = errors.size();
    readPrefissiItaliani(folder + QStringLiteral("prefissi_it.csv"), lookup.SearchComuni(QString(), QString()));
    prefissiItalianiProblems.texts = since(from);
    from = errors.size();
    readBanche(folder + QStringLiteral("banche.csv"));
    bancheProblems.texts = since(from);
    from = errors.size();
    readPrefissiInternazionali(folder + QStringLiteral("prefissi_int.csv"));
    prefissiInternazionaliProblems.texts = since(from);
}

QHash<QString, QList<SubEntry>> Archivetta::Store::readSubEntries(const QString& path, const QString& what,
                                                                  const QString& nameColumn) {
    QHash<QString, QList<SubEntry>> byCap;
    if (!QFile::exists(path))
        return byCap; // optional: no such data
    const std::optional<csv::Table> table =
        csv::readWith(path, what, {QStringLiteral("id"), nameColumn, QStringLiteral("cap")}, errors);
    if (!table)
        return byCap;
    const int cId = table->column(QStringLiteral("id"));
    const int cName = table->column(nameColumn);
    const int cCap = table->column(QStringLiteral("cap"));
    const int cIstat = table->column(QStringLiteral("istat"));
    qint32 n = 0;
    for (const QStringList& row : table->rows) {
        ++n;
        SubEntry e;
        e.name = table->cell(row, cName);
        const QString cap = table->cell(row, cCap);
        if (e.name.isEmpty() || cap.isEmpty())
            continue;
        e.istat = csv::readCode(table->cell(row, cIstat)).value_or(0);
        e.record = joinFields({QString::number(keyOf(*table, row, cId, n)), e.name, cap});
        byCap[cap].append(e);
    }
    return byCap;
}

void Archivetta::Store::readMunicipalities(const QString& folder, ComuniLookup& lookup) {
    const QList<ComuneRec> comuni = lookup.SearchComuni(QString(), QString()); // alphabetical
    QStringList problems;
    if (!lookup.errorString().isEmpty())
        problems = lookup.errorString().split(u'\n');
    const QHash<qint32, QStringList> caps = lookup.allCaps(&problems);
    problems.removeDuplicates(); // the CAP list is read twice: its problems once
    errors.append(problems);
    const auto localita =
        readSubEntries(folder + QStringLiteral("localita.csv"), QStringLiteral("delle località"), "localita");
    const auto toponimi =
        readSubEntries(folder + QStringLiteral("toponimi.csv"), QStringLiteral("dei toponimi"), "denominazione");
    // What a postal code's list holds for one municipality: its entries meant for that
    // municipality or for every municipality of the CAP.
    auto entriesFor = [](const QList<SubEntry>& list, qint32 istat) {
        QList<const SubEntry*> out;
        for (const SubEntry& e : list)
            if (e.istat == 0 || e.istat == istat)
                out.append(&e);
        return out;
    };

    for (const ComuneRec& c : comuni) {
        const QStringList comune = wordKeys(c.Comune);
        const QStringList sigla = keysOf(c.Provincia.Sigla);
        const QStringList provincia = wordKeys(c.Provincia.ProvinciaEstesa);
        const QStringList regione = wordKeys(c.Provincia.Regione.Regione);
        QStringList localitaKeys;
        for (const QString& cap : caps.value(c.ID, {c.CAP})) {
            PostalRow row;
            // Each CAP of a municipality is a row of its own, with a key of its own.
            const qint32 key = qint32(postal.size()) + 1;
            row.record = joinFields({QString::number(key), c.Comune, cap, QString::number(c.Provincia.ID),
                                     c.Provincia.ProvinciaEstesa, c.Provincia.Sigla,
                                     QString::number(c.Provincia.Regione.ID), c.Provincia.Regione.Regione});
            QStringList locNames, topNames;
            for (const SubEntry* e : entriesFor(localita.value(cap), c.ID)) {
                row.localita.append(e->record);
                locNames.append(e->name);
            }
            for (const SubEntry* e : entriesFor(toponimi.value(cap), c.ID)) {
                row.toponimi.append(e->record);
                topNames.append(e->name);
            }
            row.keys = {comune, sigla, provincia, regione, keysOf(cap), wordKeys(locNames), wordKeys(topNames)};
            localitaKeys.append(row.keys[5]);
            postal.append(std::move(row));
        }
        localitaKeys.removeDuplicates();
        Row cat;
        // Urbano: the ISTAT code of the municipality, six digits.
        const QString urbano = QStringLiteral("%1").arg(c.ID, 6, 10, QLatin1Char('0'));
        cat.record = joinFields({QString::number(c.ID), c.Comune, c.Provincia.Sigla, c.Provincia.ProvinciaEstesa,
                                 c.CodiceCatastale, urbano});
        cat.keys = {comune, sigla, provincia, keysOf(c.CodiceCatastale), keysOf(urbano), localitaKeys};
        catastali.append(std::move(cat));
    }
}

void Archivetta::Store::readBanche(const QString& path) {
    if (!QFile::exists(path))
        return; // optional: no such data
    const QStringList columns = {"id",       "istituto",  "abi", "cab",           "filiale",  "indirizzo",
                                 "localita", "provincia", "cap", "abi_sostituto", "data_agg", "stato"};
    const std::optional<csv::Table> table =
        csv::readWith(path, QStringLiteral("delle banche"),
                      {QStringLiteral("istituto"), QStringLiteral("abi"), QStringLiteral("cab")}, errors);
    if (!table)
        return;
    QList<int> col;
    for (const QString& name : columns)
        col.append(table->column(name));
    qint32 n = 0;
    for (const QStringList& line : table->rows) {
        ++n;
        QStringList fields;
        for (int c : col)
            fields.append(table->cell(line, c));
        fields[0] = QString::number(keyOf(*table, line, col[0], n));
        Row row;
        row.record = joinFields(fields);
        // ABI, CAB, CAP, Localita, Banca, Provincia: the search's filters in its order.
        row.keys = {keysOf(fields[2]),   keysOf(fields[3]),   keysOf(fields[8]),
                    wordKeys(fields[6]), wordKeys(fields[1]), keysOf(fields[7])};
        banche.append(std::move(row));
    }
    sortRows<Row>(banche, [](const Row& r) {
        const QStringList f = r.record.split(kSeparatore);
        return QStringList{f[1], f[6], f[4]};
    });
}

void Archivetta::Store::readPrefissiItaliani(const QString& path, const QList<ComuneRec>& comuni) {
    const std::optional<csv::Table> table =
        csv::readWith(path, QStringLiteral("dei prefissi italiani"),
                      {QStringLiteral("prefisso"), QStringLiteral("distretto")}, errors);
    if (!table)
        return;
    // The municipality of a district: the one with its name (any of a bilingual one's names).
    QHash<QString, QList<const ComuneRec*>> byName;
    for (const ComuneRec& c : comuni)
        for (const QString& k : nameKeys(c.Comune))
            byName[k].append(&c);
    const int cPrefisso = table->column(QStringLiteral("prefisso"));
    const int cDistretto = table->column(QStringLiteral("distretto"));
    qint32 n = 0;
    for (const QStringList& line : table->rows) {
        ++n;
        const QString prefisso = table->cell(line, cPrefisso);
        const QString distretto = table->cell(line, cDistretto);
        if (prefisso.isEmpty() || distretto.isEmpty())
            continue;
        const ComuneRec* comune = nullptr;
        const auto listed = std::find_if(std::begin(kDistrictTowns), std::end(kDistrictTowns),
                                         [&](const DistrictTown& s) { return distretto == s.district; });
        if (listed != std::end(kDistrictTowns)) {
            const QString sigla = QString::fromUtf16(listed->sigla);
            for (const ComuneRec* c : byName.value(ComuniLookup::searchKey(QString::fromUtf16(listed->comune))))
                if (c->Provincia.Sigla == sigla)
                    comune = c;
        } else {
            const QList<const ComuneRec*> named = byName.value(ComuniLookup::searchKey(distretto));
            if (named.size() == 1) // a name shared by two municipalities says nothing
                comune = named.first();
        }
        const QString provincia = comune ? comune->Provincia.ProvinciaEstesa : QString();
        const QString regione = comune ? comune->Provincia.Regione.Regione : QString();
        Row row;
        row.record =
            joinFields({QString::number(keyOf(*table, line, cPrefisso, n)), distretto, provincia, regione, prefisso});
        row.keys = {wordKeys(distretto), wordKeys(provincia), keysOf(prefisso), wordKeys(regione)};
        prefissiItaliani.append(std::move(row));
    }
    sortRows<Row>(prefissiItaliani, [](const Row& r) { return r.record.split(kSeparatore).mid(1, 1); });
}

void Archivetta::Store::readPrefissiInternazionali(const QString& path) {
    const std::optional<csv::Table> table =
        csv::readWith(path, QStringLiteral("dei prefissi internazionali"),
                      {QStringLiteral("prefisso"), QStringLiteral("nome_it")}, errors);
    if (!table)
        return;
    const int cPrefisso = table->column(QStringLiteral("prefisso"));
    const int cPaese = table->column(QStringLiteral("nome_it"));
    const int cNomeEn = table->column(QStringLiteral("nome_en"));
    const int cIso = table->column(QStringLiteral("iso2"));
    const int cAltri = table->column(QStringLiteral("altri_nomi"));
    qint32 n = 0;
    for (const QStringList& line : table->rows) {
        ++n;
        QString paese = table->cell(line, cPaese);
        if (paese.isEmpty())
            paese = table->cell(line, cNomeEn);
        if (paese.isEmpty())
            paese = QString::fromUtf16(kUnnamedCountries.value(table->cell(line, cIso).toUpper(), u""));
        const QString prefisso = table->cell(line, cPrefisso);
        if (paese.isEmpty() || prefisso.isEmpty())
            continue;
        Row row;
        row.record = joinFields({QString::number(n), paese, prefisso});
        // The other names a user may look the country up by ("Turchia" for Türkiye).
        row.keys = {wordKeys(table->cell(line, cAltri).split(u';', Qt::SkipEmptyParts) << paese), keysOf(prefisso)};
        prefissiInternazionali.append(std::move(row));
    }
    sortRows<Row>(prefissiInternazionali, [](const Row& r) { return r.record.split(kSeparatore).mid(1, 1); });
}

const ArchivettaItem& ArchivettaCollection::Item(qint32 i) const {
    if (i < 0 || i >= m_items.size())
        throw ArchivettaError(QStringLiteral("Elemento %1 inesistente").arg(i));
    return m_items[i];
}

Archivetta::Archivetta(const QString& folder) : m_folder(folder.isEmpty() ? ComuniLookup::defaultFolder() : folder) {
    if (!m_folder.endsWith(u'/'))
        m_folder += u'/';
}

Archivetta::~Archivetta() = default;

Archivetta::Store& Archivetta::store() {
    if (!m_store) {
        m_store = std::make_unique<Store>();
        m_store->load(m_folder, comuni());
    }
    return *m_store;
}

ComuniLookup& Archivetta::comuni() {
    if (!m_comuni)
        m_comuni = std::make_unique<ComuniLookup>(m_folder);
    return *m_comuni;
}

QString Archivetta::errorString() {
    return store().errors.join(u'\n');
}

LuoghiNascita& Archivetta::luoghiNascita() {
    // The birth places need the municipalities' provinces, not the reference tables.
    if (!m_luoghi)
        m_luoghi = std::make_unique<LuoghiNascita>(m_folder, &comuni());
    return *m_luoghi;
}

void Archivetta::ShowCodiceFiscale() {
    if (codiceFiscaleOpener())
        codiceFiscaleOpener()();
}

QString Archivetta::ReadDataAggiornamento() {
    const QString path = m_folder + kAggiornamento;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Data aggiornamento non disponibile: file %1 non leggibile.")
            .arg(QDir::toNativeSeparators(path));
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = QString(decode(file.readAll())).trimmed();
    if (decode.hasError() || text.isEmpty())
        return QStringLiteral("Data aggiornamento non disponibile: file %1 danneggiato.")
            .arg(QDir::toNativeSeparators(path));
    return text;
}

QString Archivetta::GetSeparatore() {
    return kSeparatore;
}

std::unique_ptr<ArchivettaCollection>
Archivetta::QueryCodiciPostali(const QString& Citta, const QString& Provincia, const QString& ProvinciaEstesa,
                               const QString& Regione, const QString& CAP, const QString& Localita,
                               const QString& Toponimo, qint32 maxRows, qint32 firstRow, qint32, qint32 mode) {
    const QList<Filter> filters = makeFilters({{0, Match::WordStart, Citta},
                                               {1, Match::Equals, Provincia},
                                               {2, Match::WordStart, ProvinciaEstesa},
                                               {3, Match::WordStart, Regione},
                                               {4, Match::StartsWith, CAP},
                                               {5, Match::WordStart, Localita},
                                               {6, Match::WordStart, Toponimo}});
    auto nested = [](const QStringList& records) {
        auto c = std::make_shared<ArchivettaCollection>();
        c->reserve(records.size());
        for (const QString& r : records)
            c->append(r);
        return c;
    };
    auto result = std::make_unique<ArchivettaCollection>();
    const std::vector<const PostalRow*> found =
        select(readable(store().postal, store().postalProblems), filters, maxRows, firstRow, mode);
    result->reserve(qsizetype(found.size()) * 3);
    for (const PostalRow* r : found) {
        result->append(r->record);
        result->append(nested(r->localita));
        result->append(nested(r->toponimi));
    }
    return result;
}

std::unique_ptr<ArchivettaCollection> Archivetta::QueryBanche(const QString& ABI, const QString& CAB,
                                                              const QString& CAP, const QString& Localita,
                                                              const QString&, const QString&, const QString& Banca,
                                                              const QString& Provincia, qint32 maxRows, qint32 firstRow,
                                                              qint32, qint32 mode) {
    const QList<Filter> filters = makeFilters({{0, Match::StartsWith, ABI},
                                               {1, Match::StartsWith, CAB},
                                               {2, Match::StartsWith, CAP},
                                               {3, Match::WordStart, Localita},
                                               {4, Match::WordStart, Banca},
                                               {5, Match::Equals, Provincia}});
    return answer(readable(store().banche, store().bancheProblems), filters, maxRows, firstRow, mode);
}

std::unique_ptr<ArchivettaCollection>
Archivetta::QueryCodiciCatastali(const QString& Citta, const QString& Provincia, const QString& ProvinciaEstesa,
                                 const QString& Territoriale, const QString& Urbano, const QString& Localita,
                                 qint32 maxRows, qint32 firstRow, qint32, qint32 mode) {
    const QList<Filter> filters = makeFilters({{0, Match::WordStart, Citta},
                                               {1, Match::Equals, Provincia},
                                               {2, Match::WordStart, ProvinciaEstesa},
                                               {3, Match::StartsWith, Territoriale},
                                               {4, Match::StartsWith, Urbano},
                                               {5, Match::WordStart, Localita}});
    return answer(readable(store().catastali, store().catastaliProblems), filters, maxRows, firstRow, mode);
}

std::unique_ptr<ArchivettaCollection>
Archivetta::QueryPrefissiItaliani(const QString& Distretto, const QString& Provincia, const QString& Prefisso,
                                  const QString& Regione, qint32 maxRows, qint32 firstRow, qint32, qint32 mode) {
    const QList<Filter> filters = makeFilters({{0, Match::WordStart, Distretto},
                                               {1, Match::WordStart, Provincia},
                                               {2, Match::StartsWith, Prefisso},
                                               {3, Match::WordStart, Regione}});
    return answer(readable(store().prefissiItaliani, store().prefissiItalianiProblems), filters, maxRows, firstRow,
                  mode);
}

std::unique_ptr<ArchivettaCollection> Archivetta::QueryPrefissiInternazionali(const QString& Paese,
                                                                              const QString& Prefisso, qint32 maxRows,
                                                                              qint32 firstRow, qint32, qint32 mode) {
    const QList<Filter> filters = makeFilters({{0, Match::WordStart, Paese}, {1, Match::StartsWith, Prefisso}});
    return answer(readable(store().prefissiInternazionali, store().prefissiInternazionaliProblems), filters, maxRows,
                  firstRow, mode);
}

void Archivetta::setCodiceFiscaleOpener(std::function<void()> opener) {
    codiceFiscaleOpener() = std::move(opener);
}

Archivetta& sharedArchivetta() {
    if (!sharedSlot())
        sharedSlot() = std::make_unique<Archivetta>();
    return *sharedSlot();
}

void useSharedArchivetta(std::unique_ptr<Archivetta> component) {
    sharedSlot() = std::move(component);
}
