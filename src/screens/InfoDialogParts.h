#pragma once

// What the info dialog's frame and its three tabs (InfoDialog*.cpp) share: the item layouts and
// font, and small helpers for texts, visibility, ids and the tables.

#include "config/swCsvMgr.h"

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/services/Device.h"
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

inline std::vector<int> sortedIds(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

inline swCsvtask* tasks() { return swCsvMgr::CreateInstance()->GetCsvtask(); }
inline swCsvachievement* achievements() { return swCsvMgr::CreateInstance()->GetCsvachievement(); }

// The list item a button sits in.
inline velk::Widget* senderItem(velk::Ref* sender) {
    auto* node = dynamic_cast<velk::Node*>(sender);
    return node != nullptr ? dynamic_cast<velk::Widget*>(node->getParent()) : nullptr;
}

}  // namespace InfoDialogParts
