#include "interfaces/refdata/CsvTable.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace csv {

QList<QStringList> parse(QStringView text) {
    QList<QStringList> rows;
    rows.reserve(text.count(u'\n') + 1);
    QStringList row;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i <= n) {
        // One field from i.
        QString field;
        if (i < n && text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        }
        const qsizetype start = i;
        while (i < n && text[i] != u',' && text[i] != u'\n')
            ++i;
        QStringView rest = text.sliced(start, i - start);
        if (rest.endsWith(u'\r'))
            rest.chop(1);
        field += rest;
        row.append(field);
        if (i < n && text[i] == u',') {
            ++i;
            continue;
        }
        // End of a line (or of the text).
        if (row.size() > 1 || !row.first().isEmpty())
            rows.append(row);
        row.clear();
        ++i;
    }
    return rows;
}

QString Table::missingColumns(const QStringList& names) const {
    QStringList missing;
    for (const QString& n : names)
        if (column(n) < 0)
            missing.append(n);
    return missing.join(QStringLiteral(", "));
}

std::optional<Table> read(const QString& path, const QString& what, QStringList& errors) {
    QFile file(path);
    if (!file.exists()) {
        errors.append(QStringLiteral("File %1 non trovato: %2").arg(what, QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        errors.append(QStringLiteral("File %1 non leggibile: %2 (%3)")
                          .arg(what, QDir::toNativeSeparators(path), file.errorString()));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder decode(QStringDecoder::Utf8);
    QString text = decode(bytes);
    if (decode.hasError() || bytes.contains('\0')) {
        errors.append(
            QStringLiteral("File %1 danneggiato (non è testo UTF-8): %2").arg(what, QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    Table table;
    table.rows = parse(text);
    if (!table.rows.isEmpty()) {
        const QStringList header = table.rows.takeFirst();
        for (int i = 0; i < header.size(); ++i)
            table.columns.insert(header[i].trimmed().toLower(), i);
    }
    return table;
}

std::optional<Table> readWith(const QString& path, const QString& what, const QStringList& required,
                              QStringList& errors) {
    std::optional<Table> table = read(path, what, errors);
    if (!table)
        return std::nullopt;
    const QString missing = table->missingColumns(required);
    if (!missing.isEmpty()) {
        errors.append(QStringLiteral("File %1 danneggiato (mancano le colonne %2): %3")
                          .arg(what, missing, QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    return table;
}

std::optional<qint32> readCode(const QString& text) {
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return text.toInt();
}

} // namespace csv
