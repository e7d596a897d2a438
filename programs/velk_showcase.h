#pragma once

// The scene the program shows until the game is wired in: sprites, TTF and digit labels, a
// dialog-like panel with a clipped window, progress bars, an armature and particles, with music
// and effects. A tap bursts fire and plays a sound; a tap on the gift opens it.

#include "engine/assets/Armature.h"
#include "engine/core/Scene.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TableView.h"

#include <vector>

class ShowcaseScene : public velk::Scene, private velk::TableViewDataSource, private velk::TableViewDelegate {
public:
    static ShowcaseScene* create();
    bool init() override;
    void update(float dt) override;

private:
    void buildBackground(const velk::Size& size);
    void buildBalls(const velk::Size& size);
    void buildLabels(const velk::Size& size);
    void buildPanel(const velk::Size& size);
    void buildBars(const velk::Size& size);
    void buildEffects(const velk::Size& size);
    void buildTable(const velk::Size& size);
    void listenForTouches();
    void tapAt(const velk::Vec2& world);
    void openGift();

    // The level column: a table view filled bottom-up.
    velk::Size tableCellSizeForIndex(velk::TableView* table, ssize_t idx) override;
    velk::TableViewCell* tableCellAtIndex(velk::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(velk::TableView* table) override;
    void tableCellTouched(velk::TableView* table, velk::TableViewCell* cell) override;

    velk::Node* _ring = nullptr;
    velk::LabelAtlas* _score = nullptr;
    velk::ProgressTimer* _starBar = nullptr;
    velk::ProgressTimer* _skillBar = nullptr;
    velk::Armature* _gift = nullptr;
    float _time = 0.0f;
    bool _giftOpening = false;
};
