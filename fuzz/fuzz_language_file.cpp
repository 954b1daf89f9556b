// The language file as the program loads it: any bytes, then every question a window asks.

#include "FuzzSupport.h"
#include "interfaces/language/LanguageManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::application();
    const QString path = fuzz::writeInput(QStringLiteral("Veltranova.lan"), fuzz::bytesOf(data, size));
    LanguageManager lang;
    const bool loaded = lang.LoadLanguageFile(path, 0);
    fuzz::require(loaded == (lang.GetLanguageCount() > 0));
    for (qint32 i = 0; i <= lang.GetLanguageCount() + 1; ++i) {
        const QString name = lang.GetLanguageName(i);
        fuzz::require(name.isEmpty() || lang.hasLanguage(name));
        lang.SetLanguage(name);
        for (const QString& id : lang.messageIds(name))
            fuzz::require(lang.hasText(name, id));
        lang.TranslateForm(QStringLiteral("Veltranova"), QStringLiteral("Main"), name);
        lang.formCaptions(QStringLiteral("Form"), name);
    }
    // An unknown message gives its own ID back.
    fuzz::require(lang.GetText(QStringLiteral("no such message \x01")) == QStringLiteral("no such message \x01"));
    lang.GetText(QStringLiteral("391"));
    return 0;
}
