#pragma once

// What the info dialog's frame and its three tabs (InfoDialog*.cpp) share: the item layouts and
// font, and small helpers for texts, visibility, ids and the tables.

#include "config/formatTableText.h"
#include "config/getFixedText.h"
#include "config/swCsvMgr.h"

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/services/Device.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace InfoDialogParts {

inline constexpr const char* kAchvItem = "UI/AchevementItem.csb";
inline constexpr const char* kFont = "ARLRDBD_0.TTF";

inline std::string number(const char* format, int a, int b = 0) {
    char text[48];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

inline void show(velk::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

inline bool chinese() { return velk::Device::getCurrentLanguage() == velk::LanguageType::CHINESE; }

// What a locked tab shows: "level N unlock" in the device's language.
inline std::string unlockText(int level) {
    return formatTableText(getFixedText(958, "level %d unlock"), {level});
}

inline std::vector<int> sortedIds(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

inline swCsvtask* tasks() { return swCsvMgr::CreateInstance()->GetCsvtask(); }
inline swCsvachievement* achievements() { return swCsvMgr::CreateInstance()->GetCsvachievement(); }

// The picture of what a task or achievement pays (1 gold, 2 tokens, 3 cards, 4 experience) on
// its item's "gold" image; an unknown type keeps the coin.
inline void showRewardIcon(velk::Node* gold, int rewardType) {
    static const char* const icons[] = {"ui/icon_coin.png", "ui/icon_token.png", "ui/icon_card.png",
                                        "ui/icon_exp.png"};
    auto* image = dynamic_cast<velk::ImageView*>(gold);
    if (image == nullptr || rewardType < 1 || rewardType > 4) return;
    image->loadTexture(icons[rewardType - 1]);
}

// Places a tab's list (anchored at its lower-left corner, in [content]) so that it is centred on
// the frame picture drawn behind the content.
inline void centreOnFrame(velk::Node* list, const velk::Node* content, const velk::Node* frame) {
    if (list == nullptr || content == nullptr) return;
    const velk::Size& size = list->getContentSize();
    velk::Vec2 centre(content->getContentSize().width / 2, content->getContentSize().height / 2);
    if (frame != nullptr) {
        const velk::Size& box = frame->getContentSize();
        centre = content->convertToNodeSpace(
            frame->convertToWorldSpace(velk::Vec2(box.width / 2, box.height / 2)));
    }
    list->setPosition(centre.x - size.width / 2, centre.y - size.height / 2);
}

// The list item a button sits in.
inline velk::Widget* senderItem(velk::Ref* sender) {
    auto* node = dynamic_cast<velk::Node*>(sender);
    return node != nullptr ? dynamic_cast<velk::Widget*>(node->getParent()) : nullptr;
}

}  // namespace InfoDialogParts
