/*
 * Tests the dialogs that mainly inform: the unlock notice, the prop and skill lists, the card
 * note, and the module texts of the grade dialog. Each is created, shown until its opening
 * animation is over, and then compared widget by widget with the tables and the language texts.
 * Texts and layout depend on the device language at creation, so a language has to be set before
 * the dialog is made.
 */
#include "DialogTest.h"
#include "config/getLanguageText.h"
#include "dialog/PropDialog.h"
#include "dialog/UnlockDialog.h"
#include "screens/CardDialog.h"
#include "screens/GradeDialog.h"
#include "screens/SkillInfoDialog.h"

#include "engine/services/AudioEngine.h"
#include "engine/services/AudioRecorder.h"
#include "engine/services/Device.h"
#include "engine/services/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

class InfoDialogsTest : public DialogTest {
protected:
    // Texture names of the panel's images, the icon excepted.
    static std::set<std::string> sideImages(const BaseDialog* dialog) {
        // Only direct children without a name count, which leaves out the icon because it is
        // named. A set ignores the order of the images, and also how often one appears.
        std::set<std::string> names;
        for (velk::Node* node : dialog->getPanel()->getChildren()) {
            auto* image = dynamic_cast<velk::ImageView*>(node);
            if (image != nullptr && image->getName().empty()) names.insert(image->getTextureName());
        }
        return names;
    }
};

TEST_F(InfoDialogsTest, UnlockNoticeShowsTheModuleAndWhatItBrings) {
    struct Case {
        int module;
        std::string icon;
        std::set<std::string> extras;
        std::string text;
    };
    // The level in each text is the module's unlock level from the fixture's table, for example 3
    // for module 2. That module brings no side images, so its set must be empty.
    const Case cases[] = {
        {1,
         "module1.png",
         {"reducedspeed.png", "add10S.png"},
         "Level 1 unlocks Props - helpers to buy before a level"},
        {2, "module2.png", {}, "Level 3 unlocks Gashapon - spin the slot for prizes"},
        {4,
         "module4.png",
         {"convertball.png", "laserball.png"},
         "Level 5 unlocks Skills - upgrade and equip two skills"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("module " + std::to_string(c.module));
        UnlockDialog* dialog = UnlockDialog::create(c.module, 0.0f);
        show(dialog);
        const velk::Node* panel = dialog->getPanel();
        auto* icon = panel->getChildByName<velk::ImageView>("icon");
        EXPECT_EQ(icon->getTextureName(), c.icon);
        EXPECT_EQ(sideImages(dialog), c.extras);
        // Side images have to stand on the same height as the icon; for module 2 this loop finds
        // none and checks nothing.
        for (velk::Node* node : panel->getChildren()) {
            if (dynamic_cast<velk::ImageView*>(node) && node->getName().empty()) {
                EXPECT_FLOAT_EQ(node->getPosition().y, icon->getPosition().y);
            }
        }
        EXPECT_EQ(panel->getChildByName<velk::Text>("des")->getString(), c.text);
        tap(panel->getChildByName("btn_ok"));
        // The closing animation needs time before the dialog is gone, and it must be gone before
        // the next case opens another with the same name.
        engine.stepSeconds(0.5f);
        EXPECT_EQ(child("UnlockDialog"), nullptr);
    }
}

TEST_F(InfoDialogsTest, UnlockNoticeForAnUnknownModuleIsEmpty) {
    // The capture has to exist before create(), or the message about the missing row could be
    // lost.
    velk::LogCapture log;
    UnlockDialog* dialog = UnlockDialog::create(42, 0.0f);
    show(dialog);
    // An id without a table row still yields a dialog that can be shown, only with an empty text.
    EXPECT_EQ(dialog->getPanel()->getChildByName<velk::Text>("des")->getString(), "");
    EXPECT_TRUE(log.contains("no module 42"));
}

TEST_F(InfoDialogsTest, PropAndSkillListsHaveOneItemPerRow) {
    struct Case {
        const char* what;
        // Returning the base type lets one loop run both dialogs, though their create() functions
        // take different arguments.
        std::function<BaseDialog*()> create;
        size_t rows;
        std::string firstIcon;
        std::string firstText;
        velk::Size area;
        float fontSize;
        float xFromTwoThirds;
    };
    // The five skill rows are the fixture's own, while the six props come from the content pack,
    // so a change to that pack's prop table changes the expected count.
    const Case cases[] = {
        {"props", [] { return PropDialog::create(3, 0.0f); }, 6, "prop1.png", getLanguageText(501),
         velk::Size(280, 80), 24, 0},
        {"skills", [] { return SkillInfoDialog::create(0.0f); }, 5, "skill1.png", getLanguageText(621),
         velk::Size(320, 70), 28, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BaseDialog* dialog = c.create();
        show(dialog);
        auto* list = dialog->getPanel()->getChildByName<velk::ListView>("list");
        // This stops the test before the first item is read from a list that may be empty.
        ASSERT_EQ(list->getItems().size(), c.rows);
        EXPECT_FLOAT_EQ(list->getItemsMargin(), 10);
        velk::Widget* first = list->getItems()[0].get();
        EXPECT_EQ(first->getChildByName<velk::ImageView>("icon")->getTextureName(), c.firstIcon);
        auto* des = first->getChildByName<velk::Text>("des");
        // Without this check a missing language text would pass unnoticed, as an empty label
        // equals an empty expectation.
        EXPECT_FALSE(c.firstText.empty());
        EXPECT_EQ(des->getString(), c.firstText);
        EXPECT_EQ(des->getTextAreaSize().width, c.area.width);
        EXPECT_EQ(des->getTextAreaSize().height, c.area.height);
        EXPECT_FLOAT_EQ(des->getFontSize(), c.fontSize);
        // The text is placed by the item's width: in an item 600 wide it sits at 400 for props and
        // at 380 for skills.
        EXPECT_FLOAT_EQ(des->getPosition().x, first->getContentSize().width * 2 / 3 + c.xFromTwoThirds);
        dialog->removeFromParent();
    }
}

TEST_F(InfoDialogsTest, ChineseTextsKeepTheLayoutsFontAndSize) {
    struct Case {
        velk::LanguageType language;
        float propFontSize;
        velk::Size skillArea;
        std::string moduleFont;
    };
    // English replaces the layout's values with its own: size 24 instead of 22, an area of 320 x
    // 70 instead of 280 x 100, and a named font where Chinese leaves the name empty.
    const Case cases[] = {
        {velk::LanguageType::ENGLISH, 24, velk::Size(320, 70), "ARLRDBD_0.TTF"},
        {velk::LanguageType::CHINESE, 22, velk::Size(280, 100), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(velk::Device::getLanguageCode(c.language));
        // All three dialogs below are created after this call, and so are the expected texts,
        // which getLanguageText() looks up anew in each pass.
        velk::Device::setLanguage(c.language);
        PropDialog* props = PropDialog::create(0, 0.0f);
        show(props);
        auto* propText = props->getPanel()
                             ->getChildByName<velk::ListView>("list")
                             ->getItems()[0]
                             ->getChildByName<velk::Text>("des");
        EXPECT_FLOAT_EQ(propText->getFontSize(), c.propFontSize);
        EXPECT_EQ(propText->getString(), getLanguageText(501));
        // Each dialog leaves the scene before the next one opens, so that they do not pile up
        // across the two languages.
        props->removeFromParent();

        SkillInfoDialog* skills = SkillInfoDialog::create(0.0f);
        show(skills);
        auto* skillText = skills->getPanel()
                              ->getChildByName<velk::ListView>("list")
                              ->getItems()[0]
                              ->getChildByName<velk::Text>("des");
        EXPECT_EQ(skillText->getTextAreaSize().width, c.skillArea.width);
        EXPECT_EQ(skillText->getTextAreaSize().height, c.skillArea.height);
        skills->removeFromParent();

        GradeDialog* grade = GradeDialog::create(0.0f);
        show(grade);
        // The first item is module 1, whose table row names text 701.
        auto* moduleText = grade->getList()->getItems()[0]->getChildByName<velk::Text>("des");
        EXPECT_EQ(moduleText->getFontName(), c.moduleFont);
        EXPECT_EQ(moduleText->getString(), getLanguageText(701));
        grade->removeFromParent();
    }
}

TEST_F(InfoDialogsTest, CardNoteShowsItsTextAndClosesWithTheClickSound) {
    CardDialog* dialog = CardDialog::create(0.0f);
    show(dialog);
    EXPECT_EQ(dialog->getPanel()->getChildByName<velk::Text>("des")->getString(), getLanguageText(172));
    velk::AudioRecorder* sound = velk::AudioEngine::getInstance().getRecorder();
    ASSERT_NE(sound, nullptr);
    // Sounds played while the dialog opened are dropped here, so the count of one belongs to the
    // tap alone.
    sound->clear();
    tap(dialog->getPanel()->getChildByName("btn_ok"));
    EXPECT_EQ(sound->count("playEffect", "sound/ev_button_click.mp3"), 1u);
    // Closing has to begin with the tap itself; the test does not wait for the dialog to
    // disappear.
    EXPECT_TRUE(dialog->isClosing());
}

}  // namespace
