#include "interfaces/refdata/ComuniLookup.h"
#include "interfaces/refdata/CsvTable.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

const QString kComuni = QStringLiteral("comuni.csv");
const QString kProvince = QStringLiteral("province.csv");
const QString kCap = QStringLiteral("cap_comuni_2020.csv");

// The CAPs of a cell of comuni.csv ("20121;20122"), in their order.
QStringList capsOf(const QString& cell) {
    QStringList caps;
    for (const QString& cap : cell.split(u';', Qt::SkipEmptyParts))
        if (const QString c = cap.trimmed(); !c.isEmpty())
            caps.append(c);
    return caps;
}

} // namespace

ComuniLookup::ComuniLookup(const QString& folder) {
    m_folder = folder.isEmpty() ? defaultFolder() : folder;
    if (!m_folder.endsWith(u'/'))
        m_folder += u'/';
}

ComuniLookup::~ComuniLookup() = default;

QString ComuniLookup::defaultFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/refdata/");
}

QString ComuniLookup::searchKey(const QString& text) {
    // Decomposed, an accented letter is its base letter and a combining mark, which is no letter.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString key;
    key.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.isLetterOrNumber())
            key += c.toLower();
    return key;
}

bool ComuniLookup::load() {
    ensureLoaded();
    return m_loaded;
}

bool ComuniLookup::isLoaded() {
    return load();
}

QString ComuniLookup::errorString() {
    ensureLoaded();
    return m_errors.join(u'\n');
}

qint32 ComuniLookup::count() {
    ensureLoaded();
    return qint32(m_entries.size());
}

void ComuniLookup::ensureLoaded() {
    if (m_tried)
        return;
    m_tried = true;

    QHash<QString, ProvinciaRec> provinces;
    readProvinces(provinces);
    if (!readComuni(provinces)) {
        m_entries.clear();
        return;
    }
    fillMissingCaps();

    QCollator collator(QLocale(QLocale::Italian, QLocale::Italy));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<QCollatorSortKey> sortKeys;
    sortKeys.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        sortKeys.append(collator.sortKey(e.rec.Comune));
    QList<qsizetype> order(m_entries.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int byName = sortKeys[a].compare(sortKeys[b]);
        if (byName != 0)
            return byName < 0;
        return m_entries[a].rec.Provincia.Sigla < m_entries[b].rec.Provincia.Sigla;
    });
    QList<Entry> sorted;
    sorted.reserve(m_entries.size());
    for (qsizetype i : order)
        sorted.append(std::move(m_entries[i]));
    m_entries = std::move(sorted);
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_byId.insert(m_entries[i].rec.ID, i);
    m_loaded = true;
}

void ComuniLookup::readProvinces(QHash<QString, ProvinciaRec>& provinces) {
    const std::optional<csv::Table> table = csv::readWith(m_folder + kProvince, QStringLiteral("delle province"),
                                                          {QStringLiteral("sigla"), QStringLiteral("nome")}, m_errors);
    if (!table)
        return;
    const int cSigla = table->column(QStringLiteral("sigla"));
    const int cNome = table->column(QStringLiteral("nome"));
    const int cRegione = table->column(QStringLiteral("regione"));
    for (const QStringList& row : table->rows) {
        ProvinciaRec p;
        p.Sigla = table->cell(row, cSigla);
        p.ProvinciaEstesa = table->cell(row, cNome);
        p.Regione.Regione = table->cell(row, cRegione);
        if (!p.Sigla.isEmpty())
            provinces.insert(p.Sigla, p);
    }
}

bool ComuniLookup::readComuni(QHash<QString, ProvinciaRec>& provinces) {
    const QString path = m_folder + kComuni;
    const std::optional<csv::Table> table =
        csv::readWith(path, QStringLiteral("dei comuni"),
                      {QStringLiteral("istat"), QStringLiteral("nome"), QStringLiteral("sigla")}, m_errors);
    if (!table)
        return false;
    const int cIstat = table->column(QStringLiteral("istat"));
    const int cNome = table->column(QStringLiteral("nome"));
    const int cSigla = table->column(QStringLiteral("sigla"));
    const int cRegione = table->column(QStringLiteral("regione"));
    const int cBelfiore = table->column(QStringLiteral("belfiore"));
    const int cCap = table->column(QStringLiteral("cap"));
    const int width = table->width();

    QHash<QString, qint32> regionIds;
    QHash<qint32, bool> seen;
    int skipped = 0;
    for (const QStringList& row : table->rows) {
        const std::optional<qint32> id = csv::readCode(table->cell(row, cIstat));
        Entry e;
        e.rec.Comune = table->cell(row, cNome);
        // A short row is a cut or broken line: its last fields would be wrong, so it is left out.
        if (row.size() < width || !id || *id <= 0 || e.rec.Comune.isEmpty() || seen.contains(*id)) {
            ++skipped;
            continue;
        }
        seen.insert(*id, true);
        e.rec.ID = *id;
        const QString sigla = table->cell(row, cSigla);
        ProvinciaRec& province = provinces[sigla];
        province.Sigla = sigla;
        if (province.ID == 0)
            province.ID = *id / 1000; // the ISTAT code begins with the province's code
        e.rec.Provincia = province;
        const QString regione = table->cell(row, cRegione);
        if (!regione.isEmpty())
            e.rec.Provincia.Regione.Regione = regione;
        if (!e.rec.Provincia.Regione.Regione.isEmpty()) {
            auto it = regionIds.find(e.rec.Provincia.Regione.Regione);
            if (it == regionIds.end())
                it = regionIds.insert(e.rec.Provincia.Regione.Regione, qint32(regionIds.size()) + 1);
            e.rec.Provincia.Regione.ID = *it;
        }
        e.rec.CodiceCatastale = table->cell(row, cBelfiore);
        e.caps = capsOf(table->cell(row, cCap));
        e.rec.CAP = e.caps.value(0);
        for (const QString& name : e.rec.Comune.split(u'/', Qt::SkipEmptyParts))
            e.keys.append(searchKey(name));
        m_entries.append(std::move(e));
    }
    if (skipped > 0)
        m_errors.append(QStringLiteral("File dei comuni: %1 righe illeggibili scartate: %2")
                            .arg(skipped)
                            .arg(QDir::toNativeSeparators(path)));
    if (m_entries.isEmpty()) {
        m_errors.append(
            QStringLiteral("File dei comuni senza alcun comune leggibile: %1").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

void ComuniLookup::matchCapList(const QList<Entry*>& candidates, QStringList& errors,
                                const std::function<void(Entry*, const QString&, int)>& found) {
    // By ISTAT code, cadastral code and name in the province: a municipality newer than the CAP list
    // may still be found there by one of them.
    QHash<qint32, Entry*> byIstat;
    QHash<QString, Entry*> byBelfiore;
    QHash<QString, Entry*> byName;
    QSet<QString> provinces;
    for (Entry* e : candidates) {
        byIstat.insert(e->rec.ID, e);
        if (!e->rec.CodiceCatastale.isEmpty())
            byBelfiore.insert(e->rec.CodiceCatastale, e);
        byName.insert(searchKey(e->rec.Comune) + u'|' + e->rec.Provincia.Sigla, e);
        provinces.insert(e->rec.Provincia.Sigla);
    }
    if (byIstat.isEmpty())
        return;
    const std::optional<csv::Table> table =
        csv::readWith(m_folder + kCap, QStringLiteral("dei CAP"), {QStringLiteral("cap")}, errors);
    if (!table)
        return;
    const int cCap = table->column(QStringLiteral("cap"));
    const int cIstat = table->column(QStringLiteral("istat"));
    const int cBelfiore = table->column(QStringLiteral("belfiore"));
    const int cComune = table->column(QStringLiteral("comune"));
    const int cSigla = table->column(QStringLiteral("sigla"));
    for (const QStringList& row : table->rows) {
        const QString cap = table->cell(row, cCap);
        if (cap.isEmpty())
            continue;
        if (const std::optional<qint32> id = csv::readCode(table->cell(row, cIstat)))
            if (Entry* e = byIstat.value(*id)) {
                found(e, cap, 3);
                continue;
            }
        if (Entry* e = byBelfiore.value(table->cell(row, cBelfiore))) {
            found(e, cap, 2);
            continue;
        }
        const QString sigla = table->cell(row, cSigla);
        if (provinces.contains(sigla))
            if (Entry* e = byName.value(searchKey(table->cell(row, cComune)) + u'|' + sigla))
                found(e, cap, 1);
    }
}

void ComuniLookup::fillMissingCaps() {
    QList<Entry*> missing;
    for (Entry& e : m_entries)
        if (e.rec.CAP.isEmpty())
            missing.append(&e);
    // The first CAP listed wins; a match by code goes before a match by name.
    QHash<Entry*, int> found; // entry -> strength of the match that gave its CAP
    matchCapList(missing, m_errors, [&](Entry* e, const QString& cap, int strength) {
        auto it = found.find(e);
        if (it != found.end() && *it >= strength)
            return;
        found.insert(e, strength);
        e->rec.CAP = cap;
    });
}

QHash<qint32, QStringList> ComuniLookup::allCaps(QStringList* errors) {
    ensureLoaded();
    QList<Entry*> all;
    all.reserve(m_entries.size());
    for (Entry& e : m_entries)
        all.append(&e);
    QHash<qint32, QStringList> caps;
    QStringList problems;
    matchCapList(all, problems, [&](Entry* e, const QString& cap, int) {
        QStringList& list = caps[e->rec.ID];
        if (!list.contains(cap))
            list.append(cap);
    });
    for (const Entry& e : m_entries) {
        QStringList& list = caps[e.rec.ID];
        if (list.isEmpty())
            list = e.caps.isEmpty() ? QStringList{e.rec.CAP} : e.caps;
        list.sort();
    }
    if (errors)
        errors->append(problems);
    return caps;
}

QList<ComuneRec> ComuniLookup::SearchComuni(const QString& filter, const QString& accessToken) {
    Q_UNUSED(accessToken);
    ensureLoaded();
    const QString key = searchKey(filter);
    QList<ComuneRec> result;
    for (const Entry& e : m_entries) {
        const bool match = key.isEmpty() || std::any_of(e.keys.begin(), e.keys.end(),
                                                        [&](const QString& k) { return k.startsWith(key); });
        if (match)
            result.append(e.rec);
    }
    return result;
}

ComuneRec ComuniLookup::ReadComune(qint32 id) {
    ensureLoaded();
    const auto it = m_byId.constFind(id);
    return it == m_byId.constEnd() ? ComuneRec{} : m_entries[*it].rec;
}

namespace {
std::unique_ptr<ComuniLookup>& sharedSlot() {
    static std::unique_ptr<ComuniLookup> lookup;
    return lookup;
}
} // namespace

ComuniLookup& sharedComuniLookup() {
    std::unique_ptr<ComuniLookup>& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<ComuniLookup>();
    return *slot;
}

void useSharedComuniFolder(const QString& folder) {
    sharedSlot() = std::make_unique<ComuniLookup>(folder);
}
