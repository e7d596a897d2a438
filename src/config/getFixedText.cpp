/*
 * Chooses between the caller's English and the language table, which is not consulted unless the
 * device is Chinese.
 */
#include "config/getFixedText.h"

#include "config/getLanguageText.h"

#include "engine/services/Device.h"

std::string getFixedText(int id, const std::string& english) {
    if (velk::Device::getCurrentLanguage() != velk::LanguageType::CHINESE) return english;
    std::string text = getLanguageText(id);
    return text.empty() ? english : text;
}
