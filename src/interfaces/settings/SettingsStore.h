#pragma once

// The settings store: one settings record loaded and saved whole, keyed text and integer values,
// and the key/value tree of the list layouts. Everything lives in one UTF-8 JSON text file per
// user ("Veltranova.settings.json" in the user's configuration folder), rewritten atomically on
// every change, or once at the end of a batch (SettingsStore::Batch) for the changes made inside
// it. A missing or damaged file reads as empty; a damaged file is kept aside as "<file>.bad"
// before the first save replaces it, so nothing is lost silently. A number that does not fit its
// field (or a date beyond the years 100 to 9999) reads as an empty field.
//
// The folder is, in this order: the one given to SettingsStore::setFolder(), the environment
// variable VELTRANOVA_CONFIG_DIR, or <generic config location>/Veltranova.

#include "interfaces/values/Values.h"

#include <QJsonObject>
#include <QString>

#include <array>

// Print margins in the settings record.
struct MarginiRec {
    qint16 Left = 0;
    qint16 Right = 0;
    qint16 Top = 0;
    qint16 Bottom = 0;

    bool operator==(const MarginiRec&) const = default;
};

// The settings record. The reserved fields are not used by the program; they are carried from
// the last load to the next save unchanged.
struct ImpostazioniRec {
    qint32 Riservato1 = 0;
    std::array<quint8, 16> Riservato2{};
    qint64 Riservato3 = 0;
    QString Versione;
    QString Riservato5;
    values::Date DataPromemoriaBackup = values::kEmptyDate;
    qint64 Riservato7 = 0;
    qint64 Riservato8 = 0;
    QString Lingua;
    bool BloccaScrolling = false;
    qint16 NumeroAvvii = 0;
    values::Date UltimoAvvio = values::kEmptyDate;
    MarginiRec Margini;

    bool operator==(const ImpostazioniRec&) const = default;
};

class SettingsStore;

// Texts stored under root / key path / value name (the list-view column layouts).
class KeyValueStore {
public:
    // "" when nothing is stored there or the file cannot be read.
    QString ReadValue(const QString& root, const QString& keyPath, const QString& valueName) const;
    // False when the file could not be written (callers ignore it).
    bool WriteValue(const QString& root, const QString& keyPath, const QString& valueName, const QString& value);

private:
    friend class SettingsStore;
    explicit KeyValueStore(SettingsStore& store) : m_store(store) {}
    SettingsStore& m_store;
};

class SettingsStore {
public:
    // A store over the file in `folder` ("" = the folder rules above, looked up now).
    explicit SettingsStore(const QString& folder = QString());
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The folder of the shared store and of stores made without a folder. Set it before first use
    // (tests); "" goes back to the environment variable or the default location.
    static void setFolder(const QString& folder);
    static QString defaultFolder();
    static QString fileName() { return QStringLiteral("Veltranova.settings.json"); }

    QString folder() const { return m_folder; }
    QString filePath() const;

    // The stored record; an empty record when nothing is stored or the file is damaged.
    // The flag is accepted as callers pass it and changes nothing.
    ImpostazioniRec ReadImpostazioni(bool flag = true);
    // Stores the whole record (the keyed values in the file are kept). The flag is accepted as
    // callers pass it and changes nothing. False when the file could not be written.
    bool WriteImpostazioni(ImpostazioniRec& record, bool flag);

    // The root text passed first to every KeyValueStore call.
    QString GetRootKey() const;
    KeyValueStore& GetKeyStore() { return m_keyStore; }

    // "" when none.
    QString GetStringValue(const QString& key);
    bool SetStringValue(const QString& key, const QString& value);
    // 0 when none or when the stored value is not a 16-bit integer.
    qint16 GetIntValue(const QString& key);
    bool SetIntValue(const QString& key, qint16 value);

    // Why the last read found the file damaged ("" when it was fine or missing).
    QString lastError() const { return m_lastError; }

    // Changes made while a batch is open are kept in memory and the file is written once, when
    // the outermost batch ends: also when it ends by an exception, so nothing set is lost.
    // Reads inside a batch see its changes; changes another store makes to the file meanwhile
    // are overwritten by the batch's write.
    class Batch {
    public:
        explicit Batch(SettingsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Ends the batch now; false when the file could not be written (the changes are then lost).
        bool finish();

    private:
        SettingsStore* m_store;
    };

    // How many times this store has written its file (each write replaces the whole file).
    int fileWrites() const { return m_fileWrites; }

private:
    friend class KeyValueStore;
    QJsonObject load();
    bool save(const QJsonObject& doc);
    bool writeFile(const QJsonObject& doc);
    bool setValue(const QString& key, const QJsonValue& value);
    void beginBatch();
    bool endBatch();

    QString m_folder;
    QString m_lastError;
    KeyValueStore m_keyStore;
    int m_fileWrites = 0;
    int m_batchDepth = 0;
    bool m_batchChanged = false;
    QJsonObject m_batchDoc;
};

// The program-wide store, created on first use.
SettingsStore& sharedSettingsStore();
// The program's one settings record (empty until the settings step fills it).
ImpostazioniRec& Impostazioni();
