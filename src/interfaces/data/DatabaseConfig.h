#pragma once

// Where the vehicle database lives: its kind (0, the embedded SQLite file, is the only one) and
// its file. Kept in a small text file of its own in the user's configuration folder, so that a
// chosen location is used at the next start.

#include <QString>

class SDKDatabase;

class DatabaseConfig {
public:
    static constexpr qint32 kTipoEmbedded = 0;

    DatabaseConfig();

    // 0 only; any other kind raises DataError (NonGestito) and changes nothing.
    void SetTipoDatabase(qint32 tipo);
    qint32 GetTipoDatabase() const;

    // The database file as configured; empty means the default file.
    void SetPercorsoDatabase(const QString& percorso);
    QString GetPercorsoDatabase() const;

    // The database object takes its file from this configuration (unless it was given one with
    // SDKDatabase::SetFileDatabase).
    void AttachSDKDatabase(SDKDatabase& database);

    // The configured file, or the default one when none is configured.
    QString percorsoEffettivo() const;

    // "Veltranova.db" in the user's data folder (<generic data>/Veltranova).
    static QString defaultDatabasePath();
    static QString defaultDatabaseFolder();
    // The text file holding the configuration, in the user's configuration folder of the program
    // (ConfigFolder::user()) unless a folder was set (tests point it at a temporary one).
    static QString configFile();
    static void setConfigFolder(const QString& folder);

    // Reads the configuration file again (the shared instance reads it on first use).
    void reload();

private:
    void save() const;

    qint32 m_tipo = kTipoEmbedded;
    QString m_percorso;
};

// The shared configuration, created on first use.
DatabaseConfig& sharedDatabaseConfig();
