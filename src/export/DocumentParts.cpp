#include "export/DocumentParts.h"

#include <QBuffer>

namespace report {

int totalColumn(const Table& table, int i) {
    const int columns = int(table.columns.size());
    const int totals = int(table.totals.size());
    return totals > columns ? i : columns - totals + i;
}

QByteArray logoPng(const Document& document) {
    QByteArray png;
    if (document.logo.isNull())
        return png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    document.logo.save(&buffer, "PNG");
    return png;
}

bool alignedRight(const Column& column) {
    return column.alignment & Qt::AlignRight;
}

} // namespace report
