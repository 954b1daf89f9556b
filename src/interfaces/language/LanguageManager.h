#pragma once

// The language component: loads the language file (format in docs/language-file.md), knows the
// languages it offers and the current one, returns message texts by ID and the captions of a
// window by control name. No widgets here: the GUI side (frame/KX_Language_shared.h) applies
// the captions to a window.
//
// Fixed message IDs are fetched with GetText("235") (a string literal of decimal digits), an ID
// computed at run time with GetText(394 + t). A test scans the sources for both forms.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class LanguageManager {
public:
    // Loads the file, replacing what was loaded before. The first language of the file becomes
    // current. A damaged file is read as far as it goes: lines that cannot be read are skipped and
    // listed in loadErrors(). False when the file cannot be opened or holds no language.
    // The second argument is accepted as callers pass it (0) and changes nothing.
    bool LoadLanguageFile(const QString& path, qint32 flags = 0);
    // Same, from text (tests, and the file reader).
    bool loadFromText(const QString& text);

    // "" when no language is loaded.
    QString GetLanguage() const { return m_current; }
    // A name the file does not hold (or "") leaves the current language as it is.
    void SetLanguage(const QString& name);
    qint32 GetLanguageCount() const { return qint32(m_languages.size()); }
    // Index from 1 to the count; "" outside.
    QString GetLanguageName(qint32 index) const;
    bool hasLanguage(const QString& name) const;

    // The text of a message in the current language; when that language lacks it, the text of
    // the file's first language; when no language has it, the ID itself.
    // The second argument is accepted as callers pass it (0) and changes nothing.
    QString GetText(const QString& id, qint32 flags = 0) const;
    // Whether `language` itself holds the message (the test of the shipped file uses it).
    bool hasText(const QString& language, const QString& id) const;
    // IDs of the messages of a language, as written in the file.
    QStringList messageIds(const QString& language) const;

    // The captions of window `formName` in `language`, by control key (see the file format):
    // the first language's captions overlaid by those of `language`. An unknown language gives
    // the captions of the current one. When the file holds `language`, it becomes current too,
    // so later GetText calls follow a language picked from the menu.
    QHash<QString, QString> TranslateForm(const QString& application, const QString& formName, const QString& language);
    // The same without changing the current language.
    QHash<QString, QString> formCaptions(const QString& formName, const QString& language) const;

    QStringList loadErrors() const { return m_errors; }
    QString filePath() const { return m_path; }

private:
    struct Language {
        QString name;
        QHash<QString, QString> messages;                 // ID -> text
        QHash<QString, QHash<QString, QString>> captions; // form -> control key -> caption
    };
    const Language* find(const QString& name) const;

    QList<Language> m_languages;
    QString m_current;
    QStringList m_errors;
    QString m_path;
};

// The program-wide component, created on first use.
LanguageManager& sharedLanguageManager();

// The text of a message in the current language of the shared component.
QString GetText(const QString& id);
inline QString GetText(const char* id) {
    return GetText(QString::fromLatin1(id));
}
// For an ID computed at run time (message 394 + t).
QString GetText(int id);
