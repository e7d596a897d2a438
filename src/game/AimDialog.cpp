/*
 * Shows one of two parts of the same layout and hides the other: the aim picture with its number
 * in MODE_LEVEL, the target score in any other mode. aimNumber needs no instance, so the number
 * can be worked out without a card. The aim widget is remembered in `aimImage`, through which
 * getAimPos and showAimImg work after init.
 */
#include "game/AimDialog.h"

#include "config/getLanguageText.h"
#include "config/swCsvMgr.h"
#include "config/swCsveffect.h"
#include "config/swCsvsection.h"
#include "config/swCsvsectionrandom.h"
#include "dialog/WidgetText.h"

#include "engine/services/Device.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kLayout = "UI/AimDialog.csb";
constexpr const char* kFont = "ARLRDBD_0.TTF";

bool has(const std::vector<int>& effects, int id) {
    return std::find(effects.begin(), effects.end(), id) != effects.end();
}

}  // namespace

AimDialog* AimDialog::create(int level, Game_Mode mode, const std::vector<int>& effects, float delay) {
    return createDialog<AimDialog>(level, mode, effects, delay);
}

// Win type 13 takes its number from the attacks column and ignores effects. The others use winnum,
// raised only for type 11 with effect 5 or type 12 with effect 4: a type 11 level with winnum 20
// and an effect value of 3 gives 23.
int AimDialog::aimNumber(int level, const std::vector<int>& effects) {
    swCsvMgr* tables = swCsvMgr::CreateInstance();
    swCsvsection* section = tables->GetCsvsection();
    const int winType = section->Getwintype(level);
    if (winType == 13) return section->Getattacks(level);
    int number = section->Getwinnum(level);
    if (winType == 11 && has(effects, 5)) number += tables->GetCsveffect()->Getnum(5);
    if (winType == 12 && has(effects, 4)) number += tables->GetCsveffect()->Getnum(4);
    return number;
}

bool AimDialog::init(int level_, Game_Mode mode_, const std::vector<int>& effects, float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    level = level_;
    mode = mode_;
    setName("AimDialog");
    // The card is created even without its layout; `aimImage` then stays null, which the accessors
    // below allow for.
    if (!loadRoot(kLayout)) return true;
    if (auto* des = findByPath<velk::Text>("bg/des")) {
        des->setString(getLanguageText(171));
        // Other languages switch to the named font; Chinese keeps the layout's.
        if (velk::Device::getCurrentLanguage() != velk::LanguageType::CHINESE) des->setFontName(kFont);
    }
    aimImage = findByPath<velk::Widget>("bg/aim");
    velk::Node* target = findByPath("bg/targetscore");
    if (mode == MODE_LEVEL) {
        if (target != nullptr) target->setVisible(false);
        if (aimImage == nullptr) return true;
        const int winType = swCsvMgr::CreateInstance()->GetCsvsection()->Getwintype(level);
        // Types 1 to 7 are ball colours, so 3 gives "ball3.png"; others use an aim picture, so 11
        // gives "aim11.png".
        const std::string frame =
            (winType >= 1 && winType <= 7 ? "ball" : "aim") + std::to_string(winType) + ".png";
        if (auto* image = dynamic_cast<velk::ImageView*>(aimImage))
            image->loadTexture(frame, velk::TextureResType::PLIST);
        // A missing "num" child is passed on as null, which WidgetText::set ignores.
        WidgetText::set(aimImage->getChildByName("num"), std::to_string(aimNumber(level, effects)));
    } else {
        if (aimImage != nullptr) aimImage->setVisible(false);
        if (target != nullptr) {
            // Set explicitly, so the score appears even if the layout stores it hidden.
            target->setVisible(true);
            WidgetText::set(
                target,
                std::to_string(swCsvMgr::CreateInstance()->GetCsvsectionrandom()->Getwinscore(level)));
        }
    }
    return true;
}

// The parent converts, because the position is in its space. Without a parent the raw position is
// returned, and without an image the zero vector.
velk::Vec2 AimDialog::getAimPos() const {
    if (aimImage == nullptr) return velk::Vec2::ZERO;
    velk::Node* parent = aimImage->getParent();
    return parent != nullptr ? parent->convertToWorldSpace(aimImage->getPosition()) : aimImage->getPosition();
}

void AimDialog::showAimImg(bool show) {
    if (aimImage != nullptr) aimImage->setVisible(show);
}
