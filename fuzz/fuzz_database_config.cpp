// The database configuration file: read, saved again, and read back the same.

#include "FuzzSupport.h"
#include "interfaces/data/DataError.h"
#include "interfaces/data/DatabaseConfig.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::application();
    DatabaseConfig::setConfigFolder(fuzz::scratch().path());
    fuzz::writeInput(QFileInfo(DatabaseConfig::configFile()).fileName(), fuzz::bytesOf(data, size));
    DatabaseConfig config;
    const qint32 tipo = config.GetTipoDatabase();
    const QString percorso = config.GetPercorsoDatabase();
    config.percorsoEffettivo();
    skipOnDataError([&] {
        config.SetPercorsoDatabase(percorso);
        config.reload();
        fuzz::require(config.GetTipoDatabase() == tipo);
        fuzz::require(config.GetPercorsoDatabase() == percorso);
    });
    return 0;
}
