#include "interfaces/settings/SettingsStore.h"

#include "interfaces/services/ConfigFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSaveFile>

#include <cmath>
#include <limits>
#include <utility>

// File layout (one JSON object):
//   "Formato": 1
//   "Impostazioni": { field: value }   64-bit fields as decimal text, the 16 reserved bytes as hex
//   "Valori": { key: text or integer }
//   "Chiavi": { root: { key path: { value name: text } } }

namespace {

const QString kFormat = QStringLiteral("Formato");
const QString kRecord = QStringLiteral("Impostazioni");
const QString kValues = QStringLiteral("Valori");
const QString kTree = QStringLiteral("Chiavi");

// Constant-initialized: ready before any other static object could ask for it.
constinit ConfigFolder storeFolder;

qint64 readInt(const QJsonObject& o, const QString& name, qint64 min, qint64 max) {
    const QJsonValue v = o.value(name);
    qint64 n = 0;
    if (v.isString()) {
        bool ok = false;
        n = v.toString().toLongLong(&ok);
        if (!ok)
            return 0;
    } else if (v.isDouble()) {
        // Only a whole number within 64 bits converts; 2^63 itself is already beyond.
        const double d = v.toDouble();
        constexpr double kTwoTo63 = 9223372036854775808.0;
        if (!(d >= -kTwoTo63 && d < kTwoTo63) || std::trunc(d) != d)
            return 0;
        n = qint64(d);
    } else {
        return 0;
    }
    return (n < min || n > max) ? 0 : n;
}

template <typename T> T readIntOf(const QJsonObject& o, const QString& name) {
    return T(readInt(o, name, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

values::Date readDate(const QJsonObject& o, const QString& name) {
    const QJsonValue v = o.value(name);
    const values::Date d = v.isDouble() ? values::Date(v.toDouble()) : values::kEmptyDate;
    return values::inDateRange(d) ? d : values::kEmptyDate;
}

ImpostazioniRec recordFromJson(const QJsonObject& o) {
    ImpostazioniRec r;
    r.Riservato1 = readIntOf<qint32>(o, QStringLiteral("Riservato1"));
    const QByteArray bytes = QByteArray::fromHex(o.value(QStringLiteral("Riservato2")).toString().toLatin1());
    if (bytes.size() == qsizetype(r.Riservato2.size()))
        std::copy(bytes.begin(), bytes.end(), r.Riservato2.begin());
    r.Riservato3 = readIntOf<qint64>(o, QStringLiteral("Riservato3"));
    r.Versione = o.value(QStringLiteral("Versione")).toString();
    r.Riservato5 = o.value(QStringLiteral("Riservato5")).toString();
    r.DataPromemoriaBackup = readDate(o, QStringLiteral("DataPromemoriaBackup"));
    r.Riservato7 = readIntOf<qint64>(o, QStringLiteral("Riservato7"));
    r.Riservato8 = readIntOf<qint64>(o, QStringLiteral("Riservato8"));
    r.Lingua = o.value(QStringLiteral("Lingua")).toString();
    r.BloccaScrolling = o.value(QStringLiteral("BloccaScrolling")).toBool(false);
    r.NumeroAvvii = readIntOf<qint16>(o, QStringLiteral("NumeroAvvii"));
    r.UltimoAvvio = readDate(o, QStringLiteral("UltimoAvvio"));
    const QJsonObject m = o.value(QStringLiteral("Margini")).toObject();
    r.Margini.Left = readIntOf<qint16>(m, QStringLiteral("Sinistro"));
    r.Margini.Right = readIntOf<qint16>(m, QStringLiteral("Destro"));
    r.Margini.Top = readIntOf<qint16>(m, QStringLiteral("Alto"));
    r.Margini.Bottom = readIntOf<qint16>(m, QStringLiteral("Basso"));
    return r;
}

QJsonObject recordToJson(const ImpostazioniRec& r) {
    QJsonObject o;
    o.insert(QStringLiteral("Riservato1"), r.Riservato1);
    o.insert(QStringLiteral("Riservato2"),
             QString::fromLatin1(
                 QByteArray(reinterpret_cast<const char*>(r.Riservato2.data()), r.Riservato2.size()).toHex()));
    o.insert(QStringLiteral("Riservato3"), QString::number(r.Riservato3));
    o.insert(QStringLiteral("Versione"), r.Versione);
    o.insert(QStringLiteral("Riservato5"), r.Riservato5);
    o.insert(QStringLiteral("DataPromemoriaBackup"), r.DataPromemoriaBackup.days());
    o.insert(QStringLiteral("Riservato7"), QString::number(r.Riservato7));
    o.insert(QStringLiteral("Riservato8"), QString::number(r.Riservato8));
    o.insert(QStringLiteral("Lingua"), r.Lingua);
    o.insert(QStringLiteral("BloccaScrolling"), r.BloccaScrolling);
    o.insert(QStringLiteral("NumeroAvvii"), r.NumeroAvvii);
    o.insert(QStringLiteral("UltimoAvvio"), r.UltimoAvvio.days());
    QJsonObject m;
    m.insert(QStringLiteral("Sinistro"), r.Margini.Left);
    m.insert(QStringLiteral("Destro"), r.Margini.Right);
    m.insert(QStringLiteral("Alto"), r.Margini.Top);
    m.insert(QStringLiteral("Basso"), r.Margini.Bottom);
    o.insert(QStringLiteral("Margini"), m);
    return o;
}

} // namespace

// ---------------------------------------------------------------------------------------------

QString KeyValueStore::ReadValue(const QString& root, const QString& keyPath, const QString& valueName) const {
    const QJsonObject tree = m_store.load().value(kTree).toObject();
    return tree.value(root).toObject().value(keyPath).toObject().value(valueName).toString();
}

bool KeyValueStore::WriteValue(const QString& root, const QString& keyPath, const QString& valueName,
                               const QString& value) {
    QJsonObject doc = m_store.load();
    QJsonObject tree = doc.value(kTree).toObject();
    QJsonObject rootObj = tree.value(root).toObject();
    QJsonObject key = rootObj.value(keyPath).toObject();
    // The layouts are written value by value at every exit; most are unchanged.
    if (key.value(valueName) == QJsonValue(value))
        return true;
    key.insert(valueName, value);
    rootObj.insert(keyPath, key);
    tree.insert(root, rootObj);
    doc.insert(kTree, tree);
    return m_store.save(doc);
}

// ---------------------------------------------------------------------------------------------

SettingsStore::SettingsStore(const QString& folder)
    : m_folder(folder.isEmpty() ? defaultFolder() : folder), m_keyStore(*this) {}

void SettingsStore::setFolder(const QString& folder) {
    storeFolder.choose(folder);
}

QString SettingsStore::defaultFolder() {
    return storeFolder.path();
}

QString SettingsStore::filePath() const {
    return QDir(m_folder).filePath(fileName());
}

QJsonObject SettingsStore::load() {
    if (m_batchDepth > 0)
        return m_batchDoc;
    m_lastError.clear();
    QFile file(filePath());
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = file.errorString();
        return {};
    }
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        m_lastError =
            err.error != QJsonParseError::NoError ? err.errorString() : QStringLiteral("not a settings object");
        return {};
    }
    return doc.object();
}

bool SettingsStore::save(const QJsonObject& content) {
    if (m_batchDepth > 0) {
        // A record saved as it was loaded changes nothing to write.
        if (content != m_batchDoc) {
            m_batchDoc = content;
            m_batchChanged = true;
        }
        return true;
    }
    return writeFile(content);
}

bool SettingsStore::writeFile(const QJsonObject& content) {
    if (!QDir().mkpath(m_folder))
        return false;
    // A damaged file read as empty would be overwritten by this save: keep it aside first.
    if (!m_lastError.isEmpty() && QFile::exists(filePath())) {
        const QString bad = filePath() + QStringLiteral(".bad");
        QFile::remove(bad);
        if (!QFile::copy(filePath(), bad))
            return false;
        m_lastError.clear();
    }
    QJsonObject doc = content;
    doc.insert(kFormat, 1);
    ++m_fileWrites;
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(doc).toJson(QJsonDocument::Indented));
    return file.commit();
}

void SettingsStore::beginBatch() {
    if (m_batchDepth == 0) {
        m_batchDoc = load();
        m_batchChanged = false;
    }
    ++m_batchDepth;
}

bool SettingsStore::endBatch() {
    if (--m_batchDepth > 0)
        return true;
    const QJsonObject doc = std::exchange(m_batchDoc, QJsonObject());
    return !std::exchange(m_batchChanged, false) || writeFile(doc);
}

SettingsStore::Batch::Batch(SettingsStore& store) : m_store(&store) {
    m_store->beginBatch();
}

SettingsStore::Batch::~Batch() {
    finish();
}

bool SettingsStore::Batch::finish() {
    return !m_store || std::exchange(m_store, nullptr)->endBatch();
}

ImpostazioniRec SettingsStore::ReadImpostazioni(bool) {
    return recordFromJson(load().value(kRecord).toObject());
}

bool SettingsStore::WriteImpostazioni(ImpostazioniRec& record, bool) {
    QJsonObject doc = load();
    doc.insert(kRecord, recordToJson(record));
    return save(doc);
}

QString SettingsStore::GetRootKey() const {
    return QStringLiteral("Veltranova");
}

QString SettingsStore::GetStringValue(const QString& key) {
    const QJsonValue v = load().value(kValues).toObject().value(key);
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

bool SettingsStore::setValue(const QString& key, const QJsonValue& value) {
    QJsonObject doc = load();
    QJsonObject vals = doc.value(kValues).toObject();
    if (vals.value(key) == value)
        return true;
    vals.insert(key, value);
    doc.insert(kValues, vals);
    return save(doc);
}

bool SettingsStore::SetStringValue(const QString& key, const QString& value) {
    return setValue(key, value);
}

qint16 SettingsStore::GetIntValue(const QString& key) {
    return readIntOf<qint16>(load().value(kValues).toObject(), key);
}

bool SettingsStore::SetIntValue(const QString& key, qint16 value) {
    return setValue(key, int(value));
}

SettingsStore& sharedSettingsStore() {
    static SettingsStore store;
    return store;
}

ImpostazioniRec& Impostazioni() {
    static ImpostazioniRec record;
    return record;
}
