/*
 * Moves the game from one level to the next by tapping as a person would. step runs once a frame,
 * works out what is in front (a teaching hand, else the top dialog, else the map), waits for a
 * human pace and then makes at most one gesture, through onDialog or onMap for the latter two. A
 * true answer means that a gesture was made; after false the same screen is simply tried again
 * later. The count of turns on one front breaks loops, skillsVisited links the map with the start
 * dialog, and stuck ends all further steps.
 */
#include "bot/DialogPilot.h"

#include "bot/PlayerKit.h"
#include "config/swCsvMgr.h"
#include "dialog/BaseDialog.h"
#include "progress/SectionData.h"
#include "progress/SkillData.h"
#include "progress/UserData.h"
#include "screens/StartDialog.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cstdio>

namespace {

// Dialogs pop in over 0.3 s after their delay; a person reads before tapping.
constexpr float kMinPace = 0.6f;
// The count must exceed this, so the ninth turn on the same front is the one that leaves it.
constexpr int kPatience = 8;

// The names in kPlain count as dialogs whatever their class; anything else must be a BaseDialog.
bool isDialog(const velk::Node* node) {
    static const char* const kPlain[] = {"LevelUpDialog", "CompleteDialog"};
    if (dynamic_cast<const BaseDialog*>(node) != nullptr) return true;
    for (const char* name : kPlain) {
        if (node->getName() == name) return true;
    }
    return false;
}

// A widget a finger can press now: shown, switched on, taking touches.
bool pressable(const velk::Node* node) {
    auto* widget = dynamic_cast<const velk::Widget*>(node);
    return widget != nullptr && node->isVisibleInHierarchy() && widget->isEnabled() &&
           widget->isTouchEnabled();
}

// The middle is taken in the node's own space and then converted, so scaling and scrolling are
// already in the point that gets tapped.
velk::Vec2 centreOf(const velk::Node* node) {
    const velk::Size& size = node->getContentSize();
    return node->convertToWorldSpace(velk::Vec2(size.width / 2, size.height / 2));
}

// Searches depth first. A hidden node with the right name is not an answer, but the search still
// goes on below it.
velk::Node* findShown(velk::Node* under, const std::string& name) {
    if (under == nullptr) return nullptr;
    for (velk::Node* child : under->getChildren()) {
        if (child->getName() == name && child->isVisibleInHierarchy()) return child;
        if (velk::Node* found = findShown(child, name)) return found;
    }
    return nullptr;
}

// Whether a widget's centre shows: on the screen and inside every scrolling list around it.
bool insideClip(const velk::Node* node) {
    const velk::Vec2 at = centreOf(node);
    const velk::Size window = velk::Director::getInstance()->getVisibleSize();
    if (at.x < 0 || at.y < 0 || at.x > window.width || at.y > window.height) return false;
    // A row scrolled out of its list can still lie within the window, so the centre must also be
    // inside each ScrollView above it. The corners are sorted in case the list is mirrored.
    for (const velk::Node* up = node->getParent(); up != nullptr; up = up->getParent()) {
        if (dynamic_cast<const velk::ScrollView*>(up) == nullptr) continue;
        const velk::Size& size = up->getContentSize();
        const velk::Vec2 a = up->convertToWorldSpace(velk::Vec2(0, 0));
        const velk::Vec2 b = up->convertToWorldSpace(velk::Vec2(size.width, size.height));
        if (at.x < std::min(a.x, b.x) || at.x > std::max(a.x, b.x) || at.y < std::min(a.y, b.y) ||
            at.y > std::max(a.y, b.y))
            return false;
    }
    return true;
}

// The topmost dialog among a node's children (highest z, then the last added).
velk::Node* topDialog(velk::Node* under, velk::Node* best) {
    // On equal z the later child wins through >=. Taking `best` as an argument lets calls be
    // chained over several parents, and a null parent just passes it on.
    if (under == nullptr) return best;
    for (velk::Node* child : under->getChildren()) {
        if (!isDialog(child) || !child->isVisible()) continue;
        if (best == nullptr || child->getLocalZOrder() >= best->getLocalZOrder()) best = child;
    }
    return best;
}

}  // namespace

// The order of the names is the order of preference. A button that is found but cannot be pressed
// now counts as absent, and the next name gets its turn.
bool DialogPilot::tapFirst(velk::Node* under, std::initializer_list<const char*> names, Finger& finger) {
    for (const char* name : names) {
        velk::Node* widget = under != nullptr ? under->findDescendantByName(name) : nullptr;
        if (widget == nullptr || !pressable(widget)) continue;
        finger.tap(centreOf(widget));
        return true;
    }
    return false;
}

bool DialogPilot::step(float dt, Finger& finger) {
    if (stuck) return false;
    velk::Director* director = velk::Director::getInstance();
    // The wait restarts during a scene change, so a new screen is not tapped on time gathered
    // before it appeared.
    if (director->isInTransition() || director->hasPendingSceneChanges()) {
        waited = 0.0f;
        return false;
    }
    velk::Scene* running = director->getRunningScene();
    if (running == nullptr) return false;
    velk::Node* map = running->getChildByName("SectionScene");
    // The scene's own dialogs are looked at first and then the map's, so at equal z the one on the
    // map wins.
    velk::Node* dialog = topDialog(map, topDialog(running, nullptr));
    velk::Node* hand = findShown(running, "teach_animation");
    // The hand outranks any dialog, as its tap is the one the lesson points to.
    const std::string now = hand != nullptr     ? "teach"
                            : dialog != nullptr ? dialog->getName()
                            : map != nullptr    ? "map"
                                                : "";
    // Fronts are told apart by name alone, so two dialogs of one name in a row share the wait and
    // the count.
    if (now != front) {
        front = now;
        waited = 0.0f;
        tapsOnFront = 0;
    }
    waited += dt;
    // With a reaction time of 0.7 s the pace is 1.05 s; with 0.25 s the product is only 0.375 s,
    // so the minimum of 0.6 s holds.
    if (waited < std::max(kMinPace, 1.5f * profile.reactionSeconds)) return false;
    waited = 0.0f;
    // A screen that stays in front through many taps is left the way a player would leave it.
    if (++tapsOnFront > kPatience && dialog != nullptr && hand == nullptr) {
        // Starting the count again gives the normal handling another eight turns if leaving did
        // not work.
        tapsOnFront = 0;
        if (tapFirst(dialog, {"btn_close", "btn_home"}, finger)) return true;
        finger.tap(velk::Vec2(8.0f, 8.0f));
        return true;
    }
    if (hand != nullptr) {
        // A node's position is in its parent's space, so the parent does the conversion.
        finger.tap(hand->getParent()->convertToWorldSpace(hand->getPosition()));
        return true;
    }
    if (dialog != nullptr) return onDialog(dialog, finger);
    if (map != nullptr) return onMap(map, finger);
    return false;
}

// The dialog's node name picks the handling. The named cases come before the general one at the
// end, which would otherwise press whichever of its buttons it found.
bool DialogPilot::onDialog(velk::Node* dialog, Finger& finger) {
    const std::string& name = dialog->getName();
    if (name == "WinDialog" || name == "LoseDialog") {
        // The gift package first: open it, then collect; then on to the next level (or home).
        if (tapFirst(dialog, {"btn_collect"}, finger)) return true;
        // This comes after the collect button and before the next button, so the package is dealt
        // with before the dialog is left.
        if (findShown(dialog, "giftAnime") != nullptr) {
            finger.tap(velk::Vec2(velk::Director::getInstance()->getVisibleSize().width / 2,
                                  velk::Director::getInstance()->getVisibleSize().height / 2));
            return true;
        }
        return tapFirst(dialog, {"btn_next", "btn_close"}, finger);
    }
    if (name == "FailDialog") {
        // `starts` counts only taps that really went out, so an unpressable button does not add a
        // level start.
        if (!tapFirst(dialog, {"btn_replay"}, finger)) return false;
        ++starts;
        return true;
    }
    if (name == "StartDialog") return onStartDialog(dialog, finger);
    if (name == "AddLoveDialog") return onLives(dialog, finger);
    if (name == "InfoDialog") return onSkills(dialog, finger);
    // No tap is made here, but step still counts the turns, so a CompleteDialog that stays up is
    // left through its patience rule.
    if (name == "CompleteDialog") return false;
    if (tapFirst(dialog, {"btn_recive", "receive", "btn_ok", "btn_close"}, finger)) return true;
    // A dialog without a button of its own closes on a tap on its backdrop.
    finger.tap(velk::Vec2(8.0f, 8.0f));
    return true;
}

// Takes one tap per call: the prop is picked on one turn, and play is pressed on a later turn,
// when the box is found selected.
bool DialogPilot::onStartDialog(velk::Node* dialog, Finger& finger) {
    auto* start = dynamic_cast<StartDialog*>(dialog);
    if (start != nullptr) {
        // The one prop the level calls for, when the gold covers it.
        const int prop = PlayerKit::propFor(start->getLevel());
        const int price = swCsvMgr::CreateInstance()->GetCsveffect()->Getpride(prop);
        // A prop of 0 means that none is wanted, and the loop is then skipped. A slot with another
        // tag is passed over.
        for (int slot = 1; prop != 0 && slot <= 6; ++slot) {
            char name[16];
            std::snprintf(name, sizeof name, "prop%d", slot);
            velk::Node* node = dialog->findDescendantByName(name);
            if (node == nullptr || node->getTag() != prop || !pressable(node)) continue;
            auto* box = dynamic_cast<velk::CheckBox*>(node->getChildByName("select"));
            // The right slot has been found, so a selected box, a missing box or too little gold
            // ends the search and play is pressed without a new choice.
            if (box == nullptr || box->isSelected() ||
                !UserData::CreateInstance()->hasGold(static_cast<unsigned>(price)))
                break;
            finger.tap(centreOf(node));
            return true;
        }
    }
    if (!tapFirst(dialog, {"btn_play"}, finger)) return false;
    // Cleared here so that the next stay on the map may look at the skills again.
    skillsVisited = false;
    ++starts;
    return true;
}

bool DialogPilot::onLives(velk::Node* dialog, Finger& finger) {
    // The first offer the gold covers; without one there is nothing left to play with.
    if (velk::Node* list = dialog->findDescendantByName("list")) {
        // The order of the list decides between several offers that can be pressed.
        for (velk::Node* item : list->getChildren()) {
            velk::Node* buy = item->findDescendantByName("btn_buy");
            if (buy != nullptr && pressable(buy)) {
                finger.tap(centreOf(buy));
                return true;
            }
        }
    }
    if (tapFirst(dialog, {"btn_buy"}, finger)) return true;
    // Settled before the closing tap, which is therefore the last gesture when no life is left:
    // step then answers false from its first line. With a life in hand the dialog is just closed
    // and play goes on.
    stuck = !UserData::CreateInstance()->hasLove(1);
    return tapFirst(dialog, {"btn_close"}, finger);
}

// A skill the player owns that sits in neither slot, while a slot is free.
bool wantsSkill(int id) {
    // A slot holding 0 is free. With slots 3 and 0, skill 3 is not wanted because it is already in
    // one, while an unlocked skill 5 is.
    SkillData* skills = SkillData::CreateInstance();
    const bool slotFree = skills->getSkill1ID() == 0 || skills->getSkill2ID() == 0;
    return slotFree && id > 0 && skills->getSkillUnlock(id) && id != skills->getSkill1ID() &&
           id != skills->getSkill2ID();
}

bool DialogPilot::onSkills(velk::Node* dialog, Finger& finger) {
    // Equip owned skills while a slot is free (the item of a skill equips it), scrolling the list
    // to one that is out of sight; then close.
    velk::Node* shown = nullptr;
    velk::Node* hidden = nullptr;
    std::vector<velk::Node*> todo{dialog};
    while (!todo.empty()) {
        velk::Node* n = todo.back();
        todo.pop_back();
        for (velk::Node* c : n->getChildren()) todo.push_back(c);
        // A btn_upgrade child marks a node as a skill item, and its tag is then the skill's id.
        if (n->getChildByName("btn_upgrade") == nullptr || !pressable(n) || !wantsSkill(n->getTag()))
            continue;
        velk::Node*& slot = insideClip(n) ? shown : hidden;
        // The walk does not follow the order on screen, so the lowest id is kept for each of the
        // two cases, which makes the choice repeatable.
        if (slot == nullptr || n->getTag() < slot->getTag()) slot = n;
    }
    if (shown != nullptr) {
        finger.tap(centreOf(shown));
        return true;
    }
    // Reached only when no wanted item is in view. The nearest list around the item is dragged by
    // 250, towards larger y when the item's y is below the middle and the other way otherwise.
    // Nothing is remembered, so an item still out of sight gets another drag on a later turn.
    if (hidden != nullptr) {
        for (velk::Node* up = hidden->getParent(); up != nullptr; up = up->getParent()) {
            if (dynamic_cast<velk::ScrollView*>(up) == nullptr) continue;
            const velk::Vec2 middle = centreOf(up);
            const float way = centreOf(hidden).y < middle.y ? 250.0f : -250.0f;
            finger.drag(middle, middle + velk::Vec2(0.0f, way));
            return true;
        }
    }
    // Nothing is left to equip, so a tap in the corner closes the dialog.
    finger.tap(velk::Vec2(8.0f, 8.0f));
    return true;
}

// Skills come before the level, as starting the level leaves the map.
bool DialogPilot::onMap(velk::Node* map, Finger& finger) {
    // An owned skill left out of a free slot: the skills screen first, once per visit.
    bool owned = false;
    for (int id : swCsvMgr::CreateInstance()->GetCsvskill()->GetIDs()) owned = owned || wantsSkill(id);
    if (owned && !skillsVisited) {
        if (velk::Node* button = map->findDescendantByName("btn_skill");
            button != nullptr && pressable(button)) {
            // Set before the tap, so a skill that could not be equipped does not send the player
            // back to the skills screen over and over. Pressing play in the start dialog clears
            // it.
            skillsVisited = true;
            finger.tap(centreOf(button));
            return true;
        }
    }
    const int level = SectionData::CreateInstance()->getCurSection();
    std::vector<velk::Node*> todo{map};
    while (!todo.empty()) {
        velk::Node* n = todo.back();
        todo.pop_back();
        for (velk::Node* c : n->getChildren()) todo.push_back(c);
        // The tag alone is not enough, since other nodes may carry the same number; the
        // level_unlock child marks a level's node.
        if (n->getTag() != level || n->getChildByName("level_unlock") == nullptr || !pressable(n)) continue;
        // A level out of view is not tapped. The walk goes on, and if nothing else fits the answer
        // is false.
        if (!insideClip(n)) continue;
        finger.tap(centreOf(n));
        return true;
    }
    return false;
}
