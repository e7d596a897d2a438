/*
 * Puts earned points on the scene's background as a number with a plus sign and sets both rising.
 * show uses a popup the scene keeps, or builds one for this call when the scene keeps none, then
 * sets text, scale and place. keepInWindow shifts the number before the plus is placed, because
 * the plus takes its spot from the number's final one.
 */
#include "chain/ScorePopup.h"

#include "chain/ChainReports.h"
#include "chain/ScorePopups.h"

#include "engine/core/Director.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace {

// Starts fully transparent, so the node is not seen at full strength before the fade-in takes
// hold.
void rise(velk::Node* node, velk::Action* action) {
    node->setOpacity(0);
    node->runAction(action);
}

// Points earned at the window's edge would be cut: the number, its plus sign and its rise stay
// inside the visible window, a margin from each edge.
void keepInWindow(velk::LabelAtlas& label, const velk::Sprite* plus, const velk::Node& bg) {
    constexpr float kMargin = 8.0f;
    const velk::Director* director = velk::Director::getInstance();
    const velk::Vec2 origin = director->getVisibleOrigin();
    const velk::Size window = director->getVisibleSize();
    // Both corners are turned into bg's space, the space the label's position is in, so they can
    // be compared and subtracted directly.
    const velk::Vec2 low = bg.convertToNodeSpace(origin + velk::Vec2(kMargin, kMargin));
    const velk::Vec2 high = bg.convertToNodeSpace(origin + velk::Vec2(window.width, window.height) -
                                                  velk::Vec2(kMargin, kMargin));
    const velk::Size size = label.getContentSize();
    const float width = size.width * label.getScaleX();
    const float height = size.height * label.getScaleY();
    const float plusWidth = plus != nullptr ? plus->getContentSize().width * plus->getScaleX() : 0.0f;
    const velk::Vec2& anchor = label.getAnchorPoint();
    velk::Vec2 at = label.getPosition();
    const float left = at.x - anchor.x * width - plusWidth;
    const float right = at.x + (1 - anchor.x) * width;
    const float bottom = at.y - anchor.y * height;
    // The room for the rise is counted in advance: with high.y at 700, a number whose top is at
    // 650 would reach 760 and is moved down by 60.
    const float top = at.y + (1 - anchor.y) * height + ScorePopups::kRise;
    // Only one side is corrected per axis. When the popup is too large for both, the left edge
    // wins here and the top edge below.
    if (left < low.x) at.x += low.x - left;
    else if (right > high.x) at.x -= right - high.x;
    if (top > high.y) at.y -= top - high.y;
    else if (bottom < low.y) at.y += low.y - bottom;
    label.setPosition(at);
}

}  // namespace

void ScorePopup::show(int points, const velk::Vec2& position, const velk::Node* from, float scale,
                      float riseTime, float fadeTime) {
    ChainReports* scene = ChainReports::running();
    velk::Node* bg = scene != nullptr ? scene->getBg() : nullptr;
    if (bg == nullptr) return;
    ScorePopups* kept = scene->getScorePopups();
    ScorePopups::Popup single;
    if (kept == nullptr) single = ScorePopups::make(riseTime, fadeTime);
    const ScorePopups::Popup& popup = kept != nullptr ? kept->take(riseTime, fadeTime) : single;
    velk::LabelAtlas* label = popup.label.get();
    if (label == nullptr) return;
    label->setString(std::to_string(points));
    // A kept popup still has the text, scale and raised position of its last showing, so all three
    // are set anew.
    label->setScale(scale);
    velk::Vec2 world = from != nullptr ? from->convertToWorldSpace(position) : position;
    label->setPosition(bg->convertToNodeSpace(world));
    velk::Sprite* plus = popup.plus.get();
    if (plus != nullptr) plus->setScale(scale);
    keepInWindow(*label, plus, *bg);
    bg->addChild(label, 100);
    rise(label, popup.labelRise.get());

    if (plus == nullptr) return;
    // In the label's own space, left of its edge by half the plus and at half its height: a plus
    // 20 wide and a label 32 high give (-10, 16). The conversion below applies the label's scale,
    // which is also the plus's.
    velk::Vec2 corner(-plus->getContentSize().width / 2, label->getContentSize().height / 2);
    plus->setPosition(bg->convertToNodeSpace(label->convertToWorldSpace(corner)));
    bg->addChild(plus, 100);
    rise(plus, popup.plusRise.get());
}
