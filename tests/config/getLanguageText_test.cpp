/*
 * Checks which column of the language table a lookup reads, given the device language and the
 * country the host reports. The fixture writes a table with one row and installs a RecordingHost;
 * each test then sets the language and scripts the country before it looks a text up. English and
 * French read the English column. Chinese reads the simplified column for the exact country "CN"
 * and the traditional one otherwise, including when the query fails.
 */
#include "config/getLanguageText.h"

#include "config/getFixedText.h"
#include "tests/config/CsvFixture.h"

#include "engine/services/Device.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// The host finds an answer by class, method and signature together, so all three must equal what
// the lookup asks for.
const char* const kCountryClass = "AppActivity";
const char* const kCountryMethod = "getCurrentCountry";
const char* const kCountrySignature = "()Ljava/lang/String;";

class LanguageText : public CsvFixture {
protected:
    // The base SetUp has to run first, because it creates the folder that writeFile writes into.
    void SetUp() override {
        CsvFixture::SetUp();
        // After the id and a name come the simplified, English and traditional texts. 101 is the
        // only id in the table, so any other id tests a missing row.
        writeFile("language.csv",
                  std::string(kHeader) + "101,aim_any,消除%d个球,Crush %d balls,消除%d個球\n");
        auto host = std::make_unique<velk::RecordingHost>();
        // Taken before the move hands the host to the bridge. The pointer is good only as long as
        // the bridge keeps that host.
        _host = host.get();
        velk::HostBridge::getInstance().setHost(std::move(host));
    }

    // nullopt: the host has no such method; a null answer is std::monostate.
    void setCountry(std::optional<velk::HostValue> answer) {
        // Removing the old answer first lets nullopt leave the host without the method even when
        // an earlier case had scripted it.
        _host->removeMethod(kCountryClass, kCountryMethod, kCountrySignature);
        if (answer) _host->setAnswer(kCountryClass, kCountryMethod, kCountrySignature, *answer);
    }

    velk::RecordingHost* _host = nullptr;
};

}  // namespace

TEST_F(LanguageText, DeviceLanguageAndCountryPickTheColumn) {
    struct Case {
        velk::LanguageType language;
        std::optional<velk::HostValue> country;
        std::string text;
    };
    // The comparison is exact: "cn", "CN " with a trailing space and an empty text all give the
    // traditional column. English gives the same text with or without a country.
    const Case cases[] = {
        {velk::LanguageType::ENGLISH, std::string("CN"), "Crush %d balls"},
        {velk::LanguageType::ENGLISH, std::nullopt, "Crush %d balls"},
        {velk::LanguageType::CHINESE, std::string("CN"), "消除%d个球"},
        {velk::LanguageType::CHINESE, std::string("cn"), "消除%d個球"},
        {velk::LanguageType::CHINESE, std::string("TW"), "消除%d個球"},
        {velk::LanguageType::CHINESE, std::string("HK"), "消除%d個球"},
        {velk::LanguageType::CHINESE, std::string("CN "), "消除%d個球"},
        {velk::LanguageType::CHINESE, std::string(""), "消除%d個球"},
        {velk::LanguageType::CHINESE, velk::HostValue{}, "消除%d個球"},  // a null text
        {velk::LanguageType::FRENCH, std::string("CN"), "Crush %d balls"},
    };
    for (const auto& c : cases) {
        velk::Device::setLanguage(c.language);
        setCountry(c.country);
        EXPECT_EQ(getLanguageText(101), c.text) << velk::Device::getLanguageCode(c.language);
    }
}

// A missing row gives an empty string, not another language's text or an error marker.
TEST_F(LanguageText, AMissingIdIsEmptyInEveryLanguage) {
    setCountry(std::string("CN"));
    for (auto language :
         {velk::LanguageType::ENGLISH, velk::LanguageType::CHINESE, velk::LanguageType::FRENCH}) {
        velk::Device::setLanguage(language);
        EXPECT_EQ(getLanguageText(102), "");
        EXPECT_EQ(getLanguageText(0), "");
    }
}

// The words the code writes itself stay exactly the English ones off Chinese devices, and on a
// Chinese one come from the table, falling back to English when the row is missing.
TEST_F(LanguageText, FixedTextsAreEnglishUnlessTheDeviceIsChineseAndTheTableHasTheRow) {
    // Row 101 holds words unlike "Level %d", so the result shows whether the table or the English
    // argument was used. Id 102 has no row, which brings the argument back even on a Chinese
    // device.
    const struct {
        velk::LanguageType language;
        const char* country;
        int id;
        const char* text;
    } cases[] = {
        {velk::LanguageType::ENGLISH, "CN", 101, "Level %d"},
        {velk::LanguageType::FRENCH, "CN", 101, "Level %d"},
        {velk::LanguageType::CHINESE, "CN", 101, "消除%d个球"},
        {velk::LanguageType::CHINESE, "TW", 101, "消除%d個球"},
        {velk::LanguageType::CHINESE, "CN", 102, "Level %d"},
    };
    for (const auto& c : cases) {
        velk::Device::setLanguage(c.language);
        setCountry(std::string(c.country));
        EXPECT_EQ(getFixedText(c.id, "Level %d"), c.text)
            << velk::Device::getLanguageCode(c.language) << c.id;
    }
}

TEST_F(LanguageText, TheCountryIsAskedAtEveryLookupOnChineseDevicesOnly) {
    setCountry(std::string("CN"));
    velk::Device::setLanguage(velk::LanguageType::ENGLISH);
    getLanguageText(101);
    // English needs no country to choose its column, so the host is not asked.
    EXPECT_EQ(_host->countCalls(kCountryClass, kCountryMethod), 0u);

    velk::Device::setLanguage(velk::LanguageType::CHINESE);
    EXPECT_EQ(getLanguageText(101), "消除%d个球");
    setCountry(std::string("TW"));  // no cache: the next lookup sees the new answer
    EXPECT_EQ(getLanguageText(101), "消除%d個球");
    // One query for each of the two Chinese lookups; scripting an answer through setCountry does
    // not count as a call.
    EXPECT_EQ(_host->countCalls(kCountryClass, kCountryMethod), 2u);
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // recorded.
    ASSERT_FALSE(_host->calls().empty());
    EXPECT_EQ(_host->calls().back().signature, kCountrySignature);
    EXPECT_TRUE(_host->calls().back().args.empty());
}

TEST_F(LanguageText, AFailedCountryQueryIsLoggedAndGivesTraditionalChinese) {
    setCountry(std::nullopt);
    velk::Device::setLanguage(velk::LanguageType::CHINESE);
    velk::LogCapture log;
    // The log is checked as well as the text, because a country such as "TW" would give the same
    // column without any failure.
    EXPECT_EQ(getLanguageText(101), "消除%d個球");
    EXPECT_EQ(log.count("AppActivity.getCurrentCountry ()Ljava/lang/String;"), 1u);

    // The same capture keeps running, so the count goes from 1 to 2: first the host lacked the
    // method, now there is no host. _host must not be used after this.
    velk::HostBridge::getInstance().reset();  // no host at all
    EXPECT_EQ(getLanguageText(101), "消除%d個球");
    EXPECT_EQ(log.count("AppActivity.getCurrentCountry ()Ljava/lang/String;"), 2u);
}
