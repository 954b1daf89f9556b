// The municipality files as the look-up reads them. The input holds up to three files, split at
// lines "=====": comuni.csv, province.csv and cap_comuni_2020.csv.

#include "FuzzSupport.h"
#include "interfaces/refdata/ComuniLookup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::application();
    const QList<QByteArray> parts = fuzz::bytesOf(data, size).split('\n');
    QByteArray files[3];
    int file = 0;
    for (const QByteArray& line : parts) {
        if (line == "=====" && file < 2) {
            ++file;
            continue;
        }
        files[file] += line + '\n';
    }
    const char* names[] = {"comuni.csv", "province.csv", "cap_comuni_2020.csv"};
    for (int i = 0; i < 3; ++i)
        fuzz::writeInput(QString::fromLatin1(names[i]), files[i]);

    ComuniLookup lookup(fuzz::scratch().path());
    const bool loaded = lookup.load();
    fuzz::require(loaded || lookup.count() == 0);
    for (const char* filter : {"a", "sant'", "", "Roma"}) {
        for (const ComuneRec& c : lookup.SearchComuni(QString::fromUtf8(filter), QString())) {
            const ComuneRec again = lookup.ReadComune(c.ID);
            fuzz::require(again.ID == c.ID);
        }
    }
    lookup.ReadComune(58091);
    lookup.errorString();
    return 0;
}
