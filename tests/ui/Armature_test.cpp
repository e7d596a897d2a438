/*
 * Checks how skeletal animations are loaded, played and drawn. Small JSON files are written to the
 * scratch folder, registered with the shared data manager and turned into armatures by name;
 * stepping the headless engine then moves their clocks. The tests read back movement events, bone
 * values, pixels and log lines. The last one runs the same path over the content pack's own files.
 */
#include "engine/assets/Armature.h"

#include "tests/ui/DrawingTestSupport.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/services/Log.h"

#include <string>
#include <vector>

namespace velk {
namespace {

// The rest opacity of 200 differs from the keys of "once" (0 and 255), so a test can tell the rest
// pose from a played one. The movements last 0.5 and 0.25 seconds, and the expected event counts
// and midpoints depend on those lengths.
const char* kPulse = R"({
  "name": "pulse",
  "bones": [
    {"name": "body", "image": "shape:circle", "size": [40, 40], "opacity": 200},
    {"name": "eye", "parent": "body", "image": "shape:circle", "size": [8, 8], "x": 5}
  ],
  "movements": [
    {"name": "once", "duration": 0.5, "loop": false,
     "tracks": {"body": [{"t": 0, "opacity": 0}, {"t": 0.5, "opacity": 255, "x": 100}]}},
    {"name": "spin", "duration": 0.25, "loop": true,
     "tracks": {"body": [{"t": 0, "rotation": 0}, {"t": 0.25, "rotation": 360}]}}
  ]
})";

class ArmatureTest : public DrawingTest {
protected:
    ArmatureTest() {
        // The text is saved as .json but registered under the .csb name the game uses; the manager
        // finds the JSON file of the same stem.
        writeText("animation/pulse.json", kPulse);
        EXPECT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo("animation/pulse.csb"));
    }

    // Plays [movement] with [loop] on a new armature and records every event for [seconds].
    std::vector<MovementEventType> eventsOf(const std::string& movement, int loop, float seconds) {
        std::vector<MovementEventType> events;
        Armature* armature = Armature::create("pulse");
        scene->addChild(armature);
        // Set before play, so that the START event is caught too.
        armature->getAnimation()->setMovementEventCallFunc(
            [&events](Armature*, MovementEventType type, const std::string&) { events.push_back(type); });
        armature->getAnimation()->play(movement, -1, loop);
        engine.stepSeconds(seconds);
        // The callback writes to a local vector, so the armature leaves the scene before that
        // vector goes away.
        armature->removeFromParent();
        return events;
    }
};

using Ev = MovementEventType;

TEST_F(ArmatureTest, CompleteFiresOnceForAMovementPlayedOnceAndNeverForALoopedOne) {
    struct Case {
        const char* what;
        const char* movement;
        int loop;
        std::vector<Ev> expected;
    };
    // A loop argument of 0 forces a single run, 1 forces looping and -1 leaves the choice to the
    // flag in the file.
    const Case cases[] = {
        {"once, forced", "once", 0, {Ev::START, Ev::COMPLETE}},
        {"once, by the file's own flag", "once", -1, {Ev::START, Ev::COMPLETE}},
        {"looping movement forced to play once", "spin", 0, {Ev::START, Ev::COMPLETE}},
        {"looped by the file's own flag",
         "spin",
         -1,
         {Ev::START, Ev::LOOP_COMPLETE, Ev::LOOP_COMPLETE, Ev::LOOP_COMPLETE}},
        {"once-movement forced to loop", "once", 1, {Ev::START, Ev::LOOP_COMPLETE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In 0.9 seconds "spin" passes its end at 0.25, 0.5 and 0.75, giving three LOOP_COMPLETE
        // events, while a looped "once" passes only 0.5. Stopping short of 1.0 keeps both counts
        // clear of a further loop end.
        EXPECT_EQ(eventsOf(c.movement, c.loop, 0.9f), c.expected);
    }
}

TEST_F(ArmatureTest, RemovingTheArmatureInsideItsCompleteCallbackIsSafe) {
    Armature* armature = Armature::create("pulse");
    scene->addChild(armature);
    int completes = 0;
    armature->getAnimation()->setMovementEventCallFunc(
        [&completes](Armature* self, MovementEventType type, const std::string&) {
            // START arrives through the same callback and must not remove the armature before it
            // has played.
            if (type != MovementEventType::COMPLETE) return;
            // Counted before the removal, since that may destroy the armature together with this
            // callback.
            ++completes;
            self->removeFromParent();
        });
    armature->getAnimation()->play("once");
    // Twice the length of the movement, so frames go on running after the armature has been
    // removed.
    engine.stepSeconds(1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ArmatureTest, ShowsTheRestPoseUntilPlayedAndInterpolatesKeys) {
    Armature* armature = Armature::create("pulse");
    scene->addChild(armature);
    Sprite* body = armature->getBone("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getOpacity(), 200);
    EXPECT_EQ(armature->getBone("eye")->getParent(), body) << "bones nest under their parent bone";
    engine.stepFrames(10);
    EXPECT_EQ(body->getOpacity(), 200) << "nothing plays by itself";

    armature->getAnimation()->play("once");
    engine.stepSeconds(0.25f);
    // Halfway through the 0.5 seconds, opacity is between 0 and 255 at about 128 and x is between
    // 0 and 100 at about 50. The first key names no x, which counts as 0 here. The tolerances
    // allow for time advancing in whole frames.
    EXPECT_NEAR(body->getOpacity(), 128, 6);
    EXPECT_NEAR(body->getPositionX(), 50.0f, 3.0f);
    // Brings the total to 0.75 seconds, past the end, so the last key must hold rather than wrap
    // or run on.
    engine.stepSeconds(0.5f);
    EXPECT_EQ(body->getOpacity(), 255) << "ends on the last key";
    EXPECT_TRUE(armature->getAnimation()->isComplete());
}

TEST_F(ArmatureTest, FadesWithACascadingParent) {
    // A fully transparent texture, so any light in the picture comes from the armature and not
    // from its parent.
    Sprite* ball = Sprite::createWithTexture(Texture2D::createFilled(4, 4, Color4B(0, 0, 0, 0)));
    ball->setPosition(360, 640);
    ball->setCascadeOpacityEnabled(true);
    scene->addChild(ball);
    Armature* armature = Armature::create("pulse");
    // Enlarges the 40 unit body to 240 units, which is still about 60 pixels wide in the small
    // picture below.
    armature->setScale(6.0f);
    ball->addChild(armature);
    auto bodyLit = [&] {
        // The picture is drawn at a quarter of the scene's scale, so the ball at (360, 640) is
        // sampled at pixel (90, 160).
        OffscreenRenderer picture(180, 320);
        drawScene(picture);
        Color4B c = picture.getPixel(90, 160);
        return c.r > 100;
    };
    EXPECT_TRUE(bodyLit());
    ball->setOpacity(0);
    EXPECT_FALSE(bodyLit()) << "the armature and its bones follow the parent's fade";
}

TEST_F(ArmatureTest, UnknownNamesAndDamagedFilesAreLoggedAndSkipped) {
    LogCapture log;
    EXPECT_EQ(Armature::create("nothing"), nullptr);
    EXPECT_TRUE(log.contains("nothing"));
    EXPECT_FALSE(ArmatureDataManager::getInstance().addArmatureFileInfo("animation/absent.csb"));
    EXPECT_TRUE(log.contains("animation/absent.csb: animation file not found"));

    struct Case {
        const char* text;
        const char* fault;
    };
    // Each text breaks one rule and is paired with a part of the log line it must cause. For
    // example, key times 0.5 then 0.1 are refused as out of order.
    const Case cases[] = {
        {"[1, 2", "not a JSON object"},
        {R"({"name": "bad"})", "no \"bones\" list"},
        {R"({"bones": [{"name": "a", "parent": "b"}]})", "before it is defined"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "defined twice"},
        {R"({"bones": [{"name": "a", "x": "left"}]})", "\"x\" is not a number"},
        {R"({"bones": [{"name": "a"}], "movements": [{"name": "m", "duration": 0}]})", "positive number"},
        {R"({"bones": [{"name": "a"}], "movements": [{"name": "m", "tracks": {"z": [{"t": 0}]}}]})",
         "unknown bone"},
        {R"({"bones": [{"name": "a"}], "movements": [{"name": "m", "tracks": {"a": [{"t": 0.5}, {"t": 0.1}]}}]})",
         "not in time order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeText("animation/bad.json", c.text);
        // Every case uses the same file name, so lines left from the previous case could otherwise
        // satisfy the checks.
        log.clear();
        EXPECT_FALSE(ArmatureDataManager::getInstance().addArmatureFileInfo("animation/bad.csb"));
        EXPECT_TRUE(log.contains("animation/bad.json")) << "the line names the file";
        EXPECT_TRUE(log.contains(c.fault)) << (log.lines().empty() ? "" : log.lines().front());
        // A refused file must leave no half-built armature registered.
        EXPECT_EQ(ArmatureDataManager::getInstance().getArmatureData("bad"), nullptr);
    }
}

// Regression: a bone size of 1e10 reached an int cast unchecked, and colour parts beyond int
// were narrowed before they were clamped.
TEST_F(ArmatureTest, NumbersBeyondTheirRangeAreHeldWithALogLine) {
    // The red part 4294967396 is 2^32 + 100, so cutting it to 32 bits would give a believable 100
    // where clamping gives 255. The other values lie far beyond what an int can hold.
    writeText("animation/wild.json", R"({"bones": [
        {"name": "a", "image": "shape:rect", "size": [1e10, 90], "x": 1e30, "rotation": -1e300,
         "color": [4294967396, 0, 0]}]})");
    LogCapture log;
    ASSERT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo("animation/wild.csb"));
    Armature* armature = Armature::create("wild");
    ASSERT_NE(armature, nullptr);
    Sprite* bone = armature->getBone("a");
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->getContentSize().width, 100000.0f);
    EXPECT_EQ(bone->getPositionX(), 100000.0f);
    // The limit is a hundred full turns: 100 x 360 = 36000, with the sign kept.
    EXPECT_EQ(bone->getRotation(), -36000.0f);
    EXPECT_EQ(bone->getColor(), Color3B(255, 0, 0)) << "a part above 255 is 255, never its low bits";
    EXPECT_TRUE(log.contains("animation/wild.json: bone \"a\": \"size\" 1e+10 is outside 0..100000"));
    EXPECT_TRUE(log.contains("\"x\" 1e+30 is outside"));
    EXPECT_TRUE(log.contains("\"rotation\" -1e+300 is outside"));
}

TEST_F(ArmatureTest, TheContentPackArmaturesHaveTheirMovementsAndEndings) {
    struct Case {
        const char* file;
        const char* movement;
        bool loops;
    };
    // The gift file is listed twice, once per movement, so registering a file again must succeed
    // as well.
    const Case cases[] = {
        {"animation/baozha.csb", "Animation1", false},
        {"animation/NewAnimation.csb", "Animation1", false},
        {"animation/teach_animation.csb", "Animation1", true},
        {"animation/gift.csb", "stand", true},
        {"animation/gift.csb", "open", false},
        {"animation/jinbidiaoluo.csb", "Animation1", false},
        {"animation/Icecubes.csb", "Animation1", false},
        {"animation/1yunwu.csb", "Animation1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo(c.file));
        // Cuts the 10 characters of "animation/" and the 4 of ".csb": the 18 characters of
        // "animation/gift.csb" leave 4, "gift".
        std::string name = std::string(c.file).substr(10, std::string(c.file).size() - 14);
        auto data = ArmatureDataManager::getInstance().getArmatureData(name);
        ASSERT_NE(data, nullptr);
        const MovementData* movement = data->findMovement(c.movement);
        ASSERT_NE(movement, nullptr) << c.movement;
        EXPECT_EQ(movement->loop, c.loops);
    }
    // The ice stays on its ball after breaking: every bone ends fully transparent.
    Armature* ice = Armature::create("Icecubes");
    scene->addChild(ice);
    ice->getAnimation()->play("Animation1");
    // Must outlast the movement, because the opacities are read only at its end.
    engine.stepSeconds(1.0f);
    for (Node* bone : ice->getChildren()) EXPECT_EQ(bone->getOpacity(), 0) << bone->getName();
}

}  // namespace
}  // namespace velk
