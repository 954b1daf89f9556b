#pragma once

// The reference-data component: the Italian reference tables (postal codes with their localities
// and street names, bank branches, cadastral codes, Italian and international telephone
// prefixes), the date of its data and the tax-code tool. Its searches answer with collections of
// record strings whose fields are joined by GetSeparatore(); only the postal-code search nests
// collections in its answer (three items per postal code: the municipality's record string, a
// collection of locality record strings, a collection of street-name record strings).
//
// Record string layouts (element numbers from 0):
//   postal code       ID, Comune, CAP, province ID, province full name, province abbreviation,
//                     region ID, region name
//   locality          ID, Localita, CAP
//   street name       ID, Denominazione, CAP
//   bank branch       ID, Istituto, ABI, CAB, Filiale, Indirizzo, Localita, Provincia, CAP,
//                     ABI sostituto, Data agg., Stato
//   cadastral code    ID, Comune, province abbreviation, province full name, Territoriale, Urbano
//   Italian prefix    ID, Distretto, Provincia, Regione, Prefisso
//   foreign prefix    ID, Paese, Prefisso
//
// Every search ends with four numbers: the most records to answer (maxRows), the first record to
// answer (firstRow, -1 = from the first), a number the program passes through (reserved) and the
// search mode: 20 = a record must match every filter that is not empty (AND), 10 = it must match at
// least one of them (OR). A search whose filters are all empty answers every record.
//
// The data: the CSV files of the folder "refdata" (csv::read: UTF-8, a header line naming the
// columns), read into memory once, on the first search, and kept:
//   comuni.csv, province.csv, cap_comuni_2020.csv (see ComuniLookup): the postal codes (every
//       pair of a CAP and a municipality; a municipality the CAP list lacks has its own CAP) and
//       the cadastral codes. Postal-code ID = the row's own number (from 1, in answer order: each
//       CAP of a municipality is a row with a key of its own); cadastral ID = the ISTAT code as a
//       number; province ID = the ISTAT province code; region ID = as ComuniLookup gives it.
//       Cadastral "Territoriale" = the cadastral (Belfiore) code of the municipality ("F205"),
//       "Urbano" = its ISTAT code, six digits ("015146").
//   prefissi_it.csv (prefisso, distretto): ID = the prefix as a number; province (full name)
//       and region are those of the municipality the district is named after ("" when none).
//   prefissi_int.csv (prefisso, iso2, nome_en, nome_it[, altri_nomi]): ID = the row of the file
//       (from 1), Paese = nome_it (else nome_en, else a small table of the few territories neither
//       names), Prefisso as the file writes it ("+39"); altri_nomi, optional, other names the
//       country is found by, separated by ";" ("Turchia" for Türkiye).
//   localita.csv (id, localita, cap[, istat]) and toponimi.csv (id, denominazione, cap[, istat]),
//       optional: the localities and street names of a postal code; with an ISTAT code only for
//       that municipality of the CAP, without one for every municipality of the CAP.
//   banche.csv (id, istituto, abi, cab, filiale, indirizzo, localita, provincia, cap,
//       abi_sostituto, data_agg, stato; istituto, abi and cab required), optional: the bank
//       branches, fields as in the record string.
//   An id that is not a number becomes the row of the file (from 1). A "|" inside a field becomes
//   "/", so that no record string shifts.
// A missing or damaged file leaves its tables empty (errorString() tells why). A table left with no
// row by such a problem says why on its first search, as an ArchivettaError; later searches of it
// answer empty. Reading throws nothing else.
//
// Filters are compared as ComuniLookup::searchKey sees them (letters and digits only, without
// case and accents: "Forli" finds Forlì, "santangelo" and "Sant' Angelo" find Sant'Angelo); a
// filter with no letter or digit is no filter. How each filter meets its field:
//   names (Citta, ProvinciaEstesa, Regione, Localita, Toponimo, Banca, Distretto, the Italian
//       prefixes' Provincia, Paese): the field, from the start of one of its words on, begins
//       with the filter ("angelo", "sant'angelo", "santangelo lod" find Sant'Angelo Lodigiano;
//       "roma" finds Roma and Sant'Angelo Romano, not Cerro Maggiore);
//   codes (CAP, ABI, CAB, Territoriale, Urbano, Prefisso): the field starts with the filter
//       ("+39" and "39" both find "+39");
//   province abbreviations (the Provincia of postal codes, cadastral codes and banks): equal.
// The postal codes' Localita and Toponimo filters, and the cadastral codes' Localita filter, look
// for a locality or street name of the postal code (of any postal code of the municipality); the
// answer carries every locality and street name of the postal code found.
// Order: postal and cadastral codes by municipality (Italian collation), then province and CAP;
// Italian prefixes by district, international prefixes by country, banks by bank, locality and
// branch. firstRow counts the matching records from 0 (-1 = from the first), maxRows counts them
// (postal codes: groups of three items); maxRows 0 or less = no limit. A mode other than 10 is AND.
//
// A failure of the component is an ArchivettaError. A search may also answer no object at all
// (nullptr), which callers take as an empty answer.

#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class ArchivettaCollection;
class ComuniLookup;
class LuoghiNascita;

// One item of an answer: a record string, or a nested collection.
struct ArchivettaItem {
    QString text;
    std::shared_ptr<ArchivettaCollection> items; // set only for a nested collection

    bool isCollection() const { return static_cast<bool>(items); }
};

// An answer of the component: its items in order.
class ArchivettaCollection {
public:
    virtual ~ArchivettaCollection() = default;
    virtual qint32 Count() const { return static_cast<qint32>(m_items.size()); }
    // Item i (from 0) of Count(); throws ArchivettaError outside that range.
    virtual const ArchivettaItem& Item(qint32 i) const;

    void append(const QString& recordString) { m_items.append(ArchivettaItem{recordString, nullptr}); }
    void append(std::shared_ptr<ArchivettaCollection> nested) { m_items.append(ArchivettaItem{{}, std::move(nested)}); }
    void reserve(qsizetype n) { m_items.reserve(n); }

private:
    QList<ArchivettaItem> m_items;
};

class ArchivettaError : public std::exception {
public:
    explicit ArchivettaError(QString description)
        : m_description(std::move(description)), m_what(m_description.toUtf8()) {}
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_description;
    QByteArray m_what;
};

class Archivetta {
public:
    enum SearchMode : qint32 { ModeOr = 10, ModeAnd = 20 };

    // Reads the tables from `folder`; "" = the "refdata" folder of the program.
    explicit Archivetta(const QString& folder = QString());
    virtual ~Archivetta();
    Archivetta(const Archivetta&) = delete;
    Archivetta& operator=(const Archivetta&) = delete;

    // Opens the tax-code tool (through the opener the program registered; nothing without one).
    virtual void ShowCodiceFiscale();
    // The date of the data with its attribution, as a text for the user: the file aggiornamento.txt
    // of the folder ("Data aggiornamento non disponibile..." when it cannot be read).
    virtual QString ReadDataAggiornamento();
    virtual QString GetSeparatore();

    virtual std::unique_ptr<ArchivettaCollection>
    QueryCodiciPostali(const QString& Citta, const QString& Provincia, const QString& ProvinciaEstesa,
                       const QString& Regione, const QString& CAP, const QString& Localita, const QString& Toponimo,
                       qint32 maxRows, qint32 firstRow, qint32 reserved, qint32 mode);
    virtual std::unique_ptr<ArchivettaCollection>
    QueryBanche(const QString& ABI, const QString& CAB, const QString& CAP, const QString& Localita,
                const QString& unused1, const QString& unused2, const QString& Banca, const QString& Provincia,
                qint32 maxRows, qint32 firstRow, qint32 reserved, qint32 mode);
    virtual std::unique_ptr<ArchivettaCollection>
    QueryCodiciCatastali(const QString& Citta, const QString& Provincia, const QString& ProvinciaEstesa,
                         const QString& Territoriale, const QString& Urbano, const QString& Localita, qint32 maxRows,
                         qint32 firstRow, qint32 reserved, qint32 mode);
    virtual std::unique_ptr<ArchivettaCollection>
    QueryPrefissiItaliani(const QString& Distretto, const QString& Provincia, const QString& Prefisso,
                          const QString& Regione, qint32 maxRows, qint32 firstRow, qint32 reserved, qint32 mode);
    virtual std::unique_ptr<ArchivettaCollection> QueryPrefissiInternazionali(const QString& Paese,
                                                                              const QString& Prefisso, qint32 maxRows,
                                                                              qint32 firstRow, qint32 reserved,
                                                                              qint32 mode);

    // The window of the tax-code tool lives with the program's windows; the program registers
    // how to open it.
    static void setCodiceFiscaleOpener(std::function<void()> opener);

    QString folder() const { return m_folder; }
    // Every problem met reading the tables, one a line; "" when all was well (reads them first).
    QString errorString();
    // The birth places of the tax-code tool, read from the same folder on first use.
    LuoghiNascita& luoghiNascita();

private:
    struct Store;
    Store& store();
    // The municipalities of the folder, read once for the tables and the birth places alike.
    ComuniLookup& comuni();

    QString m_folder;
    std::unique_ptr<ComuniLookup> m_comuni;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<LuoghiNascita> m_luoghi;
};

// The program-wide component, created on first use.
Archivetta& sharedArchivetta();
// Replaces the program-wide component (tests; nullptr = a fresh one over the program's data).
void useSharedArchivetta(std::unique_ptr<Archivetta> component);
