/*
 * Sends coins from a reward to the map's gold counter and keeps count of the redraws still owed.
 * Each start adds one to the count; the last coin's landing takes it off and redraws, while finish
 * settles whatever is left. The coins' callbacks use this object, so it must live as long as their
 * actions can run.
 */
#include "dialog/CoinFlight.h"

#include "dialog/SectionRefresh.h"

#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/EaseSineIn.h"
#include "engine/core/MoveTo.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/ScaleTo.h"
#include "engine/core/Sequence.h"
#include "engine/core/Spawn.h"
#include "engine/ui/Sprite.h"

namespace {

constexpr int kCoins = 5;

}  // namespace

void CoinFlight::start(velk::Node* dialog, const velk::Node* from, const velk::Vec2& offset, float scale) {
    SectionRefresh* map = SectionRefresh::find();
    if (map == nullptr) return;
    ++flying;
    if (from == nullptr) {
        // The count was raised just above because land does nothing at zero; this call brings it
        // back down and redraws.
        land();
        return;
    }
    const velk::Vec2 start = dialog->convertToNodeSpace(from->convertToWorldSpace(offset));
    const velk::Vec2 end = dialog->convertToNodeSpace(map->getGoldPos());
    // Coin i leaves after 0.1 * i seconds and flies for 1 s, so the fifth lands last, at about 1.4
    // s. The falling z-order keeps earlier coins above later ones.
    for (int i = 0; i < kCoins; ++i) {
        velk::Sprite* coin = velk::Sprite::createWithSpriteFrameName("coinicon.png");
        // Without the picture an empty sprite still carries the landing.
        if (coin == nullptr) coin = velk::Sprite::create();
        if (coin == nullptr) continue;
        coin->setScale(scale);
        coin->setPosition(start);
        dialog->addChild(coin, 10 - i);
        // The last coin redraws before it goes, so the redraw is not lost with it.
        const bool last = i == kCoins - 1;
        coin->runAction(velk::Sequence::create(
            velk::DelayTime::create(0.1f * static_cast<float>(i)),
            velk::Spawn::create(velk::ScaleTo::create(1.0f, 1.0f),
                                velk::EaseSineIn::create(velk::MoveTo::create(1.0f, end))),
            velk::CallFunc::create([this, last] {
                if (last) land();
            }),
            velk::RemoveSelf::create()));
    }
}

void CoinFlight::land() {
    if (flying == 0) return;
    --flying;
    if (SectionRefresh* map = SectionRefresh::find()) map->updataGold();
}

// Several flights still under way need just one redraw, as the counter shows the total. Zeroing
// the count also turns a later land into a no-op.
void CoinFlight::finish() {
    if (flying == 0) return;
    flying = 0;
    if (SectionRefresh* map = SectionRefresh::find()) map->updataGold();
}
