#pragma once

// The only code that talks to the reference-data component. The searches pass the filters on
// trimmed, turn the record strings of the answer into records and show a failure of the component
// in a critical message box ("KX_Archivetta_COMWrapper"), then answer the records read so far.
// The four numbers that close every search are passed through unchanged.

#include "interfaces/refdata/ReferenceRecords.h"

#include <QList>
#include <QString>

#include <memory>

class ArchivettaCollection;

namespace KX_Archivetta_COMWrapper {

QList<ComuneRec> SearchCodiciPostali(const QString& Citta, const QString& Provincia, const QString& ProvinciaEstesa,
                                     const QString& Regione, const QString& CAP, const QString& Localita,
                                     const QString& Toponimo, qint32 maxRows, qint32 firstRow, qint32 reserved,
                                     qint32 mode);
QList<BancaRec> SearchBanche(const QString& ABI, const QString& CAB, const QString& CAP, const QString& Localita,
                             const QString& unused1, const QString& unused2, const QString& Banca,
                             const QString& Provincia, qint32 maxRows, qint32 firstRow, qint32 reserved, qint32 mode);
QList<CodiceCatastaleRec> SearchCodiciCatastali(const QString& Citta, const QString& Provincia,
                                                const QString& ProvinciaEstesa, const QString& Territoriale,
                                                const QString& Urbano, const QString& Localita, qint32 maxRows,
                                                qint32 firstRow, qint32 reserved, qint32 mode);
QList<PrefissoItalianoRec> SearchPrefissiItaliani(const QString& Distretto, const QString& Provincia,
                                                  const QString& Prefisso, const QString& Regione, qint32 maxRows,
                                                  qint32 firstRow, qint32 reserved, qint32 mode);
QList<PrefissoInternazionaleRec> SearchPrefissiInternazionali(const QString& Paese, const QString& Prefisso,
                                                              qint32 maxRows, qint32 firstRow, qint32 reserved,
                                                              qint32 mode);

// These two let a failure of the component (ArchivettaError) reach the caller.
QString GetDataAggiornamento();
void OpenCodiceFiscale();

// Key 0, empty texts, no localities and no street names.
ComuneRec NewComune();

// One record string each; the empty record when the string has too few elements or its key cannot
// be read. The separator is asked of the component for every string.
ComuneRec ParseComune(const QString& record);
LocalitaRec ParseLocalita(const QString& record);
ToponimoRec ParseToponimo(const QString& record);
PrefissoItalianoRec ParsePrefissoItaliano(const QString& record);
PrefissoInternazionaleRec ParsePrefissoInternazionale(const QString& record);
BancaRec ParseBanca(const QString& record);
CodiceCatastaleRec ParseCodiceCatastale(const QString& record);

// The collection itself when it holds an item; a new empty one when it holds none, is missing or
// cannot be counted.
std::shared_ptr<ArchivettaCollection> EnsureItems(std::shared_ptr<ArchivettaCollection> items);

} // namespace KX_Archivetta_COMWrapper
