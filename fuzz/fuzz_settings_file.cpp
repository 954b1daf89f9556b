// The settings file as the store reads it; what was read must come back the same after a save.

#include "FuzzSupport.h"
#include "interfaces/settings/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::application();
    fuzz::writeInput(SettingsStore::fileName(), fuzz::bytesOf(data, size));
    SettingsStore store(fuzz::scratch().path());
    ImpostazioniRec rec = store.ReadImpostazioni(true);
    values::toQDateTime(rec.UltimoAvvio);
    values::dateToText(rec.DataPromemoriaBackup);
    for (const char* key : {"GestioneVeicoli", "AB123CD", "n"}) {
        store.GetIntValue(QString::fromLatin1(key));
        store.GetStringValue(QString::fromLatin1(key));
    }
    store.GetKeyStore().ReadValue(store.GetRootKey(), QStringLiteral("SmartTab_Main.ListView_Costi"),
                                  QStringLiteral("ColumnsCount"));
    {
        SettingsStore::Batch batch(store);
        store.WriteImpostazioni(rec, true);
        store.SetIntValue(QStringLiteral("GestioneVeicoli"), 1);
    }
    fuzz::require(store.ReadImpostazioni(true) == rec);
    fuzz::require(store.GetIntValue(QStringLiteral("GestioneVeicoli")) == 1);
    return 0;
}
