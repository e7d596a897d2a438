#pragma once

// What the engine knows about the device the game runs on: the current language (Chinese or
// not decides texts and fonts) and the country (which Chinese script). On desktop the language
// comes from the `--language` setting when given, otherwise from the locale environment
// (LC_ALL, then LC_MESSAGES, then LANG, as POSIX orders them); anything unrecognised counts as
// English. The country is the territory of a `--language` setting that names one ("zh_TW"),
// otherwise of the environment's locale ("zh_CN.UTF-8" gives "CN").

#include <string>
#include <vector>

namespace velk {

enum class LanguageType {
    ENGLISH,
    CHINESE,
    FRENCH,
    GERMAN,
    SPANISH,
    ITALIAN,
    PORTUGUESE,
    RUSSIAN,
    JAPANESE,
    KOREAN,
};

class Device {
public:
    // The language in force: the one set explicitly, else the environment's (read once).
    static LanguageType getCurrentLanguage();
    static void setLanguage(LanguageType language);
    // Forgets an explicit setting and the cached environment answer (tests, engine reset).
    static void reset();

    // "--language" values: a two-letter code ("zh", "en", "fr"), a locale ("zh_TW.UTF-8") or an
    // English name ("chinese"). Unknown values are logged and change nothing.
    static bool setLanguageFromSetting(const std::string& value);
    // Looks for "--language X" or "--language=X" among the arguments; answers whether one was used.
    static bool applyArguments(const std::vector<std::string>& arguments);

    // The device's country code, upper case; "" when no locale names a territory.
    static std::string getCurrentCountry();

    // Conversions, usable on their own.
    static LanguageType languageFromLocale(const std::string& locale);
    // The territory of a locale, upper case: "zh_CN.UTF-8" -> "CN", "zh-tw" -> "TW"; "" for none.
    static std::string territoryFromLocale(const std::string& locale);
    static LanguageType languageFromEnvironment();
    static const char* getLanguageCode(LanguageType language);
};

}  // namespace velk
