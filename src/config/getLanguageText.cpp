/*
 * Picks the language column for the device and returns that column's text for the id. Asking for
 * the manager first loads any tables still waiting.
 */
#include "config/getLanguageText.h"

#include "config/swCsvMgr.h"

#include "engine/services/Device.h"
#include "engine/services/HostBridge.h"

std::string getLanguageText(int id) {
    swCsvlanguage* table = swCsvMgr::CreateInstance()->GetCsvlanguage();
    if (velk::Device::getCurrentLanguage() != velk::LanguageType::CHINESE) {
        return table->GetEN(id);
    }
    // A failed query answers "", which is not "CN": traditional Chinese.
    const std::string country = velk::HostBridge::getInstance().callStaticStringMethod(
        "AppActivity", "getCurrentCountry", "()Ljava/lang/String;");
    return country == "CN" ? table->GetCH(id) : table->GetTW(id);
}
