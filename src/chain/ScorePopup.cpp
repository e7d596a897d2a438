#include "chain/ScorePopup.h"

#include "chain/ChainReports.h"

#include "engine/core/DelayTime.h"
#include "engine/core/FadeIn.h"
#include "engine/core/FadeOut.h"
#include "engine/core/MoveBy.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/Sequence.h"
#include "engine/core/Spawn.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace {

void rise(velk::Node* node, float riseTime, float fadeTime) {
    node->setOpacity(0);
    node->runAction(
        velk::Sequence::create(velk::FadeIn::create(0.2f),
                               velk::Spawn::create(velk::MoveBy::create(riseTime, velk::Vec2(0.0f, 110.0f)),
                                                   velk::FadeOut::create(fadeTime)),
                               velk::DelayTime::create(0.0f), velk::RemoveSelf::create()));
}

}  // namespace

void ScorePopup::show(int points, const velk::Vec2& position, const velk::Node* from, float scale,
                      float riseTime, float fadeTime) {
    ChainReports* scene = ChainReports::running();
    velk::Node* bg = scene != nullptr ? scene->getBg() : nullptr;
    if (bg == nullptr) return;
    velk::LabelAtlas* label = velk::LabelAtlas::create(std::to_string(points), "scorenum.png", 22, 32, '0');
    if (label == nullptr) return;
    label->setScale(scale);
    velk::Vec2 world = from != nullptr ? from->convertToWorldSpace(position) : position;
    label->setPosition(bg->convertToNodeSpace(world));
    bg->addChild(label, 100);
    rise(label, riseTime, fadeTime);

    velk::Sprite* plus = velk::Sprite::createWithSpriteFrameName("add.png");
    if (plus == nullptr) return;
    plus->setScale(scale);
    velk::Vec2 corner(-plus->getContentSize().width / 2, label->getContentSize().height / 2);
    plus->setPosition(bg->convertToNodeSpace(label->convertToWorldSpace(corner)));
    bg->addChild(plus, 100);
    rise(plus, riseTime, fadeTime);
}
