/*
 * Checks how Device arrives at a language and a country from locale names, from the environment
 * and from a setting made by call or by command-line argument. Plain tables cover the two parsing
 * functions. The other checks change process-wide state, so they first create a LocaleEnvironment,
 * which clears the locale variables and Device's setting and undoes both when the test ends. A
 * setting outranks the environment until Device::reset() drops it.
 */
#include "engine/services/Device.h"

#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using velk::Device;
using velk::LanguageType;

namespace {

// Sets locale variables for one test and puts the old values back.
class LocaleEnvironment {
public:
    // Saves each value before unsetting it, with nullopt for a variable that was absent, so that
    // the destructor can tell absent from empty. Starting with none set keeps the machine's own
    // locale out of the results.
    LocaleEnvironment() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            _saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        // A setting made earlier in the process would hide whatever locale the test sets.
        Device::reset();
    }
    // Restores by index, which relies on the constructor having pushed one entry per name in the
    // order of kNames.
    ~LocaleEnvironment() {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (_saved[i]) {
                ::setenv(kNames[i], _saved[i]->c_str(), 1);
            } else {
                ::unsetenv(kNames[i]);
            }
        }
        Device::reset();
    }
    void set(const char* name, const char* value) { ::setenv(name, value, 1); }

    // Only these names are saved and restored, so a test that passes another name to set() would
    // leak it into later tests.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::vector<std::optional<std::string>> _saved;
};

}  // namespace

TEST(Device, LocaleNamesMapToLanguages) {
    struct Case {
        const char* locale;
        LanguageType language;
    };
    // Letter case, a "-" separator, a codeset and an "@" modifier make no difference. "C",
    // "POSIX", an empty name and the unknown "xx" all end in English.
    const Case cases[] = {
        {"zh_CN.UTF-8", LanguageType::CHINESE}, {"zh_TW", LanguageType::CHINESE},
        {"zh", LanguageType::CHINESE},          {"ZH_HK.utf8", LanguageType::CHINESE},
        {"en_US.UTF-8", LanguageType::ENGLISH}, {"fr_FR@euro", LanguageType::FRENCH},
        {"de-DE", LanguageType::GERMAN},        {"C", LanguageType::ENGLISH},
        {"POSIX", LanguageType::ENGLISH},       {"", LanguageType::ENGLISH},
        {"xx_YY", LanguageType::ENGLISH},
    };
    for (const auto& c : cases) EXPECT_EQ(Device::languageFromLocale(c.locale), c.language) << c.locale;
}

TEST(Device, EnvironmentFollowsPosixPrecedence) {
    LocaleEnvironment env;
    EXPECT_EQ(Device::languageFromEnvironment(), LanguageType::ENGLISH);
    env.set("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(Device::languageFromEnvironment(), LanguageType::FRENCH);
    env.set("LC_MESSAGES", "zh_CN.UTF-8");
    EXPECT_EQ(Device::languageFromEnvironment(), LanguageType::CHINESE);
    env.set("LC_ALL", "de_DE");
    EXPECT_EQ(Device::languageFromEnvironment(), LanguageType::GERMAN);
    env.set("LC_ALL", "");  // empty means unset
    // The lookup moves on to LC_MESSAGES, still zh_CN, before it would get to LANG, which is
    // fr_FR.
    EXPECT_EQ(Device::languageFromEnvironment(), LanguageType::CHINESE);
    EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::CHINESE);
}

TEST(Device, TheSettingWinsOverTheLocale) {
    LocaleEnvironment env;
    env.set("LANG", "zh_CN.UTF-8");
    EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::CHINESE);
    // The unrelated "--level" pair is passed over, and "--language" takes the argument after it as
    // its value.
    EXPECT_TRUE(Device::applyArguments({"velk", "--level", "3", "--language", "en"}));
    EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::ENGLISH);
    EXPECT_TRUE(Device::applyArguments({"velk", "--language=zh_TW"}));
    EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::CHINESE);
    EXPECT_TRUE(Device::setLanguageFromSetting("French"));
    EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::FRENCH);

    velk::LogCapture log;
    // A refused value leaves French in force. The false result of applyArguments covers both a
    // missing value, which is logged, and a command line without the option.
    EXPECT_FALSE(Device::setLanguageFromSetting("klingon"));
    EXPECT_FALSE(Device::applyArguments({"velk", "--language"}));
    EXPECT_FALSE(Device::applyArguments({"velk"}));
    EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::FRENCH);
    EXPECT_EQ(log.count("unknown language \"klingon\""), 1u);
    EXPECT_EQ(log.count("--language needs a value"), 1u);

    Device::reset();
    EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::CHINESE);
}

TEST(Device, TheCountryIsTheTerritoryOfTheSettingElseOfTheLocale) {
    const struct {
        const char* locale;
        // The part after the language counts only if it is two letters long, and it comes back in
        // upper case: "zh-tw" gives "TW", while "Hant" and "DEU" give nothing.
        const char* territory;
    } cases[] = {
        {"zh_CN.UTF-8", "CN"}, {"zh_TW", "TW"},      {"zh-tw", "TW"},
        {"en_GB@euro", "GB"},  {"zh_HK.Big5", "HK"}, {"zh", ""},
        {"C.UTF-8", ""},       {"POSIX", ""},        {"", ""},
        {"zh-Hant-TW", ""},    {"de_DEU", ""},       {"sr_RS@latin", "RS"},
    };
    for (const auto& c : cases) EXPECT_EQ(Device::territoryFromLocale(c.locale), c.territory) << c.locale;

    LocaleEnvironment env;
    EXPECT_EQ(Device::getCurrentCountry(), "");
    env.set("LANG", "zh_CN.UTF-8");
    EXPECT_EQ(Device::getCurrentCountry(), "CN");
    // A language alone keeps the locale's country; one with a territory brings its own.
    EXPECT_TRUE(Device::setLanguageFromSetting("zh"));
    EXPECT_EQ(Device::getCurrentCountry(), "CN");
    EXPECT_TRUE(Device::setLanguageFromSetting("zh_TW"));
    EXPECT_EQ(Device::getCurrentCountry(), "TW");
    // Without this the zh_TW setting would still supply "TW" and hide the new LC_ALL.
    Device::reset();
    env.set("LC_ALL", "en_US.UTF-8");
    EXPECT_EQ(Device::getCurrentCountry(), "US");
}
