/*
 * Finds layout faults by walking the node tree in draw order and comparing boxes in world
 * coordinates. visit sorts the children and calls visitSelf, which tests a node by itself and
 * gathers texts and buttons in a Walk; a full-window cover met later empties those lists again.
 * Once the walk is over, checkPairs looks for overlaps among what is left. checkTracks works apart
 * from this: it samples points along the ball tracks of a level and holds them against the window
 * and the HUD.
 */
#include "tools/gallery/LayoutCheck.h"

#include "chain/GameLine.h"
#include "game/GameScene.h"
#include "level/CurveInfo.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFrame.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using velk::Rect;

// A gathered text or button, its box already cut to the clip. The node is borrowed from the scene,
// and for a button's own title it is the button.
struct Seen {
    const velk::Node* node;
    Rect box;
    std::string path;
};

// What the player sees above the last full-window backdrop (texts), and can tap above the last
// full-window widget that takes every touch (buttons).
struct Walk {
    Rect visible;
    std::vector<Seen> texts;
    std::vector<Seen> buttons;
    std::vector<LayoutFault> faults;
};

// Boxes that lie apart or only touch give a zero size, never a negative one, so callers can
// compare width and height directly. Spans 0 to 100 and 80 to 150 share 80 to 100, which is 20
// wide.
Rect intersection(const Rect& a, const Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX());
    const float maxY = std::min(a.getMaxY(), b.getMaxY());
    if (maxX <= minX || maxY <= minY) return Rect(minX, minY, 0.0f, 0.0f);
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Half a pixel or less on either axis counts as nothing, so rounding leftovers do not pass for
// visible parts.
bool isEmpty(const Rect& r) { return r.size.width <= 0.5f || r.size.height <= 0.5f; }

// How far [inner] sticks out of [outer] on each axis (0 when inside).
velk::Vec2 excess(const Rect& inner, const Rect& outer) {
    // The larger side is taken, not the sum: a span of 0 to 110 in one of 5 to 100 sticks out by 5
    // and by 10, and gives 10.
    const float x = std::max({0.0f, outer.getMinX() - inner.getMinX(), inner.getMaxX() - outer.getMaxX()});
    const float y = std::max({0.0f, outer.getMinY() - inner.getMinY(), inner.getMaxY() - outer.getMaxY()});
    return {x, y};
}

bool isBlank(const std::string& text) {
    // all_of is true for an empty string, so a text without any characters is blank too.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n' || c == '\t'; });
}

bool isAncestor(const velk::Node* ancestor, const velk::Node* node) {
    // The climb starts at the parent, so a node is not its own ancestor.
    for (const velk::Node* up = node->getParent(); up != nullptr; up = up->getParent()) {
        if (up == ancestor) return true;
    }
    return false;
}

// The first cast that succeeds names the node, so the order decides for a node that fits several
// types.
std::string typeName(const velk::Node& node) {
    if (dynamic_cast<const velk::Button*>(&node)) return "<Button>";
    if (dynamic_cast<const velk::Text*>(&node)) return "<Text>";
    if (dynamic_cast<const velk::ImageView*>(&node)) return "<ImageView>";
    if (dynamic_cast<const velk::Layout*>(&node)) return "<Layout>";
    if (dynamic_cast<const velk::Sprite*>(&node)) return "<Sprite>";
    if (dynamic_cast<const velk::Label*>(&node)) return "<Label>";
    if (dynamic_cast<const velk::LabelAtlas*>(&node)) return "<LabelAtlas>";
    return "<Node>";
}

// The text a node shows, or null when it is no text.
const std::string* shownText(const velk::Node& node) {
    if (const auto* text = dynamic_cast<const velk::Text*>(&node)) return &text->getString();
    if (const auto* label = dynamic_cast<const velk::Label*>(&node)) return &label->getString();
    if (const auto* atlas = dynamic_cast<const velk::LabelAtlas*>(&node)) return &atlas->getString();
    if (const auto* atlas = dynamic_cast<const velk::TextAtlas*>(&node)) return &atlas->getString();
    return nullptr;
}

// Where a text's letters are: inside a fixed area the rendered text sits by its alignment.
Rect inkBox(const velk::Text& text) {
    const velk::Size area = text.getContentSize();
    const velk::Size ink = text.getAutoRenderSize();
    // Without a fixed area, or with ink as wide as the area, alignment moves nothing sideways and
    // the whole box is used.
    if (text.getTextAreaSize().width <= 0.0f || ink.width >= area.width) return LayoutCheck::worldBox(text);
    float x = 0.0f;
    if (text.getTextHorizontalAlignment() == velk::Text::HAlign::CENTER) x = (area.width - ink.width) / 2;
    if (text.getTextHorizontalAlignment() == velk::Text::HAlign::RIGHT) x = area.width - ink.width;
    // y grows upwards, so top alignment starts at the area's height less that of the ink. In an
    // area of 200 x 50, ink of 80 x 30 sits at x 60, y 10 when centred both ways, and at x 0, y 20
    // when left and top.
    float y = area.height - ink.height;
    if (text.getTextVerticalAlignment() == velk::Text::VAlign::CENTER) y = (area.height - ink.height) / 2;
    if (text.getTextVerticalAlignment() == velk::Text::VAlign::BOTTOM) y = 0.0f;
    // Ink taller than its area would start below zero; here it is held to the area, and checkText
    // finds the excess from the raw sizes.
    return text.getNodeToWorldTransform().apply(
        Rect(x, std::max(y, 0.0f), ink.width, std::min(ink.height, area.height)));
}

bool showsPlaceholder(const velk::Node& node) {
    if (const auto* image = dynamic_cast<const velk::ImageView*>(&node))
        return image->getSpriteFrame() != nullptr && image->getSpriteFrame()->isPlaceholder();
    if (const auto* sprite = dynamic_cast<const velk::Sprite*>(&node))
        return sprite->getSpriteFrame() != nullptr && sprite->getSpriteFrame()->isPlaceholder();
    if (const auto* button = dynamic_cast<const velk::Button*>(&node))
        return button->getNormalFrame() != nullptr && button->getNormalFrame()->isPlaceholder();
    return false;
}

// A picture that a text can sit on: the text belongs inside it.
bool isPicture(const velk::Node& node) {
    if (const auto* image = dynamic_cast<const velk::ImageView*>(&node))
        return image->getSpriteFrame() != nullptr;
    if (dynamic_cast<const velk::Button*>(&node)) return true;
    if (const auto* layout = dynamic_cast<const velk::Layout*>(&node)) {
        // A scene is ruled out before its background is looked at, so the root never counts as a
        // panel.
        if (dynamic_cast<const velk::Scene*>(&node)) return false;
        return !layout->getBackGroundImageName().empty();
    }
    return false;
}

bool coversWindow(const Rect& box, const Rect& visible) {
    // The window is the inner box here: the question is how far it sticks out of the node.
    const velk::Vec2 out = excess(visible, box);
    return out.x <= LayoutCheck::kTolerance && out.y <= LayoutCheck::kTolerance;
}

// A full-window dimmer: what was drawn before it is covered.
bool isBackdrop(const velk::Node& node) {
    const auto* layout = dynamic_cast<const velk::Layout*>(&node);
    if (layout == nullptr || layout->getBackGroundColorType() == velk::Layout::BackGroundColorType::NONE)
        return false;
    // The colour's opacity is scaled by that of the node: 150 at a displayed 255 stays 150 and
    // counts, at 128 it falls to 75 and does not. A dimmer that is still faint therefore hides
    // nothing yet.
    return layout->getBackGroundColorOpacity() * layout->getDisplayedOpacity() / 255 >= 100;
}

// A full-window widget that swallows every touch: nothing drawn before it can be tapped.
bool takesEveryTouch(const velk::Node& node) {
    const auto* widget = dynamic_cast<const velk::Widget*>(&node);
    // Buttons are left out, so a window-sized button joins the list without emptying it.
    return widget != nullptr && widget->isTouchEnabled() && widget->isSwallowTouches() &&
           dynamic_cast<const velk::Button*>(&node) == nullptr;
}

void addFault(Walk& walk, const char* kind, const std::string& path, const std::string& other,
              velk::Vec2 by) {
    walk.faults.push_back({kind, path, other, by.x, by.y});
}

void checkText(Walk& walk, const velk::Node& node, const Rect& ink, const std::string& path, bool clipped) {
    // Compares the rendered size with the fixed area in the text's own units, so the scale of a
    // parent has no effect. It comes before the test for clipping, so a text half scrolled out of
    // a list is measured too.
    if (const auto* text = dynamic_cast<const velk::Text*>(&node);
        text != nullptr && text->getTextAreaSize().width > 0) {
        const velk::Size area = text->getTextAreaSize();
        const velk::Size ink_ = text->getAutoRenderSize();
        const velk::Vec2 by(std::max(0.0f, ink_.width - area.width),
                            std::max(0.0f, ink_.height - area.height));
        if (by.x > LayoutCheck::kTolerance || by.y > LayoutCheck::kTolerance)
            addFault(walk, "text overflows its box", path, path, by);
    }
    if (clipped) return;
    const velk::Vec2 out = excess(ink, walk.visible);
    if (out.x > LayoutCheck::kTolerance || out.y > LayoutCheck::kTolerance)
        addFault(walk, "text leaves the window", path, "window", out);
    // The panel is the nearest picture above the text that holds its centre. Pictures that miss
    // the centre are passed over, so a caption beside its icon is not measured against the icon.
    // The loop stops at the first panel, so a text gives at most one such fault.
    const velk::Vec2 centre(ink.getMidX(), ink.getMidY());
    for (const velk::Node* up = node.getParent(); up != nullptr; up = up->getParent()) {
        if (!isPicture(*up)) continue;
        const Rect box = LayoutCheck::worldBox(*up);
        if (!box.containsPoint(centre)) continue;
        const velk::Vec2 by = excess(ink, box);
        if (by.x > LayoutCheck::kTolerance || by.y > LayoutCheck::kTolerance)
            addFault(walk, "text overflows its panel", path, LayoutCheck::pathOf(*up), by);
        break;
    }
}

void visit(Walk& walk, const velk::Node& node, Rect clip);

void visitSelf(Walk& walk, const velk::Node& node, const Rect& clip) {
    const Rect box = LayoutCheck::worldBox(node);
    if (isEmpty(box)) return;
    // Out of 255, less than 16 is about 6 percent, too faint to count as seen. Such a node also
    // covers nothing, as the return comes before the cover test.
    if (node.getDisplayedOpacity() < 16) return;
    // The lists are emptied before the node itself is added, so only what was drawn earlier is
    // lost. A backdrop drops texts and buttons; a widget that merely catches touches drops the
    // buttons, since texts behind it can still be read.
    if (coversWindow(box, walk.visible)) {
        if (isBackdrop(node)) walk.texts.clear();
        if (isBackdrop(node) || takesEveryTouch(node)) walk.buttons.clear();
    }
    const Rect seen = intersection(box, clip);
    if (isEmpty(seen)) return;
    const bool clipped =
        excess(box, clip).x > LayoutCheck::kTolerance || excess(box, clip).y > LayoutCheck::kTolerance;
    if (showsPlaceholder(node))
        addFault(walk, "placeholder picture", LayoutCheck::pathOf(node), "",
                 {box.size.width, box.size.height});

    if (const std::string* text = shownText(node); text != nullptr && !isBlank(*text)) {
        const auto* ttf = dynamic_cast<const velk::Text*>(&node);
        // The list gets only the part inside the clip, because hidden letters cannot collide with
        // anything on screen. checkText is given the uncut box, so that a panel is compared with
        // the full extent of the text.
        const Rect ink = intersection(ttf != nullptr ? inkBox(*ttf) : box, clip);
        const std::string path = LayoutCheck::pathOf(node);
        checkText(walk, node, ttf != nullptr ? inkBox(*ttf) : box, path, clipped);
        walk.texts.push_back({&node, ink, path});
    }
    if (const auto* button = dynamic_cast<const velk::Button*>(&node)) {
        // A disabled button is not gathered, so it takes no part in the overlap test, but its
        // title is still treated as text.
        if (button->isEnabled()) walk.buttons.push_back({&node, seen, LayoutCheck::pathOf(node)});
        // The title is drawn by the button itself, not as a child.
        const velk::Text* title = button->getTitleRenderer();
        // A title that has a parent is met by the normal walk; adding it here as well would make
        // it overlap itself.
        if (title != nullptr && title->getParent() == nullptr && !isBlank(title->getString())) {
            // With no parent link the title cannot reach world space alone, so its own transform
            // is applied first and the button's after it.
            const Rect ink = node.getNodeToWorldTransform().apply(title->getNodeToParentTransform().apply(
                Rect(0, 0, title->getContentSize().width, title->getContentSize().height)));
            const std::string path = LayoutCheck::pathOf(node) + "/<title>";
            const velk::Vec2 by = excess(ink, box);
            if (!clipped && (by.x > LayoutCheck::kTolerance || by.y > LayoutCheck::kTolerance))
                addFault(walk, "text overflows its panel", path, LayoutCheck::pathOf(node), by);
            walk.texts.push_back({&node, intersection(ink, clip), path});
        }
    } else if (dynamic_cast<const velk::CheckBox*>(&node) != nullptr) {
        walk.buttons.push_back({&node, seen, LayoutCheck::pathOf(node)});
    }
}

void visit(Walk& walk, const velk::Node& node, Rect clip) {
    // Returning here drops the whole subtree, unlike a return in visitSelf, after which the
    // children are still visited.
    if (!node.isVisible()) return;
    if (node.getScaleX() == 0.0f || node.getScaleY() == 0.0f) return;
    // [clip] is a copy, so the narrower area holds for this node and its descendants but not for
    // its siblings.
    if (const auto* layout = dynamic_cast<const velk::Layout*>(&node);
        layout != nullptr && layout->isClippingEnabled())
        clip = intersection(clip, LayoutCheck::worldBox(node));
    if (isEmpty(clip)) return;
    std::vector<const velk::Node*> children(node.getChildren().begin(), node.getChildren().end());
    // The walk must follow the drawing order, because a cover clears what came before it. A stable
    // sort keeps children of equal z-order in their list order. Children with orders 0, -1, 10, 0
    // are visited as -1, then the node itself, then both zeros, then 10.
    std::stable_sort(children.begin(), children.end(), [](const velk::Node* a, const velk::Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(walk, *children[i], clip);
    visitSelf(walk, node, clip);
    for (; i < children.size(); ++i) visit(walk, *children[i], clip);
}

velk::Vec2 overlapOf(const Rect& a, const Rect& b) {
    const Rect both = intersection(a, b);
    return {both.size.width, both.size.height};
}

void checkPairs(Walk& walk) {
    // addFault adds to the faults only, so the references into texts and buttons stay valid
    // through the loops.
    const Walk& top = walk;
    for (size_t i = 0; i < top.texts.size(); ++i) {
        for (size_t j = i + 1; j < top.texts.size(); ++j) {
            const Seen& a = top.texts[i];
            const Seen& b = top.texts[j];
            const velk::Vec2 by = overlapOf(a.box, b.box);
            // Both axes must pass the tolerance: boxes that share a long but very thin strip do
            // not collide.
            if (by.x > LayoutCheck::kTolerance && by.y > LayoutCheck::kTolerance)
                addFault(walk, "texts overlap", a.path, b.path, by);
        }
    }
    for (size_t i = 0; i < top.buttons.size(); ++i) {
        for (size_t j = i + 1; j < top.buttons.size(); ++j) {
            const Seen& a = top.buttons[i];
            const Seen& b = top.buttons[j];
            // A button nested in another one lies on it by its very place in the tree, so such a
            // pair is not compared.
            if (isAncestor(a.node, b.node) || isAncestor(b.node, a.node)) continue;
            const velk::Vec2 by = overlapOf(a.box, b.box);
            if (by.x > LayoutCheck::kTolerance && by.y > LayoutCheck::kTolerance)
                addFault(walk, "buttons overlap", a.path, b.path, by);
        }
    }
}

}  // namespace

std::string LayoutFault::describe() const {
    char size[64];
    std::snprintf(size, sizeof size, "%.0f x %.0f px", overlapX, overlapY);
    std::string line = kind + ": " + path;
    // The second path is left out when it is empty or the same as the first, as for a text too big
    // for its own box. Overlaps join the two with "and"; other kinds read like "text overflows its
    // panel: a past b by 12 x 0 px".
    if (!other.empty() && other != path)
        line += (kind == "texts overlap" || kind == "buttons overlap" ? " and " : " past ") + other;
    return line + " by " + size;
}

Rect LayoutCheck::worldBox(const velk::Node& node) {
    const velk::Size& size = node.getContentSize();
    return node.getNodeToWorldTransform().apply(Rect(0.0f, 0.0f, size.width, size.height));
}

std::string LayoutCheck::pathOf(const velk::Node& node) {
    std::string path;
    // Climbs to the scene, which is left out, and puts each part in front, so the path reads from
    // the top down: a node ok with tag 3 inside panel becomes panel/ok#3.
    for (const velk::Node* at = &node; at != nullptr && dynamic_cast<const velk::Scene*>(at) == nullptr;
         at = at->getParent()) {
        std::string part = at->getName().empty() ? typeName(*at) : at->getName();
        // Level buttons and list items share one name; their tag tells them apart.
        if (at->getTag() > 0) part += "#" + std::to_string(at->getTag());
        path = path.empty() ? part : part + "/" + path;
    }
    return path;
}

std::vector<LayoutFault> LayoutCheck::checkScreen(const velk::Node& root, const Rect& visible) {
    Walk walk;
    walk.visible = visible;
    // The window is the first clip. Pairs wait until the walk is done, because a cover late in the
    // order can still drop texts and buttons gathered before it.
    visit(walk, root, visible);
    checkPairs(walk);
    return walk.faults;
}

std::vector<LayoutFault> LayoutCheck::checkTracks(const GameScene& game, const Rect& visible) {
    std::vector<LayoutFault> faults;
    velk::Node* bg = game.getBg();
    if (bg == nullptr) return faults;
    std::vector<std::pair<std::string, Rect>> hud;
    for (const char* name : {"head", "btn_set", "skill1", "skill2"}) {
        const velk::Node* part = bg->getChildByName(name);
        // Missing or hidden parts are skipped, so a track may run where a button is not shown.
        if (part != nullptr && part->isVisible()) hud.emplace_back(pathOf(*part), worldBox(*part));
    }
    const std::string level =
        (game.getMode() == MODE_ENDLESS ? "endless stage " : "level ") + std::to_string(game.getLevelId());
    int index = 0;
    for (const velk::RefPtr<GameLine>& line : game.getLines()) {
        // Counted before the skip below, so the number stays the line's place in the level even
        // when an earlier line has no curve.
        ++index;
        const CurveInfo* curve = line->getCurve();
        if (curve == nullptr || curve->getCountStep() <= 0) continue;
        // checkEveryTrack cuts the path at " line ", so a change of this wording has to be made
        // there too.
        const std::string track = level + " line " + std::to_string(index);
        // A point of the track, named, against the window and the HUD; each kind once per track.
        std::vector<std::string> reported;
        auto check = [&](const std::string& what, const Rect& box) {
            const velk::Vec2 out = excess(box, visible);
            // The first point that sticks out is reported with its own distance and later ones of
            // the same kind are skipped, so the figure need not be the largest on the track.
            if ((out.x > kTolerance || out.y > kTolerance) &&
                std::find(reported.begin(), reported.end(), what + "window") == reported.end()) {
                faults.push_back({what + " leaves the play area", track, "window", out.x, out.y});
                reported.push_back(what + "window");
            }
            for (const auto& [part, rect] : hud) {
                const velk::Vec2 by = overlapOf(box, rect);
                if (by.x <= kTolerance || by.y <= kTolerance) continue;
                if (std::find(reported.begin(), reported.end(), what + part) != reported.end()) continue;
                faults.push_back({what + " under the HUD", track, part, by.x, by.y});
                reported.push_back(what + part);
            }
        };
        const int steps = curve->getCountStep();
        // A ball on the step: displayed balls are 60 px across.
        auto pointBox = [&](int step) {
            // The point is the centre of the ball: one at 100, 200 gives a box from 70 to 130
            // across and 170 to 230 up.
            const velk::Vec2 at = line->convertToWorldSpace(curve->getPos(step));
            return Rect(at.x - 30.0f, at.y - 30.0f, 60.0f, 60.0f);
        };
        // Step 0 has no point: new balls wait there off-screen and come out at step 1.
        check("start hole", pointBox(1));
        if (const velk::Node* hole = line->getEndHole()) check("end hole", worldBox(*hole));
        // Samples one step in ten, so 25 steps are tested at 1, 11 and 21. The end of the track is
        // covered by the hole's own box above.
        for (int step = 1; step < steps; step += 10) check("path step", pointBox(step));
    }
    return faults;
}
