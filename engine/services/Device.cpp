/*
 * Settles the language and the country from an explicit setting or, failing that, from the locale
 * variables. Settings and locales both go through lookUp, which matches them against one table of
 * codes and names. The answers sit in one state shared by the whole process. The environment's
 * language is cached at first use while its country is worked out on each call, so a later change
 * of the variables shows only in the country until reset().
 */
#include "engine/services/Device.h"

#include "engine/services/Log.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace velk {
namespace {

struct LanguageName {
    LanguageType language;
    const char* code;
    const char* name;
};

// Codes and names must be lower case here, because lookUp compares them with lowered text.
// getLanguageCode reads the same table the other way round.
constexpr LanguageName kLanguages[] = {
    {LanguageType::ENGLISH, "en", "english"},       {LanguageType::CHINESE, "zh", "chinese"},
    {LanguageType::FRENCH, "fr", "french"},         {LanguageType::GERMAN, "de", "german"},
    {LanguageType::SPANISH, "es", "spanish"},       {LanguageType::ITALIAN, "it", "italian"},
    {LanguageType::PORTUGUESE, "pt", "portuguese"}, {LanguageType::RUSSIAN, "ru", "russian"},
    {LanguageType::JAPANESE, "ja", "japanese"},     {LanguageType::KOREAN, "ko", "korean"},
};

struct DeviceState {
    std::optional<LanguageType> chosen;
    std::optional<LanguageType> fromEnvironment;
    std::optional<std::string> chosenCountry;  // from a --language setting with a territory
};

DeviceState& state() {
    static DeviceState instance;
    return instance;
}

std::string lowered(const std::string& text) {
    std::string out = text;
    // std::tolower is undefined for negative values other than EOF, so the char goes through
    // unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The language part of a locale: "zh_CN.UTF-8@x" -> "zh".
std::string languagePart(const std::string& locale) {
    // Without a separator end is npos and the whole text is kept, so "EN" gives "en".
    const size_t end = locale.find_first_of("_.@-");
    return lowered(locale.substr(0, end));
}

std::optional<LanguageType> lookUp(const std::string& value) {
    const std::string low = lowered(value);
    const std::string code = languagePart(value);
    for (const auto& entry : kLanguages) {
        // "zh_TW.UTF-8" matches by its code "zh", while "Chinese" matches by the full name.
        if (code == entry.code || low == entry.name) return entry.language;
    }
    return std::nullopt;
}

// The locale in force: the first of LC_ALL, LC_MESSAGES and LANG that is set.
std::string environmentLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty text counts as unset, and the next one is tried.
        if (value != nullptr && value[0] != '\0') return value;
    }
    return {};
}

}  // namespace

LanguageType Device::getCurrentLanguage() {
    DeviceState& s = state();
    if (s.chosen) return *s.chosen;
    if (!s.fromEnvironment) s.fromEnvironment = languageFromEnvironment();
    return *s.fromEnvironment;
}

void Device::setLanguage(LanguageType language) { state().chosen = language; }

void Device::reset() { state() = DeviceState{}; }

bool Device::setLanguageFromSetting(const std::string& value) {
    const std::optional<LanguageType> language = lookUp(value);
    if (!language) {
        // Naming the language that is kept may read the environment and cache its answer.
        logError("--language: unknown language \"%s\"; keeping %s", value.c_str(),
                 getLanguageCode(getCurrentLanguage()));
        return false;
    }
    setLanguage(*language);
    const std::string territory = territoryFromLocale(value);
    // A value without a territory, such as "french", leaves a country chosen earlier in place.
    if (!territory.empty()) state().chosenCountry = territory;
    return true;
}

bool Device::applyArguments(const std::vector<std::string>& arguments) {
    const std::string flag = "--language";
    // The first --language decides, even when its value is missing or unknown; later ones are not
    // looked at.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == flag) {
            if (i + 1 >= arguments.size()) {
                logError("--language needs a value");
                return false;
            }
            return setLanguageFromSetting(arguments[i + 1]);
        }
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. In "--language=fr" the value begins at position 11.
        if (argument.rfind(flag + "=", 0) == 0) {
            return setLanguageFromSetting(argument.substr(flag.size() + 1));
        }
    }
    return false;
}

LanguageType Device::languageFromLocale(const std::string& locale) {
    // "C" and "POSIX" are the untranslated default, which is English.
    return lookUp(locale).value_or(LanguageType::ENGLISH);
}

LanguageType Device::languageFromEnvironment() { return languageFromLocale(environmentLocale()); }

std::string Device::territoryFromLocale(const std::string& locale) {
    // language[_territory][.codeset][@modifier], or the "zh-TW" form.
    const size_t start = locale.find_first_of("_-");
    if (start == std::string::npos) return {};
    const size_t end = locale.find_first_of(".@-_", start + 1);
    // For "zh_CN.UTF-8" start is 2 and end is 5, which takes the two characters "CN". For "en_US"
    // end is npos and the rest of the text is taken.
    const std::string territory = locale.substr(start + 1, end == std::string::npos ? end : end - start - 1);
    // Turns away parts that are not two letters: "zh-Hant" yields "Hant", and in "en.UTF-8" the
    // dash of the codeset yields "8", so both answer an empty text.
    if (territory.size() != 2 || !std::isalpha(static_cast<unsigned char>(territory[0])) ||
        !std::isalpha(static_cast<unsigned char>(territory[1])))
        return {};
    std::string upper = territory;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::string Device::getCurrentCountry() {
    const DeviceState& s = state();
    if (s.chosenCountry) return *s.chosenCountry;
    return territoryFromLocale(environmentLocale());
}

const char* Device::getLanguageCode(LanguageType language) {
    for (const auto& entry : kLanguages) {
        if (entry.language == language) return entry.code;
    }
    // Reached only for a value outside the table, which lists every LanguageType.
    return "en";
}

}  // namespace velk
