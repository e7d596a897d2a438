/*
 * Writes JSON layouts to a temporary folder, loads them through LayoutReader under their designer
 * names, and checks the widget trees and log lines that come out. The fixture points the file
 * search at that folder and prepares the frames the layouts name, so a test only has to write its
 * document and load it. Damage to a whole document must give null, while a bad field costs only
 * that field; both leave a log line that says where. The last test uses no fixture and loads every
 * layout of the real content instead.
 */
#include "engine/assets/LayoutReader.h"

#include "tests/support/EngineTest.h"
#include "tests/widgets/WidgetTestSupport.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace velk {
namespace {

// Gives each test an empty layout folder as the only search path, with the frames the documents
// refer to already made. The constructor has to create the UI folder first, because opening a file
// for writing does not create directories.
class LayoutReaderTest : public EngineTest {
protected:
    LayoutReaderTest() {
        // The process id keeps test processes running side by side out of each other's files.
        // Tests in one process share the name, so the destructor must empty the folder between
        // them.
        folder = std::filesystem::temp_directory_path() / ("velk_layouts_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "UI");
        FileUtils::getInstance().setSearchPaths({folder.string()});
        // These sizes return in the expectations: the button takes its width of 200 from btn.png,
        // and digits.png holds 11 cells of 10 x 20.
        testing::solidFrame("panel.png", 600, 400);
        testing::solidFrame("btn.png", 200, 80);
        testing::solidFrame("digits.png", 110, 20);
    }
    ~LayoutReaderTest() override { std::filesystem::remove_all(folder); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next line loads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    std::filesystem::path folder;
};

// One document with every kind of widget the main test looks up. Some entries carry values that
// compete: "des" has both a fixed area and a size, and "icon" has a size other than its picture's.
const char* kDialog = R"({
  "version": 1,
  "root": { "kind": "node", "name": "root", "size": [720, 1280], "anchor": [0.5, 0.5], "children": [
    { "kind": "panel", "name": "bg", "size": [600, 400], "position": [360, 640], "anchor": [0.5, 0.5],
      "touch": true, "background": { "color": [0, 0, 0], "opacity": 180 }, "clip": true, "z": 2,
      "children": [
        { "kind": "text", "name": "title", "text": "Level 3", "font": "ARLRDBD_0.TTF", "fontSize": 40,
          "textColor": [160, 75, 35], "position": [300, 360] },
        { "kind": "text", "name": "des", "text": "Collect gold coins in the endless mode to earn this",
          "fontSize": 24, "area": [280, 80], "size": [100, 20], "position": [300, 200] },
        { "kind": "button", "name": "btn_play", "res": "frame", "normal": "btn.png", "position": [300, 60],
          "title": { "text": "Play", "size": 30 }, "swallow": false },
        { "kind": "checkbox", "name": "select", "res": "frame", "box": "btn.png", "cross": "btn.png", "tag": 4,
          "touch": false },
        { "kind": "atlas", "name": "num", "text": "/12", "charMap": "digits.png", "itemSize": [10, 20],
          "startChar": "/", "visible": false },
        { "kind": "bar", "name": "bar", "image": "digits.png", "percent": 40 },
        { "kind": "image", "name": "icon", "res": "frame", "image": "btn.png", "size": [100, 40],
          "rotation": -25, "scale": [2, 0.5], "opacity": 100 },
        { "kind": "list", "name": "list", "size": [500, 200], "margin": 15, "scrollBarOpacity": 0,
          "children": [ { "kind": "panel", "name": "row", "size": [500, 90] },
                        { "kind": "panel", "name": "row2", "size": [500, 90] } ] }
      ] }
  ] }
})";

TEST_F(LayoutReaderTest, BuildsTheWidgetTreeWithItsProperties) {
    write("UI/Dialog.json", kDialog);
    // The document was written as .json and is asked for as .csb, the name the game code uses.
    // This reference owns the whole tree, and the plain pointers below are valid only while it
    // lives.
    RefPtr<Node> root(LayoutReader::load("UI/Dialog.csb"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "root");
    // The document gives the root no tag, so this is the default.
    EXPECT_EQ(root->getTag(), -1);
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0.5f, 0.5f));

    auto* bg = root->getChildByName<Layout>("bg");
    ASSERT_TRUE(bg);
    EXPECT_TRUE(bg->isTouchEnabled());
    EXPECT_TRUE(bg->isClippingEnabled());
    EXPECT_EQ(bg->getBackGroundColorOpacity(), 180);
    EXPECT_EQ(bg->getLocalZOrder(), 2);
    EXPECT_EQ(bg->getContentSize().width, 600);

    auto* title = root->getChildByPath<Text>("bg/title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getString(), "Level 3");
    EXPECT_EQ(title->getFontName(), "ARLRDBD_0.TTF");
    EXPECT_EQ(title->getFontSize(), 40);
    EXPECT_EQ(title->getTextColor().r, 160);
    EXPECT_GT(title->getContentSize().width, 0);  // measured as soon as it is built
    auto* des = root->getChildByPath<Text>("bg/des");
    ASSERT_TRUE(des);
    EXPECT_EQ(des->getContentSize(), Size(280, 80));  // the fixed area wins over a size
    // A shorter text would shrink a label that measures itself; one with a fixed area keeps 280 x
    // 80.
    des->setString("Collect");
    EXPECT_EQ(des->getContentSize(), Size(280, 80));

    auto* play = root->getChildByPath<Button>("bg/btn_play");
    ASSERT_TRUE(play);
    EXPECT_EQ(play->getTitleText(), "Play");
    EXPECT_FALSE(play->isSwallowTouches());
    // The document says nothing about touch for this button, so being touchable is its default.
    // The check box below has to be switched off explicitly.
    EXPECT_TRUE(play->isTouchEnabled());
    EXPECT_EQ(play->getContentSize().width, 200);

    auto* select = root->getChildByPath<CheckBox>("bg/select");
    ASSERT_TRUE(select);
    EXPECT_EQ(select->getTag(), 4);
    EXPECT_FALSE(select->isTouchEnabled());

    auto* num = root->getChildByPath<TextAtlas>("bg/num");
    ASSERT_TRUE(num);
    EXPECT_FALSE(num->isVisible());
    EXPECT_EQ(num->getStartChar(), '/');
    // The text "/12" is three characters of 10 each, so 30. The start character owns the first
    // cell of the strip, which puts '0' in the second.
    EXPECT_EQ(num->getContentSize().width, 30);

    auto* bar = root->getChildByPath<LoadingBar>("bg/bar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getPercent(), 40);

    auto* icon = root->getChildByPath<ImageView>("bg/icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->getContentSize().width, 100);  // stretched, not the picture's 200
    EXPECT_EQ(icon->getRotation(), -25);
    EXPECT_EQ(icon->getScaleX(), 2);
    EXPECT_EQ(icon->getScaleY(), 0.5f);
    EXPECT_EQ(icon->getOpacity(), 100);

    auto* list = root->getChildByPath<ListView>("bg/list");
    ASSERT_TRUE(list);
    // The children of a list must arrive as list items, not just as child nodes, or the margin and
    // getItem would not apply to them.
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItemsMargin(), 15);
    EXPECT_EQ(list->getScrollBarOpacity(), 0);
    EXPECT_EQ(list->getItem(1)->getName(), "row2");

    // Every load builds a fresh tree.
    RefPtr<Node> second(LayoutReader::load("UI/Dialog.csb"));
    ASSERT_TRUE(second);
    // The first tree is still held here, so a different address really means a different object
    // and not memory used again.
    EXPECT_NE(second->getChildByName("bg"), bg);
}

TEST_F(LayoutReaderTest, MissingOrDamagedFileAnswersNullWithALogLine) {
    // The text breaks off on its third line, and the log is expected to name that line.
    write("UI/Broken.json", "{\n  \"root\": { \"kind\": \"panel\",\n    \"children\": [ {\"name\": \"bg\" ");
    write("UI/Empty.json", "");
    write("UI/NoRoot.json", "{ \"version\": 1 }");
    // Numbers beyond double range used to throw out of the reader and end the game at start.
    write("UI/Overflow.json", "{\n  \"root\": {\"kind\": \"node\", \"rotation\": 1e400}}");
    write("UI/HugeInteger.json",
          "{\n  \"root\": {\"kind\": \"node\",\n    \"tag\": " + std::string(400, '7') + "}}");
    const struct {
        const char* name;
        const char* logged;
    } cases[] = {
        {"UI/Missing.csb", "UI/Missing.csb: layout not found"},
        {"UI/Broken.csb", "UI/Broken.json:3: damaged layout document"},
        {"UI/Empty.csb", "UI/Empty.json:1: damaged layout document"},
        {"UI/NoRoot.csb", "UI/NoRoot.json:1: a layout document is an object with a \"root\""},
        {"UI/Overflow.csb", "UI/Overflow.json:2: damaged layout document"},
        {"UI/HugeInteger.csb", "UI/HugeInteger.json:3: damaged layout document"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps a line logged by an earlier file from satisfying a
        // later check. A missing layout is reported under the name asked for, a damaged one under
        // the .json file that was read.
        LogCapture log;
        EXPECT_EQ(LayoutReader::load(c.name), nullptr);
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().front());
    }
}

TEST_F(LayoutReaderTest, BadFieldIsLoggedAndLeftAtItsDefault) {
    // Each entry breaks a different rule: wrong types, a colour part above 255, an unknown kind,
    // numbers out of range, and a child that is not an object. All of them sit in one document to
    // show that one fault does not stop the rest from loading.
    write("UI/Odd.json", R"({ "root": { "kind": "panel", "name": "bg", "children": [
        { "kind": "text", "name": "des", "fontSize": "big", "tag": 2.5, "visible": "no",
          "color": [300, 0, 0], "kind2": 1 },
        { "kind": "gizmo", "name": "what" },
        { "kind": "image", "name": "wide", "opacity": 4294967396, "z": 4294967297,
          "position": [1e30, 5], "size": [90, 944444444], "rotation": -1e300 },
        "not a widget" ] } })");
    LogCapture log;
    RefPtr<Node> root(LayoutReader::load("UI/Odd.csb"));
    ASSERT_TRUE(root);
    auto* des = root->getChildByName<Text>("des");
    ASSERT_TRUE(des);
    EXPECT_EQ(des->getFontSize(), 20);
    EXPECT_EQ(des->getTag(), -1);
    EXPECT_TRUE(des->isVisible());
    // The log gives the path of names down to the widget, so a fault can be found in a large
    // layout.
    EXPECT_TRUE(log.contains("UI/Odd.json: bg/des: \"fontSize\" should be a number"));
    EXPECT_TRUE(log.contains("UI/Odd.json: bg/des: \"tag\" should be a whole number"));
    EXPECT_TRUE(log.contains("UI/Odd.json: bg/des: \"color\" should be a colour of whole numbers 0..255"));
    EXPECT_TRUE(log.contains("UI/Odd.json: bg/what: \"kind\" should be one of"));
    // This child has no name to report, so the message carries its parent's path.
    EXPECT_TRUE(log.contains("UI/Odd.json: bg: a widget should be an object"));
    EXPECT_TRUE(root->getChildByName("what"));  // an unknown kind still gives a plain node

    // Whole numbers beyond int are refused, never narrowed (4294967396 would read as 100);
    // sizes, positions and angles are held to what can be drawn.
    auto* wide = root->getChildByName<ImageView>("wide");
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->getOpacity(), 255);
    // The value is 2^32 + 1 and would turn into 1 if cut to 32 bits. It is refused, so the order
    // stays at 0.
    EXPECT_EQ(wide->getLocalZOrder(), 0);
    // Only the part out of range is moved to the limit; the 5 beside it stays as written.
    EXPECT_EQ(wide->getPosition(), Vec2(100000, 5));
    EXPECT_EQ(wide->getContentSize(), Size(90, 100000));
    // The angle is held at -36000, a hundred full turns, with its sign kept.
    EXPECT_EQ(wide->getRotation(), -36000.0f);
    EXPECT_TRUE(log.contains("UI/Odd.json: bg/wide: \"opacity\" should be a whole number 0..255"));
    EXPECT_TRUE(log.contains("UI/Odd.json: bg/wide: \"z\" should be a whole number -2147483648..2147483647"));
    EXPECT_TRUE(log.contains("UI/Odd.json: bg/wide: \"position\" 1e+30 is outside -100000..100000"));
    EXPECT_TRUE(log.contains("UI/Odd.json: bg/wide: \"size\" 9.44444e+08 is outside 0..100000"));
}

// The same name is loaded twice with the search paths changed in between. If a kept document were
// looked up by the name asked for, the second load would still answer "first".
TEST_F(LayoutReaderTest, KeptDocumentsBelongToTheFileTheSearchPathsFind) {
    write("UI/Pack.json", R"({ "root": { "name": "first" } })");
    std::filesystem::path other = folder / "other";
    std::filesystem::create_directories(other / "UI");
    std::ofstream(other / "UI/Pack.json") << R"({ "root": { "name": "second" } })";
    RefPtr<Node> first(LayoutReader::load("UI/Pack.csb"));
    // The new folder goes in front, so its Pack.json is found before the one already loaded. Both
    // files stay on disk, and only the order decides.
    FileUtils::getInstance().setSearchPaths({other.string(), folder.string()});
    RefPtr<Node> second(LayoutReader::load("UI/Pack.csb"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->getName(), "first");
    EXPECT_EQ(second->getName(), "second");
}

// Only the ending changes: the odd capitals in the first name must survive, since file names can
// be case-sensitive, and a name that already ends in .json passes through untouched.
TEST_F(LayoutReaderTest, DesignerNamesMapToDocuments) {
    EXPECT_EQ(LayoutReader::documentNameFor("UI/LoseDIalog.csb"), "UI/LoseDIalog.json");
    EXPECT_EQ(LayoutReader::documentNameFor("UI/Plain.json"), "UI/Plain.json");
    // Without a ".json" document, the designer name itself may hold the JSON.
    write("UI/Kept.csb", R"({ "root": { "kind": "panel", "name": "bg" } })");
    RefPtr<Node> root(LayoutReader::load("UI/Kept.csb"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "bg");
}

// A lookup that answers nothing leaves the layout's own words; a reset of the engine drops the
// lookup, so a game's language table never reaches the next test or run in the process.
TEST_F(LayoutReaderTest, TextIdsTakeTheLookupsWordsUntilTheEngineIsReset) {
    const std::string layout = R"({ "root": { "kind": "node", "name": "root", "children": [
        { "kind": "text", "name": "known", "text": "Play", "textId": 5 },
        { "kind": "text", "name": "unknown", "text": "Back", "textId": 6 },
        { "kind": "text", "name": "plain", "text": "Gold" } ] } })";
    // Id 5 has a translation and any other id gives an empty string, which the reader has to take
    // as no answer rather than as an empty label.
    LayoutReader::setTextLookup([](int id) { return id == 5 ? std::string("Jouer") : std::string(); });
    // Every call builds the tree again from the same text, so the result shows which lookup is in
    // force at that moment. Labels built earlier would keep their words.
    auto words = [&] {
        RefPtr<Node> root(LayoutReader::loadFromString(layout, "texts"));
        std::string out;
        for (const char* name : {"known", "unknown", "plain"}) {
            out += root->getChildByName<Text>(name)->getString() + " ";
        }
        return out;
    };
    EXPECT_EQ(words(), "Jouer Back Gold ");
    HeadlessEngine::resetEngine();
    EXPECT_EQ(words(), "Play Back Gold ");
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// Every document the content pack ships builds without a fault of its own.
TEST(ContentLayoutsTest, EveryShippedLayoutLoadsCleanly) {
    // There is no fixture here, so the engine is created first and, as a local, outlives every
    // tree loaded in the loop.
    HeadlessEngine engine;
    const char* content = std::getenv("VELK_CONTENT_DIR");
    const char* generated = std::getenv("VELK_GENERATED_CONTENT_DIR");
    if (content == nullptr) content = VELK_TEST_CONTENT_DIR;
    if (generated == nullptr) generated = VELK_TEST_GENERATED_DIR;
    // Generated files come first, so they win where both folders hold the same name.
    FileUtils::getInstance().setSearchPaths({generated, content});
    int documents = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(content) / "UI")) {
        if (entry.path().extension() != ".json") continue;
        // Each document is asked for by its designer name, as the game does: Dialog.json becomes
        // UI/Dialog.csb. This takes the name mapping through the test as well.
        std::string name = "UI/" + entry.path().stem().string() + ".csb";
        SCOPED_TRACE(name);
        LogCapture log;
        RefPtr<Node> root(LayoutReader::load(name));
        // A failure is noted without ending the test, so one run lists every faulty layout. The
        // front log line in the messages below is read only when a check fails, and then the log
        // has at least one line.
        EXPECT_TRUE(root);
        // Nothing wrong with the document itself, and every picture it names exists.
        EXPECT_FALSE(log.contains(".json")) << log.lines().front();
        EXPECT_FALSE(log.contains("not found")) << log.lines().front();
        ++documents;
    }
    // Without this count, a folder holding no layouts would pass with nothing tested.
    EXPECT_GT(documents, 0);
}

}  // namespace
}  // namespace velk
