#include "export/Biff8.h"

#include <QHash>

#include <algorithm>
#include <cstring>

namespace biff8 {

namespace {

// Little-endian appends.
void u8(QByteArray& b, quint32 v) {
    b.append(char(v & 0xFF));
}
void u16(QByteArray& b, quint32 v) {
    u8(b, v);
    u8(b, v >> 8);
}
void u32(QByteArray& b, quint32 v) {
    u16(b, v & 0xFFFF);
    u16(b, v >> 16);
}
void f64(QByteArray& b, double v) {
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(b, quint32(bits & 0xFFFFFFFFu));
    u32(b, quint32(bits >> 32));
}
void put32(QByteArray& b, qsizetype at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
void utf16(QByteArray& b, const QString& s) {
    for (const QChar ch : s)
        u16(b, ch.unicode());
}
// Strings are always written as UTF-16 (flag 1), the simplest form every reader takes.
void shortString(QByteArray& b, const QString& s) {
    u8(b, quint32(s.size()));
    u8(b, 1);
    utf16(b, s);
}
void longString(QByteArray& b, const QString& s) {
    u16(b, quint32(s.size()));
    u8(b, 1);
    utf16(b, s);
}

enum Record : quint16 {
    BOF = 0x0809,
    EOF_ = 0x000A,
    CODEPAGE = 0x0042,
    DATEMODE = 0x0022,
    WINDOW1 = 0x003D,
    FONT = 0x0031,
    FORMAT = 0x041E,
    XF = 0x00E0,
    STYLE = 0x0293,
    BOUNDSHEET = 0x0085,
    SST = 0x00FC,
    CONTINUE = 0x003C,
    COLINFO = 0x007D,
    DIMENSIONS = 0x0200,
    LABELSST = 0x00FD,
    NUMBER = 0x0203,
    WINDOW2 = 0x023E,
};

// The longest record body; longer data goes on in CONTINUE records.
constexpr qsizetype kMaxBody = 8224;

void record(QByteArray& out, quint16 type, const QByteArray& body) {
    u16(out, type);
    u16(out, quint32(body.size()));
    out += body;
}

QByteArray bof(quint16 kind) {
    QByteArray b;
    u16(b, 0x0600); // BIFF8
    u16(b, kind);
    u16(b, 0x0DBB);
    u16(b, 0x07CC);
    u32(b, 0x000100C1);
    u32(b, 0x00000406);
    return b;
}

constexpr int kFontCount = 4;
constexpr int kFormatCount = 5;
constexpr int kStyleXfs = 15;
constexpr quint16 kDateFormatIndex = 164;
constexpr quint16 kShortDateFormatIndex = 165;

quint16 formatIndex(NumberFormat f) {
    switch (f) {
    case NumberFormat::Integer:
        return 3;
    case NumberFormat::Decimal:
        return 4;
    case NumberFormat::Date:
        return kDateFormatIndex;
    case NumberFormat::ShortDate:
        return kShortDateFormatIndex;
    case NumberFormat::General:
        break;
    }
    return 0;
}

quint16 xfIndex(Font font, NumberFormat format) {
    return quint16(kStyleXfs + int(font) * kFormatCount + int(format));
}

// `used` flags the attributes the record states (for a style: those a cell does not take from it).
QByteArray xf(quint16 font, quint16 format, bool style, quint8 used) {
    QByteArray b;
    u16(b, font);
    u16(b, format);
    // Locked; a style record has no parent (0xFFF), a cell's parent is the Normal style.
    u16(b, style ? 0xFFF5 : 0x0001);
    u8(b, 0x20); // general horizontal alignment, bottom
    u8(b, 0);
    u8(b, 0);
    u8(b, used);
    u32(b, 0);
    u32(b, 0);
    u16(b, 0x20C0); // the system window colours
    return b;
}

QByteArray font(Font f) {
    QByteArray b;
    u16(b, f == Font::Title ? 280 : 200); // twentieths of a point
    // Italic; bold is the weight, repeated in the first bit as readers of older versions look there.
    u16(b, (f == Font::Italic ? 0x0002 : 0x0000) | (f == Font::Bold || f == Font::Title ? 0x0001 : 0x0000));
    u16(b, 0x7FFF); // automatic colour
    u16(b, f == Font::Bold || f == Font::Title ? 700 : 400);
    u16(b, 0);
    u8(b, 0);
    u8(b, 0);
    u8(b, 0);
    u8(b, 0);
    shortString(b, QStringLiteral("Arial"));
    return b;
}

// The shared string table, continued over as many records as it needs. A string cut by a record's
// end goes on in the next one after a repeated option byte.
void sharedStrings(QByteArray& out, const QStringList& strings, quint32 references) {
    QList<QByteArray> parts;
    QByteArray current;
    u32(current, references);
    u32(current, quint32(strings.size()));
    for (const QString& s : strings) {
        if (kMaxBody - current.size() < 5) {
            parts << current;
            current.clear();
        }
        u16(current, quint32(s.size()));
        u8(current, 1);
        qsizetype done = 0;
        while (done < s.size()) {
            qsizetype room = (kMaxBody - current.size()) / 2;
            if (room == 0) {
                parts << current;
                current = QByteArray(1, char(1));
                room = (kMaxBody - 1) / 2;
            }
            const qsizetype n = std::min(room, s.size() - done);
            utf16(current, s.mid(done, n));
            done += n;
        }
    }
    parts << current;
    for (qsizetype i = 0; i < parts.size(); ++i)
        record(out, i == 0 ? SST : CONTINUE, parts.at(i));
}

bool inSheet(const Cell& c) {
    return c.row >= 0 && c.row < kMaxRows && c.column >= 0 && c.column < kMaxColumns;
}

QByteArray sheetStream(const Sheet& sheet, QHash<QString, quint32>& index, QStringList& strings, quint32& references) {
    QList<Cell> cells;
    for (const Cell& c : sheet.cells) {
        if (inSheet(c))
            cells << c;
    }
    // Readers expect the cells row by row.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
    QByteArray out;
    record(out, BOF, bof(0x0010));
    for (qsizetype c = 0; c < sheet.columnWidths.size() && c < kMaxColumns; ++c) {
        QByteArray b;
        u16(b, quint32(c));
        u16(b, quint32(c));
        u16(b, quint32(std::clamp(sheet.columnWidths.at(c), 1, 255) * 256));
        u16(b, xfIndex(Font::Normal, NumberFormat::General));
        u16(b, 0);
        u16(b, 0);
        record(out, COLINFO, b);
    }
    QByteArray dim;
    int lastRow = -1, lastColumn = -1;
    for (const Cell& c : cells) {
        lastRow = std::max(lastRow, c.row);
        lastColumn = std::max(lastColumn, c.column);
    }
    u32(dim, 0);
    u32(dim, quint32(lastRow + 1));
    u16(dim, 0);
    u16(dim, quint32(lastColumn + 1));
    u16(dim, 0);
    record(out, DIMENSIONS, dim);
    for (const Cell& c : cells) {
        QByteArray b;
        u16(b, quint32(c.row));
        u16(b, quint32(c.column));
        u16(b, xfIndex(c.font, c.format));
        if (c.value.typeId() == QMetaType::QString) {
            const QString text = c.value.toString();
            auto it = index.constFind(text);
            if (it == index.constEnd()) {
                it = index.insert(text, quint32(strings.size()));
                strings << text;
            }
            ++references;
            u32(b, it.value());
            record(out, LABELSST, b);
        } else {
            f64(b, c.value.toDouble());
            record(out, NUMBER, b);
        }
    }
    QByteArray w2;
    u16(w2, 0x06B6); // gridlines, headers, zeros, outline; the first sheet selected
    u16(w2, 0);
    u16(w2, 0);
    u16(w2, 0x40);
    u16(w2, 0);
    u16(w2, 0);
    u16(w2, 0);
    u32(w2, 0);
    record(out, WINDOW2, w2);
    record(out, EOF_, {});
    return out;
}

} // namespace

QByteArray workbookStream(const QList<Sheet>& sheets) {
    QHash<QString, quint32> index;
    QStringList strings;
    quint32 references = 0;
    QList<QByteArray> sheetData;
    for (const Sheet& s : sheets)
        sheetData << sheetStream(s, index, strings, references);

    QByteArray out;
    record(out, BOF, bof(0x0005));
    QByteArray b;
    u16(b, 1200); // strings are UTF-16
    record(out, CODEPAGE, b);
    b.clear();
    u16(b, 0);
    u16(b, 0);
    u16(b, 0x4000);
    u16(b, 0x2000);
    u16(b, 0x0038);
    u16(b, 0);
    u16(b, 0);
    u16(b, 1);
    u16(b, 0x0258);
    record(out, WINDOW1, b);
    b.clear();
    u16(b, 0); // days counted from 1900
    record(out, DATEMODE, b);
    for (int f = 0; f < kFontCount; ++f)
        record(out, FONT, font(Font(f)));
    b.clear();
    u16(b, kDateFormatIndex);
    longString(b, QStringLiteral("dd\\-mmm\\-yyyy"));
    record(out, FORMAT, b);
    b.clear();
    u16(b, kShortDateFormatIndex);
    longString(b, QStringLiteral("dd\\/mm\\/yyyy"));
    record(out, FORMAT, b);
    for (int i = 0; i < kStyleXfs; ++i)
        record(out, XF, xf(0, 0, true, i == 0 ? 0x00 : 0xF4));
    for (int f = 0; f < kFontCount; ++f) {
        for (int n = 0; n < kFormatCount; ++n)
            record(out, XF, xf(quint16(f), formatIndex(NumberFormat(n)), false, 0x0C)); // own format and font
    }
    b.clear();
    u16(b, 0x8000); // the built-in Normal style on the first style record
    u8(b, 0);
    u8(b, 0xFF);
    record(out, STYLE, b);
    QList<qsizetype> offsets;
    for (const Sheet& s : sheets) {
        b.clear();
        u32(b, 0); // the sheet's position, set below
        u8(b, 0);
        u8(b, 0);
        shortString(b, s.name);
        offsets << out.size() + 4;
        record(out, BOUNDSHEET, b);
    }
    sharedStrings(out, strings, references);
    record(out, EOF_, {});
    for (qsizetype i = 0; i < sheetData.size(); ++i) {
        put32(out, offsets.at(i), quint32(out.size()));
        out += sheetData.at(i);
    }
    return out;
}

std::optional<QByteArray> compoundFile(const QString& streamName, const QByteArray& data) {
    constexpr qsizetype kSector = 512;
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD, kNoStream = 0xFFFFFFFF;
    constexpr qsizetype kHeaderFatEntries = 109;
    // A stream under the cutoff would belong in the mini stream; padded, it stays in regular
    // sectors, after the records' end where readers stop.
    constexpr qsizetype kMiniCutoff = 4096;
    QByteArray stream = data;
    if (stream.size() < kMiniCutoff)
        stream.append(QByteArray(kMiniCutoff - stream.size(), '\0'));
    const qsizetype streamSectors = (stream.size() + kSector - 1) / kSector;
    const qsizetype entriesPerSector = kSector / 4;
    qsizetype fatSectors = 1;
    while (fatSectors * entriesPerSector < streamSectors + 1 + fatSectors)
        ++fatSectors;
    if (fatSectors > kHeaderFatEntries)
        return std::nullopt;
    const quint32 dirSector = quint32(streamSectors);
    const quint32 firstFat = dirSector + 1;

    QByteArray out;
    out.reserve((1 + streamSectors + 1 + fatSectors) * kSector);
    out += QByteArray::fromHex("D0CF11E0A1B11AE1");
    out += QByteArray(16, '\0');
    u16(out, 0x003E);
    u16(out, 0x0003);
    u16(out, 0xFFFE);
    u16(out, 9); // 512-byte sectors
    u16(out, 6); // 64-byte mini sectors
    out += QByteArray(6, '\0');
    u32(out, 0);
    u32(out, quint32(fatSectors));
    u32(out, dirSector);
    u32(out, 0);
    u32(out, quint32(kMiniCutoff));
    u32(out, kEnd); // no mini allocation table
    u32(out, 0);
    u32(out, kEnd); // no further allocation table sectors
    u32(out, 0);
    for (qsizetype i = 0; i < kHeaderFatEntries; ++i)
        u32(out, i < fatSectors ? firstFat + quint32(i) : kFree);

    out += stream;
    out.append(QByteArray(streamSectors * kSector - stream.size(), '\0'));

    const auto entry = [&out](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        const QString n = name.left(31);
        utf16(e, n);
        e.append(QByteArray(64 - e.size(), '\0'));
        u16(e, n.isEmpty() ? 0 : quint32((n.size() + 1) * 2));
        u8(e, type);
        u8(e, type == 0 ? 0 : 1); // black
        u32(e, kNoStream);
        u32(e, kNoStream);
        u32(e, child);
        e.append(QByteArray(16 + 4 + 8 + 8, '\0'));
        u32(e, start);
        u32(e, size);
        u32(e, 0);
        out += e;
    };
    entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(streamName, 2, kNoStream, 0, quint32(stream.size()));
    entry(QString(), 0, kNoStream, 0, 0);
    entry(QString(), 0, kNoStream, 0, 0);

    for (qsizetype i = 0; i < fatSectors * entriesPerSector; ++i) {
        quint32 v = kFree;
        if (i < streamSectors)
            v = i + 1 < streamSectors ? quint32(i + 1) : kEnd;
        else if (i == streamSectors)
            v = kEnd;
        else if (i <= streamSectors + fatSectors)
            v = kFatSector;
        u32(out, v);
    }
    return out;
}

} // namespace biff8
