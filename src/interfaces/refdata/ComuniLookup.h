#pragma once

// The municipality look-up over the data shipped with the program (folder "refdata" beside the
// executable):
//   comuni.csv          istat, nome, sigla, regione, belfiore, cap   (required)
//   province.csv        sigla, nome, regione                          (full province names)
//   cap_comuni_2020.csv cap, istat, comune, sigla, belfiore           (CAP of municipalities the
//                                                                      first file gives none)
// Columns are found by their header name; files are UTF-8 and may be quoted CSV.
//
// The records (ComuneRec):
//   ID          the ISTAT code of the municipality as a number (Roma 058091 -> 58091)
//   Comune      its name as the data write it ("Sant'Angelo Lodigiano", "Aldino/Aldein")
//   Provincia   ID = ISTAT province code, ProvinciaEstesa, Sigla; Regione: ID = the order in
//               which the data first name the region (1, 2, ...), Regione = its name
//   CAP         the first postal code the data list for it ("" when none is known)
//   CodiceCatastale  the Belfiore code
//
// SearchComuni(filter, token): municipalities whose name, or one of the names of a bilingual
// municipality ("Aldino/Aldein"), begins with the filter. Names and filter are compared on their
// letters and digits only, without case and accents: "aglie" finds Agliè, "santangelo" and
// "sant'a" (any apostrophe) find Sant'Angelo. A filter with no letter or digit is no filter.
// Results come in alphabetical order (Italian collation), then by province abbreviation.
// The access token is accepted as it comes: the data are public and the token unlocks nothing.
//
// ReadComune(id): the municipality with that ISTAT code; the empty record when there is none.
//
// The files are read once, on first use, and kept. A missing or damaged comuni.csv (absent,
// unreadable, not UTF-8, without the required columns) gives empty results; errorString() tells
// what was wrong. Rows that cannot be read are left out and counted there too. Nothing throws.
//
// sharedComuniLookup() is the program-wide object; useSharedComuniFolder() points it elsewhere
// (tests, tools). The class is virtual so that a window can be tested with a look-up of its own.

#include "interfaces/refdata/ReferenceRecords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ComuniLookup {
public:
    // Reads from `folder` (ending with or without "/"); "" = the "refdata" folder of the program.
    explicit ComuniLookup(const QString& folder = QString());
    virtual ~ComuniLookup();
    ComuniLookup(const ComuniLookup&) = delete;
    ComuniLookup& operator=(const ComuniLookup&) = delete;

    virtual QList<ComuneRec> SearchComuni(const QString& filter, const QString& accessToken);
    virtual ComuneRec ReadComune(qint32 id);

    // Loads now when not loaded yet; true when the municipalities could be read.
    bool load();
    bool isLoaded();
    // Every problem met while loading, one a line; "" when all was well.
    QString errorString();
    // How many municipalities were read.
    qint32 count();
    QString folder() const { return m_folder; }

    // Every postal code of each municipality, by ISTAT code: the CAPs the CAP list gives it (each row
    // of the list goes to one municipality, found by ISTAT code, else cadastral code, else name in
    // its province), or the CAPs its own row lists when the list names it nowhere (a municipality
    // newer than the list; "" when none is known); sorted. The CAP list is read for this each time;
    // its problems are added to `errors`.
    QHash<qint32, QStringList> allCaps(QStringList* errors = nullptr);

    // The folder the program ships its data in.
    static QString defaultFolder();
    // The letters and digits of a text, lower case and without accents, with which names and
    // filters are compared.
    static QString searchKey(const QString& text);

private:
    struct Entry {
        ComuneRec rec;
        QStringList keys; // searchKey of each of its names
        QStringList caps; // every CAP its own row lists
    };
    void ensureLoaded();
    bool readComuni(QHash<QString, ProvinciaRec>& provinces);
    void readProvinces(QHash<QString, ProvinciaRec>& provinces);
    void fillMissingCaps();
    // Calls `found(entry, cap, strength)` for each row of the CAP list that names one of
    // `candidates`: by ISTAT code (strength 3), else cadastral code (2), else name in its province (1).
    void matchCapList(const QList<Entry*>& candidates, QStringList& errors,
                      const std::function<void(Entry*, const QString&, int)>& found);

    QString m_folder;
    bool m_tried = false;
    bool m_loaded = false;
    QStringList m_errors;
    QList<Entry> m_entries; // in listing order
    QHash<qint32, qsizetype> m_byId;
};

// The program-wide look-up, created on first use.
ComuniLookup& sharedComuniLookup();
// Replaces the program-wide look-up by one that reads `folder` ("" = the program's own data).
void useSharedComuniFolder(const QString& folder);
