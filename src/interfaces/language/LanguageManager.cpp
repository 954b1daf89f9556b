#include "interfaces/language/LanguageManager.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// "0235" and "235" name the same message.
QString normalisedId(const QString& id) {
    const QString t = id.trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return (ok && n >= 0 && !t.startsWith(QLatin1Char('+'))) ? QString::number(n) : t;
}

bool isMessageKey(const QString& key) {
    if (key.isEmpty())
        return false;
    for (const QChar c : key)
        if (!c.isDigit())
            return false;
    return true;
}

QString unquoted(const QString& raw, QString* problem) {
    QString v = raw.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        v = v.mid(1, v.size() - 2);
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (c != QLatin1Char('\\') || i + 1 == v.size()) {
            out += c;
            continue;
        }
        const QChar n = v.at(++i);
        switch (n.unicode()) {
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        case '"':
            out += QLatin1Char('"');
            break;
        default:
            // Kept as written, so a stray backslash does not eat a letter.
            out += c;
            out += n;
            *problem = QStringLiteral("unknown escape \\%1").arg(n);
        }
    }
    return out;
}

} // namespace

bool LanguageManager::LoadLanguageFile(const QString& path, qint32) {
    m_path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_languages.clear();
        m_current.clear();
        m_errors = {QStringLiteral("%1: %2").arg(path, file.errorString())};
        return false;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    const bool badEncoding = decoder.hasError();
    const bool ok = loadFromText(text);
    if (badEncoding)
        m_errors.prepend(QStringLiteral("the file is not valid UTF-8; unreadable bytes were replaced"));
    return ok;
}

bool LanguageManager::loadFromText(const QString& text) {
    m_languages.clear();
    m_current.clear();
    m_errors.clear();

    Language* lang = nullptr;
    bool skipping = false; // inside a section whose header could not be read
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n);
        if (n == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString t = line.trimmed();
        auto problem = [&](const QString& what) {
            m_errors.append(QStringLiteral("line %1: %2").arg(n + 1).arg(what));
        };
        if (t.isEmpty() || t.startsWith(QLatin1Char('#')) || t.startsWith(QLatin1Char(';')))
            continue;
        if (t.startsWith(QLatin1Char('['))) {
            const QString name = t.endsWith(QLatin1Char(']')) ? t.mid(1, t.size() - 2).trimmed() : QString();
            if (name.isEmpty()) {
                problem(QStringLiteral("language header cannot be read"));
                lang = nullptr;
                skipping = true;
                continue;
            }
            skipping = false;
            lang = nullptr;
            for (Language& l : m_languages)
                if (l.name == name)
                    lang = &l;
            if (!lang) {
                m_languages.append(Language{name, {}, {}});
                lang = &m_languages.last();
            }
            continue;
        }
        if (skipping)
            continue;
        if (!lang) {
            problem(QStringLiteral("text before the first language header"));
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            problem(QStringLiteral("no '='"));
            continue;
        }
        const QString key = line.left(eq).trimmed();
        QString escapeProblem;
        const QString value = unquoted(line.mid(eq + 1), &escapeProblem);
        if (!escapeProblem.isEmpty())
            problem(escapeProblem);
        if (isMessageKey(key)) {
            const QString id = normalisedId(key);
            if (lang->messages.contains(id))
                problem(QStringLiteral("message %1 given twice; the last one holds").arg(id));
            lang->messages.insert(id, value);
            continue;
        }
        const qsizetype dot = key.indexOf(QLatin1Char('.'));
        if (dot <= 0 || dot == key.size() - 1) {
            problem(QStringLiteral("key '%1' is neither a message ID nor window.control").arg(key));
            continue;
        }
        auto& form = lang->captions[key.left(dot)];
        const QString control = key.mid(dot + 1);
        if (form.contains(control))
            problem(QStringLiteral("caption %1 given twice; the last one holds").arg(key));
        form.insert(control, value);
    }
    if (!m_languages.isEmpty())
        m_current = m_languages.first().name;
    else
        m_errors.append(QStringLiteral("no language in the file"));
    return !m_languages.isEmpty();
}

const LanguageManager::Language* LanguageManager::find(const QString& name) const {
    for (const Language& l : m_languages)
        if (l.name == name)
            return &l;
    return nullptr;
}

void LanguageManager::SetLanguage(const QString& name) {
    if (find(name))
        m_current = name;
}

QString LanguageManager::GetLanguageName(qint32 index) const {
    return (index >= 1 && index <= m_languages.size()) ? m_languages.at(index - 1).name : QString();
}

bool LanguageManager::hasLanguage(const QString& name) const {
    return find(name) != nullptr;
}

QString LanguageManager::GetText(const QString& id, qint32) const {
    const QString key = normalisedId(id);
    if (const Language* l = find(m_current)) {
        const auto it = l->messages.constFind(key);
        if (it != l->messages.cend())
            return *it;
    }
    if (!m_languages.isEmpty()) {
        const auto& first = m_languages.first().messages;
        const auto it = first.constFind(key);
        if (it != first.cend())
            return *it;
    }
    return id;
}

bool LanguageManager::hasText(const QString& language, const QString& id) const {
    const Language* l = find(language);
    return l && l->messages.contains(normalisedId(id));
}

QStringList LanguageManager::messageIds(const QString& language) const {
    const Language* l = find(language);
    return l ? QStringList(l->messages.keys()) : QStringList();
}

QHash<QString, QString> LanguageManager::formCaptions(const QString& formName, const QString& language) const {
    QHash<QString, QString> out;
    if (m_languages.isEmpty())
        return out;
    out = m_languages.first().captions.value(formName);
    const Language* l = find(language);
    if (!l)
        l = find(m_current);
    if (l && l != &m_languages.first()) {
        const auto own = l->captions.value(formName);
        for (auto it = own.cbegin(); it != own.cend(); ++it)
            out.insert(it.key(), it.value());
    }
    return out;
}

QHash<QString, QString> LanguageManager::TranslateForm(const QString&, const QString& formName,
                                                       const QString& language) {
    SetLanguage(language);
    return formCaptions(formName, language);
}

LanguageManager& sharedLanguageManager() {
    static LanguageManager manager;
    return manager;
}

QString GetText(const QString& id) {
    return sharedLanguageManager().GetText(id, 0);
}

QString GetText(int id) {
    return GetText(QString::number(id));
}
