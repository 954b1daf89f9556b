#include "interfaces/data/DatabaseConfig.h"

#include "interfaces/data/DataError.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/services/ConfigFolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString kSource = QStringLiteral("DatabaseConfig");
const QString kKeyTipo = QStringLiteral("TipoDatabase");
const QString kKeyPercorso = QStringLiteral("PercorsoDatabase");

// Constant-initialized: ready before any other static object could ask for it.
constinit ConfigFolder configFolder;

} // namespace

DatabaseConfig::DatabaseConfig() {
    reload();
}

void DatabaseConfig::reload() {
    m_tipo = kTipoEmbedded;
    m_percorso.clear();
    QFile file(configFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // One "key=value" a line; unknown keys are ignored so a later version can add its own.
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (key == kKeyTipo)
            m_tipo = value.toInt();
        else if (key == kKeyPercorso)
            m_percorso = value;
    }
}

void DatabaseConfig::save() const {
    QDir().mkpath(QFileInfo(configFile()).absolutePath());
    QSaveFile file(configFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw DataError(DataError::SolaLettura, kSource,
                        QStringLiteral("Impossibile scrivere la configurazione del database in %1").arg(configFile()));
    const QString text = kKeyTipo + QLatin1Char('=') + QString::number(m_tipo) + QLatin1Char('\n') + kKeyPercorso +
                         QLatin1Char('=') + m_percorso + QLatin1Char('\n');
    file.write(text.toUtf8());
    if (!file.commit())
        throw DataError(DataError::SolaLettura, kSource,
                        QStringLiteral("Impossibile scrivere la configurazione del database in %1").arg(configFile()));
}

void DatabaseConfig::SetTipoDatabase(qint32 tipo) {
    if (tipo != kTipoEmbedded)
        throw DataError(DataError::NonGestito, kSource, QStringLiteral("Tipo di database %1 non gestito").arg(tipo));
    const qint32 before = m_tipo;
    m_tipo = tipo;
    try {
        save();
    } catch (const DataError&) {
        m_tipo = before; // what is not stored is not in force either
        throw;
    }
}

qint32 DatabaseConfig::GetTipoDatabase() const {
    return m_tipo;
}

void DatabaseConfig::SetPercorsoDatabase(const QString& percorso) {
    // A line break would split the configuration file's line.
    if (percorso.contains(QLatin1Char('\n')) || percorso.contains(QLatin1Char('\r')))
        throw DataError(DataError::NonGestito, kSource, QStringLiteral("Percorso del database non valido"));
    const QString before = m_percorso;
    m_percorso = percorso;
    try {
        save();
    } catch (const DataError&) {
        m_percorso = before; // what is not stored is not in force either
        throw;
    }
}

QString DatabaseConfig::GetPercorsoDatabase() const {
    return m_percorso;
}

void DatabaseConfig::AttachSDKDatabase(SDKDatabase& database) {
    database.attachConfig(this);
}

QString DatabaseConfig::percorsoEffettivo() const {
    return m_percorso.isEmpty() ? defaultDatabasePath() : m_percorso;
}

QString DatabaseConfig::defaultDatabaseFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Veltranova");
}

QString DatabaseConfig::defaultDatabasePath() {
    return defaultDatabaseFolder() + QStringLiteral("/Veltranova.db");
}

QString DatabaseConfig::configFile() {
    return configFolder.path() + QStringLiteral("/DatabaseConfig.txt");
}

void DatabaseConfig::setConfigFolder(const QString& folder) {
    configFolder.choose(folder);
    sharedDatabaseConfig().reload();
}

DatabaseConfig& sharedDatabaseConfig() {
    static DatabaseConfig config;
    return config;
}
