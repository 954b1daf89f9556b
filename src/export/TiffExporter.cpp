#include "export/TiffExporter.h"

#include "reportengine/PagePainter.h"

#include <QFileDevice>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <future>
#include <vector>

#include <unistd.h>

namespace report {

namespace {

// libtiff reads and writes through the save file's device.
QIODevice* device(thandle_t handle) {
    return static_cast<QIODevice*>(handle);
}

// libtiff reads back the chain of pages it wrote to link the next one. The save file opens for
// writing only, but its temporary file is open for reading and writing underneath: read there.
tmsize_t readProc(thandle_t h, void* data, tmsize_t size) {
    QIODevice* d = device(h);
    if (d->isReadable())
        return tmsize_t(d->read(static_cast<char*>(data), qint64(size)));
    auto* file = qobject_cast<QFileDevice*>(d);
    if (!file || !file->flush() || file->handle() < 0)
        return -1;
    const qint64 at = file->pos();
    const ssize_t n = ::pread(file->handle(), data, size_t(size), off_t(at));
    if (n > 0 && !file->seek(at + n))
        return -1;
    return tmsize_t(n);
}

tmsize_t writeProc(thandle_t h, void* data, tmsize_t size) {
    return tmsize_t(device(h)->write(static_cast<const char*>(data), qint64(size)));
}

toff_t seekProc(thandle_t h, toff_t offset, int whence) {
    QIODevice* d = device(h);
    qint64 to = qint64(offset);
    if (whence == SEEK_CUR)
        to += d->pos();
    else if (whence == SEEK_END)
        to += d->size();
    if (!d->seek(to))
        return toff_t(-1);
    return toff_t(to);
}

int closeProc(thandle_t) {
    // The save file is committed or cancelled by its owner.
    return 0;
}

toff_t sizeProc(thandle_t h) {
    return toff_t(device(h)->size());
}

int mapProc(thandle_t, void**, toff_t*) {
    return 0;
}

void unmapProc(thandle_t, void*, toff_t) {}

// The first error libtiff reports on this file, kept for errorString().
int errorHandler(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    auto* message = static_cast<QString*>(user);
    if (message->isEmpty()) {
        char buffer[512];
        std::vsnprintf(buffer, sizeof buffer, fmt, ap);
        *message =
            QString::fromLocal8Bit(module ? module : "TIFF") + QStringLiteral(": ") + QString::fromLocal8Bit(buffer);
    }
    return 1;
}

int warningHandler(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};

// Rows of one compressed strip (about 160 KiB of pixels at A4 width).
constexpr int kRowsPerStrip = 32;

// A page drawn and compressed, ready for the file: the strips are zlib streams, as the TIFF
// Deflate compression stores them.
struct EncodedPage {
    QSize size;
    QList<QByteArray> strips;
};

EncodedPage encodePage(const Page& page, const QSize& size, qreal scale) {
    // Drawn in the painter's own format, the fast one; stored as 24-bit colour.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, scale);
    painter.end();

    EncodedPage encoded{size, {}};
    QByteArray rows;
    for (int top = 0; top < size.height(); top += kRowsPerStrip) {
        const int count = std::min(kRowsPerStrip, size.height() - top);
        rows.resize(qsizetype(size.width()) * 3 * count);
        auto* out = reinterpret_cast<uchar*>(rows.data());
        for (int y = top; y < top + count; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < size.width(); ++x, out += 3) {
                out[0] = uchar(qRed(in[x]));
                out[1] = uchar(qGreen(in[x]));
                out[2] = uchar(qBlue(in[x]));
            }
        }
        // Fast compression: pages are mostly white, a harder squeeze gains little. qCompress puts
        // the length in front of the zlib stream.
        encoded.strips << qCompress(rows, 1).mid(4);
    }
    return encoded;
}

bool writePage(TIFF* tif, const EncodedPage& page, int number, int count) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(page.size.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(page.size.height()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_ADOBE_DEFLATE));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(TiffExporter::kDotsPerInch));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(TiffExporter::kDotsPerInch));
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, uint32_t(FILETYPE_PAGE));
    TIFFSetField(tif, TIFFTAG_PAGENUMBER, uint16_t(number), uint16_t(count));
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(kRowsPerStrip));
    for (int i = 0; i < page.strips.size(); ++i) {
        // libtiff takes a non-const buffer but does not change it.
        QByteArray strip = page.strips.at(i);
        if (TIFFWriteRawStrip(tif, uint32_t(i), strip.data(), tmsize_t(strip.size())) < 0)
            return false;
    }
    return TIFFWriteDirectory(tif) != 0;
}

} // namespace

bool TiffExporter::writeTo(QIODevice& io, const PageModel& model) {
    if (model.pages.isEmpty())
        return fail(QStringLiteral("Il documento non ha pagine"));
    const qreal scale = kDotsPerInch / 72.0;
    const QSize size(qCeil(model.pageSize.width() * scale), qCeil(model.pageSize.height() * scale));

    QString error;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, errorHandler, &error);
    TIFFOpenOptionsSetWarningHandlerExtR(options, warningHandler, nullptr);
    std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt("veltranova", "w", &io, readProc, writeProc, seekProc,
                                                            closeProc, sizeProc, mapProc, unmapProc, options));
    TIFFOpenOptionsFree(options);
    // libtiff says what failed in its own English terms; the user is told in ours, the detail after.
    auto failed = [&] {
        return fail(QStringLiteral("Impossibile scrivere il file TIFF: spazio su disco esaurito o file non "
                                   "scrivibile (%1)")
                        .arg(io.errorString().isEmpty() || io.errorString() == QLatin1String("Unknown error")
                                 ? error
                                 : io.errorString()));
    };
    if (!tif)
        return failed();
    // Pages are drawn and compressed side by side, a few at a time, and written in order.
    const int count = int(model.pages.size());
    const int batch = std::max(1, QThread::idealThreadCount());
    for (int first = 0; first < count; first += batch) {
        std::vector<std::future<EncodedPage>> pages;
        for (int i = first; i < std::min(count, first + batch); ++i)
            pages.push_back(std::async(std::launch::async, encodePage, std::cref(model.pages.at(i)), size, scale));
        for (int i = 0; i < int(pages.size()); ++i) {
            if (!writePage(tif.get(), pages[i].get(), first + i, count))
                return failed();
        }
    }
    tif.reset();
    if (!error.isEmpty())
        return failed();
    return true;
}

} // namespace report
