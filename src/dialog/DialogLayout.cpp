/*
 * Makes list rows by cloning a template widget out of an item layout. itemTemplate loads the
 * layout and copies the named widget; fillDescriptionList clones that copy once per entry, sets
 * its picture and text, and appends it to the panel's list.
 */
#include "dialog/DialogLayout.h"

#include "config/getLanguageText.h"
#include "dialog/LayoutLookup.h"

#include "engine/assets/LayoutReader.h"
#include "engine/services/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

velk::Widget* DialogLayout::itemTemplate(const char* file, const char* name) {
    velk::Node* layout = velk::LayoutReader::load(file);
    if (layout == nullptr) {
        velk::logError("%s: item layout could not be loaded; no items are shown", file);
        return nullptr;
    }
    auto* item = dynamic_cast<velk::Widget*>(layout->getChildByName(name));
    if (item == nullptr) {
        velk::logError("%s: item widget \"%s\" is missing; no items are shown", file, name);
        return nullptr;
    }
    // The copy has no parent, so it does not depend on the loaded layout tree it was found in.
    return item->clone();
}

void DialogLayout::fillDescriptionList(velk::Node* panel, const char* layout, const char* itemLayout,
                                       const std::vector<DescriptionRow>& rows,
                                       const DescriptionStyle& style) {
    auto* list = LayoutLookup::get<velk::ListView>(panel, "list", layout);
    velk::Widget* model = itemTemplate(itemLayout, "bg");
    // Both lookups have run by now, so when list and template are both missing, both are logged.
    if (list == nullptr || model == nullptr) return;
    list->setItemsMargin(10);
    list->setScrollBarOpacity(0);
    for (const DescriptionRow& row : rows) {
        velk::Widget* item = model->clone();
        const velk::Size& size = item->getContentSize();
        // A row lacking its icon or text is still added with the rest of its content.
        if (auto* icon = LayoutLookup::get<velk::ImageView>(item, "icon", itemLayout))
            icon->loadTexture(row.icon, velk::TextureResType::PLIST);
        if (auto* des = LayoutLookup::get<velk::Text>(item, "des", itemLayout)) {
            des->setTextAreaSize(style.area);
            if (style.fontSize > 0) des->setFontSize(style.fontSize);
            des->setString(getLanguageText(row.textId));
            // The text is placed relative to the row's width: with a width of 600 and a shift of
            // 20 it sits at x = 380, at half the row's height.
            des->setPosition(velk::Vec2(size.width * 2 / 3 - style.shiftLeft, size.height / 2));
        }
        list->pushBackCustomItem(item);
    }
}
