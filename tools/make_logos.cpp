// Draws the make logos shipped in data/files/logos/: a plain badge of our own design per make,
// named after the make in lower case with ".gif". Qt reads GIF but does not write it, so the
// file is encoded here (GIF89a, one image, LZW).
//
// Build and run once when the set of makes changes:
//   g++ -std=c++20 -fPIC tools/make_logos.cpp -o /tmp/make_logos $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/make_logos data/files/logos

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <vector>

namespace {

// back fills the oval, while fore colours both its outline and the initials.
struct Make {
    const char* name;     // as the user types it; the file is its lower-case form
    const char* initials; // drawn on the badge
    QRgb back;
    QRgb fore;
};

const Make kMakes[] = {
    {"Fiat", "FI", qRgb(150, 20, 40), qRgb(255, 255, 255)},
    {"Alfa Romeo", "AR", qRgb(20, 90, 40), qRgb(255, 230, 120)},
    {"Lancia", "LA", qRgb(20, 40, 120), qRgb(255, 255, 255)},
    {"Ford", "FO", qRgb(10, 50, 140), qRgb(230, 230, 255)},
    {"Renault", "RE", qRgb(240, 200, 0), qRgb(30, 30, 30)},
    {"Volkswagen", "VW", qRgb(0, 70, 130), qRgb(255, 255, 255)},
    {"Piaggio", "PI", qRgb(60, 60, 60), qRgb(120, 220, 255)},
    {"Iveco", "IV", qRgb(0, 100, 160), qRgb(255, 255, 255)},
};

// LZW bit writer into GIF sub-blocks.
class BitWriter {
public:
    // Packs codes lowest bit first, as GIF expects. Fewer than 8 bits are left over between calls,
    // so a 12-bit code needs at most 19 bits of m_acc. code must fit in bits, or its upper part
    // would corrupt the code after it.
    void put(unsigned code, int bits) {
        m_acc |= code << m_count;
        m_count += bits;
        while (m_count >= 8) {
            m_bytes.push_back(char(m_acc & 0xff));
            m_acc >>= 8;
            m_count -= 8;
        }
    }
    // Pads the last byte with zero bits and cuts the data into blocks of at most 255 bytes, each
    // led by its length, with a zero length as the end mark. 600 bytes become blocks of 255, 255
    // and 90. Meant to be called once, after the last put.
    QByteArray finish() {
        if (m_count > 0)
            m_bytes.push_back(char(m_acc & 0xff));
        QByteArray out;
        for (size_t i = 0; i < m_bytes.size(); i += 255) {
            const size_t n = std::min<size_t>(255, m_bytes.size() - i);
            out.append(char(n));
            out.append(m_bytes.data() + i, qsizetype(n));
        }
        out.append(char(0));
        return out;
    }

private:
    std::vector<char> m_bytes;
    unsigned m_acc = 0;
    int m_count = 0;
};

// Each pixel must be below 1 << minCodeSize, because the two codes from there on mean clear and
// end. With size 2 the pixels 1, 1, 1 give 4 (clear), 1, 6 (the new entry for the pair 1, 1) and 5
// (end).
QByteArray lzw(const std::vector<quint8>& pixels, int minCodeSize) {
    const unsigned clear = 1u << minCodeSize;
    const unsigned end = clear + 1;
    BitWriter w;
    QHash<quint32, unsigned> table;
    unsigned next = end + 1;
    int bits = minCodeSize + 1;
    w.put(clear, bits);
    int prefix = -1;
    for (quint8 p : pixels) {
        if (prefix < 0) {
            prefix = p;
            continue;
        }
        // The pixel fills the low 8 bits and the prefix code the bits above, so no two pairs share
        // a key: prefix 6 with pixel 1 gives 1537.
        const quint32 key = (quint32(prefix) << 8) | p;
        const auto it = table.constFind(key);
        if (it != table.cend()) {
            prefix = int(*it);
            continue;
        }
        w.put(unsigned(prefix), bits);
        if (next < 4096) {
            table.insert(key, next++);
            // The decoder learns each entry one code later than this loop, so the width grows only
            // once next has passed the limit. At 3 bits, adding code 7 changes nothing; adding
            // code 8 switches to 4 bits.
            if (next > (1u << bits) && bits < 12)
                ++bits;
        } else {
            // All 4096 codes are taken. The clear code must go out in the old width, since the
            // decoder falls back to the short one only after reading it.
            w.put(clear, bits);
            table.clear();
            next = end + 1;
            bits = minCodeSize + 1;
        }
        prefix = p;
    }
    // The last match is still pending, as a code is written only when a pixel fails to extend it.
    if (prefix >= 0)
        w.put(unsigned(prefix), bits);
    w.put(end, bits);
    return w.finish();
}

// Numbers the colours in order of first appearance, scanning row by row. An image with more than
// 256 colours returns false before the file is opened, so an existing file stays untouched.
bool writeGif(const QImage& image, const QString& path) {
    QList<QRgb> palette;
    QHash<QRgb, quint8> index;
    std::vector<quint8> pixels;
    pixels.reserve(size_t(image.width() * image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xff000000u;
            auto it = index.constFind(c);
            if (it == index.cend()) {
                if (palette.size() == 256)
                    return false;
                it = index.insert(c, quint8(palette.size()));
                palette.append(c);
            }
            pixels.push_back(*it);
        }
    // The smallest depth whose power of two holds the palette: 3 colours need 2, 5 need 3. A
    // single colour still gets 1.
    int depth = 1;
    while ((1 << depth) < palette.size())
        ++depth;
    QByteArray gif("GIF89a");
    auto le16 = [&gif](int v) {
        gif.append(char(v & 0xff));
        gif.append(char((v >> 8) & 0xff));
    };
    le16(image.width());
    le16(image.height());
    // The top bit announces a global colour table; the low three bits hold its size as depth - 1.
    // Depth 2 gives 0x91 and a table of 4 entries.
    gif.append(char(0x80 | ((depth - 1) << 4) | (depth - 1)));
    gif.append(char(0));
    gif.append(char(0));
    // The table must have its full announced length, so unused places are filled with black.
    for (int i = 0; i < (1 << depth); ++i) {
        const QRgb c = i < palette.size() ? palette[i] : 0;
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }
    gif.append(char(0x2c));
    le16(0);
    le16(0);
    le16(image.width());
    le16(image.height());
    gif.append(char(0));
    // GIF allows no LZW code size below 2, even for a two-colour image whose table is only 1 bit
    // deep.
    const int minCodeSize = std::max(2, depth);
    gif.append(char(minCodeSize));
    gif.append(lzw(pixels, minCodeSize));
    gif.append(char(0x3b));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(gif) == gif.size();
}

QImage badge(const Make& make) {
    QImage img(96, 64, QImage::Format_RGB32);
    img.fill(qRgb(255, 255, 255));
    QPainter p(&img);
    // No antialiasing: the badge keeps a handful of colours, which GIF's palette holds exactly.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    // drawText takes its colour from the pen, not the brush, so this line also colours the
    // initials.
    p.setPen(QPen(QColor(make.fore), 3));
    p.setBrush(QColor(make.back));
    p.drawEllipse(QRect(4, 4, 87, 55));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(26);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.drawText(QRect(4, 4, 87, 55), Qt::AlignCenter, QString::fromLatin1(make.initials));
    return img;
}

} // namespace

int main(int argc, char** argv) {
    // Must exist before badge runs, since Qt needs the application object for fonts and text.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_logos FOLDER\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists() && !QDir().mkpath(dir.path()))
        return 1;
    for (const Make& m : kMakes) {
        // The space in a name is kept: "Alfa Romeo" becomes "alfa romeo.gif".
        const QString file = dir.filePath(QString::fromLatin1(m.name).trimmed().toLower() + QStringLiteral(".gif"));
        // The first failure ends the run with 1, and badges already written stay in the folder.
        if (!writeGif(badge(m), file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
