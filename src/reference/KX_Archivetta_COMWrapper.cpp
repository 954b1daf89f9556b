#include "reference/KX_Archivetta_COMWrapper.h"

#include "interfaces/refdata/Archivetta.h"
#include "interfaces/values/Values.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QStringList>

namespace KX_Archivetta_COMWrapper {

namespace {

// A record string the parser cannot use: the empty record stands for it.
struct UnreadableRecord {};

// The number at the start of an element: leading blanks are skipped and the reading ends at the
// first character that cannot continue the number, a blank included ("1 2" is 1).
double leadingNumber(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    qsizetype end = start;
    while (end < text.size() && !text[end].isSpace())
        ++end;
    return values::readNumber(text.mid(start, end - start));
}

// The elements of one record string, split at the separator the component gives now.
class Elements {
public:
    explicit Elements(const QString& record) {
        const QString separator = sharedArchivetta().GetSeparatore();
        // No separator leaves the string one element, as splitting at nothing would not.
        m_parts =
            separator.isEmpty() ? QStringList{record} : record.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    }

    const QString& text(int i) const {
        if (i >= m_parts.size())
            throw UnreadableRecord{};
        return m_parts[i];
    }

    // The number at the start of the element, halves to even; 0 when it starts with none.
    qint32 key(int i) const { return fits(values::toInt32(leadingNumber(text(i)))); }

    // The whole element as a number; anything else in it makes the record unreadable.
    qint32 wholeKey(int i) const { return fits(values::toInt32(text(i))); }

private:
    static qint32 fits(std::optional<qint32> v) {
        if (!v)
            throw UnreadableRecord{};
        return *v;
    }

    QStringList m_parts;
};

template <typename Rec, typename Fill> Rec parse(const QString& record, Fill fill) {
    try {
        const Elements e(record);
        return fill(e);
    } catch (const UnreadableRecord&) {
    } catch (const std::exception&) {
        // The component failed to give its separator: that record is lost, the search goes on.
    }
    return Rec{};
}

const QString& textOf(const ArchivettaItem& item) {
    if (item.isCollection())
        throw ArchivettaError(QStringLiteral("Tipo non corrispondente: un elenco dove era atteso un record"));
    return item.text;
}

const ArchivettaCollection& collectionOf(const ArchivettaItem& item) {
    if (!item.isCollection())
        throw ArchivettaError(QStringLiteral("Tipo non corrispondente: un record dove era atteso un elenco"));
    return *item.items;
}

// Appends the records of the collection's strings one by one, so a failure keeps those before it.
template <typename Rec>
void appendParsed(QList<Rec>& out, const ArchivettaCollection& items, Rec (*parser)(const QString&)) {
    const qint32 n = items.Count();
    for (qint32 i = 0; i < n; ++i)
        out.append(parser(textOf(items.Item(i))));
}

void showFailure(const QString& description) {
    dialogs::msgBox(QApplication::activeWindow(), description, QStringLiteral("KX_Archivetta_COMWrapper"),
                    dialogs::Buttons::Ok, dialogs::Icon::Critical);
}

// Runs a search against the component; a failure stops it and is shown, what was read stays.
template <typename Body> void guarded(Body&& body) {
    try {
        body(sharedArchivetta());
    } catch (const ArchivettaError& e) {
        showFailure(e.description());
    } catch (const std::exception& e) {
        showFailure(QString::fromUtf8(e.what()));
    }
}

template <typename Rec, typename Query> QList<Rec> search(Query&& query, Rec (*parser)(const QString&)) {
    QList<Rec> records;
    guarded([&](Archivetta& component) {
        const std::unique_ptr<ArchivettaCollection> result = query(component);
        if (result)
            appendParsed(records, *result, parser);
    });
    return records;
}

QString t(const QString& filter) {
    return filter.trimmed();
}

} // namespace

QList<ComuneRec> SearchCodiciPostali(const QString& Citta, const QString& Provincia, const QString& ProvinciaEstesa,
                                     const QString& Regione, const QString& CAP, const QString& Localita,
                                     const QString& Toponimo, qint32 maxRows, qint32 firstRow, qint32 reserved,
                                     qint32 mode) {
    QList<ComuneRec> records;
    guarded([&](Archivetta& component) {
        const std::unique_ptr<ArchivettaCollection> result =
            component.QueryCodiciPostali(t(Citta), t(Provincia), t(ProvinciaEstesa), t(Regione), t(CAP), t(Localita),
                                         t(Toponimo), maxRows, firstRow, reserved, mode);
        if (!result)
            return;
        // Three items per postal code: its record string, its localities, its street names. A
        // group cut short at the end is not a record.
        ComuneRec current;
        int position = 1;
        const qint32 n = result->Count();
        for (qint32 i = 0; i < n; ++i) {
            const ArchivettaItem& item = result->Item(i);
            if (position == 1) {
                current = ParseComune(textOf(item));
            } else if (position == 2) {
                current.Localita.clear();
                appendParsed(current.Localita, collectionOf(item), &ParseLocalita);
            } else {
                current.Toponimi.clear();
                appendParsed(current.Toponimi, collectionOf(item), &ParseToponimo);
            }
            if (++position > 3) {
                records.append(current);
                position = 1;
            }
        }
    });
    return records;
}

QList<BancaRec> SearchBanche(const QString& ABI, const QString& CAB, const QString& CAP, const QString& Localita,
                             const QString& unused1, const QString& unused2, const QString& Banca,
                             const QString& Provincia, qint32 maxRows, qint32 firstRow, qint32 reserved, qint32 mode) {
    return search(
        [&](Archivetta& c) {
            return c.QueryBanche(t(ABI), t(CAB), t(CAP), t(Localita), t(unused1), t(unused2), t(Banca), t(Provincia),
                                 maxRows, firstRow, reserved, mode);
        },
        &ParseBanca);
}

QList<CodiceCatastaleRec> SearchCodiciCatastali(const QString& Citta, const QString& Provincia,
                                                const QString& ProvinciaEstesa, const QString& Territoriale,
                                                const QString& Urbano, const QString& Localita, qint32 maxRows,
                                                qint32 firstRow, qint32 reserved, qint32 mode) {
    return search(
        [&](Archivetta& c) {
            return c.QueryCodiciCatastali(t(Citta), t(Provincia), t(ProvinciaEstesa), t(Territoriale), t(Urbano),
                                          t(Localita), maxRows, firstRow, reserved, mode);
        },
        &ParseCodiceCatastale);
}

QList<PrefissoItalianoRec> SearchPrefissiItaliani(const QString& Distretto, const QString& Provincia,
                                                  const QString& Prefisso, const QString& Regione, qint32 maxRows,
                                                  qint32 firstRow, qint32 reserved, qint32 mode) {
    return search(
        [&](Archivetta& c) {
            return c.QueryPrefissiItaliani(t(Distretto), t(Provincia), t(Prefisso), t(Regione), maxRows, firstRow,
                                           reserved, mode);
        },
        &ParsePrefissoItaliano);
}

QList<PrefissoInternazionaleRec> SearchPrefissiInternazionali(const QString& Paese, const QString& Prefisso,
                                                              qint32 maxRows, qint32 firstRow, qint32 reserved,
                                                              qint32 mode) {
    return search(
        [&](Archivetta& c) {
            return c.QueryPrefissiInternazionali(t(Paese), t(Prefisso), maxRows, firstRow, reserved, mode);
        },
        &ParsePrefissoInternazionale);
}

QString GetDataAggiornamento() {
    return sharedArchivetta().ReadDataAggiornamento();
}

void OpenCodiceFiscale() {
    sharedArchivetta().ShowCodiceFiscale();
}

ComuneRec NewComune() {
    return ComuneRec{};
}

ComuneRec ParseComune(const QString& record) {
    return parse<ComuneRec>(record, [](const Elements& e) {
        ComuneRec r;
        r.ID = e.key(0);
        r.Comune = e.text(1);
        r.CAP = e.text(2);
        r.Provincia.ID = e.key(3);
        r.Provincia.ProvinciaEstesa = e.text(4);
        r.Provincia.Sigla = e.text(5);
        r.Provincia.Regione.ID = e.key(6);
        r.Provincia.Regione.Regione = e.text(7);
        return r;
    });
}

LocalitaRec ParseLocalita(const QString& record) {
    return parse<LocalitaRec>(record, [](const Elements& e) { return LocalitaRec{e.key(0), e.text(1), e.text(2)}; });
}

ToponimoRec ParseToponimo(const QString& record) {
    return parse<ToponimoRec>(record, [](const Elements& e) { return ToponimoRec{e.key(0), e.text(1), e.text(2)}; });
}

PrefissoItalianoRec ParsePrefissoItaliano(const QString& record) {
    // The region comes before the prefix in the string and after it in the record.
    return parse<PrefissoItalianoRec>(record, [](const Elements& e) {
        return PrefissoItalianoRec{e.key(0), e.text(1), e.text(2), e.text(4), e.text(3)};
    });
}

PrefissoInternazionaleRec ParsePrefissoInternazionale(const QString& record) {
    return parse<PrefissoInternazionaleRec>(record, [](const Elements& e) {
        return PrefissoInternazionaleRec{e.key(0), e.text(1), e.text(2)};
    });
}

BancaRec ParseBanca(const QString& record) {
    return parse<BancaRec>(record, [](const Elements& e) {
        return BancaRec{e.wholeKey(0), e.text(2), e.text(3), e.text(1), e.text(4),  e.text(5),
                        e.text(6),     e.text(7), e.text(8), e.text(9), e.text(10), e.text(11)};
    });
}

CodiceCatastaleRec ParseCodiceCatastale(const QString& record) {
    // The strings carry no locality: it stays empty.
    return parse<CodiceCatastaleRec>(record, [](const Elements& e) {
        return CodiceCatastaleRec{e.key(0), e.text(1), e.text(4), e.text(5), e.text(2), e.text(3), QString()};
    });
}

std::shared_ptr<ArchivettaCollection> EnsureItems(std::shared_ptr<ArchivettaCollection> items) {
    try {
        if (items && items->Count() > 0)
            return items;
    } catch (const std::exception&) {
        // A collection that cannot be counted counts as none.
    }
    return std::make_shared<ArchivettaCollection>();
}

} // namespace KX_Archivetta_COMWrapper
