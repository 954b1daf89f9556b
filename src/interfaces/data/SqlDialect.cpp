// The one dialect translation of the program's SQL texts: Access's SELECT TOP n.

#include "interfaces/data/SDKDatabase.h"

namespace {

// A scan over the statement's text, word by word; nothing in it looks back.
class DialectScanner {
public:
    explicit DialectScanner(const QString& text) : m_text(text) {}
    qsizetype pos() const { return m_pos; }
    // Skips blanks; true when there was at least one.
    bool blanks() {
        const qsizetype from = m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
        return m_pos > from;
    }
    // The keyword, any case, followed by a blank.
    bool keyword(QLatin1StringView word) {
        const qsizetype end = m_pos + word.size();
        if (end >= m_text.size() || !m_text.at(end).isSpace() ||
            QStringView(m_text).sliced(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        m_pos = end;
        return true;
    }
    // A run of digits followed by a blank.
    QStringView number() {
        qsizetype end = m_pos;
        while (end < m_text.size() && m_text.at(end) >= QLatin1Char('0') && m_text.at(end) <= QLatin1Char('9'))
            ++end;
        if (end == m_pos || end >= m_text.size() || !m_text.at(end).isSpace())
            return {};
        const QStringView digits = QStringView(m_text).sliced(m_pos, end - m_pos);
        m_pos = end;
        return digits;
    }

private:
    const QString& m_text;
    qsizetype m_pos = 0;
};

// Where the statement's closing part starts: trailing blanks around at most one ';'.
qsizetype closingStart(const QString& text, qsizetype from) {
    qsizetype end = text.size();
    while (end > from && text.at(end - 1).isSpace())
        --end;
    if (end > from && text.at(end - 1) == QLatin1Char(';'))
        --end;
    while (end > from && text.at(end - 1).isSpace())
        --end;
    return end;
}

} // namespace

// "SELECT [DISTINCT|ALL] TOP n ..." -> "SELECT [DISTINCT|ALL] ... LIMIT n", the closing ';' and
// blanks kept after the limit.
QString SDKDatabase::translateDialect(const QString& sql) {
    DialectScanner scan(sql);
    scan.blanks();
    if (!scan.keyword(QLatin1StringView("SELECT")))
        return sql;
    scan.blanks();
    if (scan.keyword(QLatin1StringView("DISTINCT")) || scan.keyword(QLatin1StringView("ALL")))
        scan.blanks();
    const qsizetype topAt = scan.pos();
    if (!scan.keyword(QLatin1StringView("TOP")))
        return sql;
    scan.blanks();
    const QStringView limit = scan.number();
    if (limit.isEmpty())
        return sql;
    scan.blanks();
    const qsizetype bodyAt = scan.pos();
    const qsizetype closingAt = closingStart(sql, bodyAt);
    QString translated;
    translated.reserve(sql.size() + 8);
    translated.append(QStringView(sql).first(topAt))
        .append(QStringView(sql).sliced(bodyAt, closingAt - bodyAt))
        .append(QLatin1StringView(" LIMIT "))
        .append(limit)
        .append(QStringView(sql).sliced(closingAt));
    return translated;
}
