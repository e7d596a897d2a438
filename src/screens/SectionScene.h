#pragma once

// The level map: a scrolling column of chapter pictures carrying the level buttons, the head
// bar (gold, lives with their refill timer, player level, endless mode), the side menu (daily
// tasks, achievements, skills), the gashapon and app-wall buttons, feature teachings and the
// back key for the dialogs opened over it. One map layer lives under every pushed game scene;
// dialogs and host callbacks find it as the running scene's child "SectionScene".

#include "dialog/SectionRefresh.h"
#include "dialog/TeachOverlay.h"
#include "platform/BannerReceiver.h"

#include "engine/core/KeyCode.h"
#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace velk {
class Button;
class Scene;
class Text;
class TextAtlas;
}  // namespace velk

class SectionScene : public velk::TableViewDataSource,
                     public velk::TableViewDelegate,
                     public velk::Layer,
                     public SectionRefresh,
                     public BannerReceiver {
public:
    static constexpr const char* kLayout = "UI/SectionScene.csb";
    static constexpr int kPoolSize = 31;
    static constexpr int kTeachZ = TeachOverlay::kZOrder;
    static constexpr int kPictureTag = 1;

    static velk::Scene* createScene();
    static SectionScene* create();

    bool init() override;
    void pause() override;
    void resume() override;
    void update(float dt) override;

    // Table view
    velk::Size tableCellSizeForIndex(velk::TableView* table, ssize_t idx) override;
    velk::Size cellSizeForTable(velk::TableView* table) override;
    velk::TableViewCell* tableCellAtIndex(velk::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(velk::TableView* table) override;
    void tableCellWillRecycle(velk::TableView* table, velk::TableViewCell* cell) override;
    void tableCellTouched(velk::TableView*, velk::TableViewCell*) override {}
    void tableCellHighlight(velk::TableView*, velk::TableViewCell*) override {}
    void tableCellUnhighlight(velk::TableView*, velk::TableViewCell*) override {}

    // Refreshes called by dialogs and the bridge
    void updataGold() override;
    void updataLove();
    void initLove() override;
    void updataLoveTime(float elapsed);
    void updataLevel() override;
    void updataMenu() override;
    void updataTips() override;
    void updataEggs() override;
    velk::Vec2 getGoldPos() const override;
    void setAppNum(int num);
    void bannerLoad() override;
    void updataBanner(float height) override;
    void updateBtnMode();
    void updateSectionBtn();

    // Teaching
    bool updataTeach();
    void startTeach(int id);

    // Scroll offset that puts a level at mid-height.
    float caculataItemPrecentInList(int level) const;
    // "mm:ss" of the time left in a refill interval, "FULL" at the cap.
    static std::string loveTimeText(float elapsed, bool full);

    // Handlers
    void addGoldTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void addLoveTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void levelTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void modeTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void dialyTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void achTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void skillTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void eggTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void appTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void sectionTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void keyReleased(velk::KeyCode key);

    // For tests and tools
    velk::Node* getRoot() const { return root; }
    velk::TableView* getTableView() const { return tableView; }
    velk::Node* getTeachOverlay() const { return teach.getLayer(); }
    size_t getPoolCount() const { return buttonPool.size(); }
    float getLoveElapsed() const { return loveElapsed; }
    float getTotalHeight() const { return totalHeight; }
    bool isWaitingForBanner() const { return waitBannerHeight; }
    int getAppNum() const { return appNum; }

protected:
    SectionScene() = default;
    ~SectionScene() override;

private:
    velk::Node* find(const std::string& path) const;
    void initMenu();
    void initHead();
    void initApp();
    void initSectionList();
    void initEgg();
    // The head bar's height: the column ends under it.
    float headHeight() const;
    // The column's edges in the window: the window's own edges unless it is wider.
    float columnLeft() const;
    float columnRight() const;
    void checkReward();
    // The notice that progress is not being saved, once a run (SaveNoticeDialog).
    void showSaveNotice();
    void openDialog(velk::Node* dialog);
    void openByName(const std::string& className, int argument);
    // Removes the teaching overlay; true when there was one.
    bool removeTeach();
    void touchModule(int module, const std::function<void()>& open);
    velk::Node* teachTarget(int id) const;
    velk::Button* takeButton();
    void fillButton(velk::Button* button, int level);
    void addChapterSign(velk::Node* cell, int chapter, const velk::Size& picture);
    void placeCentre(velk::Node* node, const velk::Vec2& world) const;
    int chapterCount() const;

    velk::Node* root = nullptr;
    velk::Text* goldLabel = nullptr;
    velk::Text* loveLabel = nullptr;
    velk::Text* loveTimeLabel = nullptr;
    velk::TextAtlas* levelLabel = nullptr;
    velk::Widget* appButton = nullptr;
    velk::Node* appRed = nullptr;
    velk::Widget* itemTemplate = nullptr;
    int appNum = 0;
    float loveElapsed = 0.0f;
    TeachOverlay teach;  // on the root while shown
    velk::TableView* tableView = nullptr;
    std::vector<velk::RefPtr<velk::Button>> buttonPool;
    bool waitBannerHeight = false;
    bool saveNoticeShown = false;
    float totalHeight = 0.0f;
    float listWidth = 0.0f;
    std::vector<velk::Size> chapterSizes;  // by chapter index (chapter 1 first)
};
