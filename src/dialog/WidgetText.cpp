/*
 * Picks the setter by the widget's real type; dynamic_cast yields null for a null widget, so
 * neither branch runs.
 */
#include "dialog/WidgetText.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

void WidgetText::set(velk::Node* widget, const std::string& text) {
    if (auto* label = dynamic_cast<velk::Text*>(widget)) label->setString(text);
    else if (auto* digits = dynamic_cast<velk::TextAtlas*>(widget)) digits->setString(text);
}
