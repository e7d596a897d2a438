/*
 * Runs the desktop window without a display and checks how SDL events reach the engine. A test
 * queues raw mouse, key or window events, runs a frame or two and compares the recorded calls with
 * the expected list. Touch and key listeners attached to the scene write to one log, while a small
 * application object notes background and foreground changes. Events must be queued before run(),
 * which takes them in the order they were pushed.
 */
#include "engine/backend/sdl/DesktopWindow.h"

#include "tests/support/EngineTest.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace velk {
namespace {

// Notes the lifecycle calls in order. It is never handed to the window, so a test just has to
// create it before run() and keep it alive until the calls are compared.
class RecordingApp : public Application {
public:
    bool onLaunch() override { return true; }
    void onEnterBackground() override { calls.push_back("background"); }
    void onEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

// The desktop window on SDL's "dummy" video driver: a real window object and event queue, no
// display server. Events are queued before a short run and handled by its first frame.
class DesktopWindowTest : public EngineTest {
protected:
    void SetUp() override {
        // SDL picks its video driver when video starts, so the variable must be set before the
        // window is opened.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ViewOptions options;
        options.sound = false;
        window = std::make_unique<DesktopWindow>();
        // A skip here leaves SetUp() at once and the test body does not run, but TearDown() still
        // does.
        if (!window->open(options)) GTEST_SKIP() << "no SDL video driver, not even the dummy one";
        // The width is held at 720 units and the height follows from the shape of the frame.
        director().setDesignResolutionSize(720.0f, 1280.0f, ResolutionPolicy::FIXED_WIDTH);

        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t, Event*) {
            // The touch id is logged here and on cancel, so the tests can see that the mouse is
            // always touch 0.
            log.push_back("began " + std::to_string(t->getId()) + " " + point(t->getLocation()));
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) {
            log.push_back("moved " + point(t->getLocation()));
        };
        touches->onTouchEnded = [this](Touch* t, Event*) {
            log.push_back("ended " + point(t->getLocation()));
        };
        touches->onTouchCancelled = [this](Touch* t, Event*) {
            log.push_back("cancelled " + std::to_string(t->getId()));
        };
        director().getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, scene);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](KeyCode key, Event*) {
            if (key == KeyCode::KEY_BACK) log.push_back("back");
        };
        director().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, scene);
    }
    // Closes the window while the rest of the fixture still exists, because the base class is
    // destroyed only after this.
    void TearDown() override { window.reset(); }

    static std::string point(const Vec2& p) {
        // Rounded to whole units, so small float errors from scaling do not upset the text
        // comparison.
        return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
               std::to_string(static_cast<int>(std::lround(p.y)));
    }
    static void pushMouse(Uint32 type, int x, int y) {
        // The braces zero the whole event. In a motion event the button state therefore stays 0
        // even during a drag, so a drag is known only from the button press queued before it.
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, so only the member that belongs to the type may be filled in.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        // SDL copies the event into its queue, so a local variable is enough.
        SDL_PushEvent(&event);
    }
    static void pushWindow(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(id);
        SDL_PushEvent(&event);
    }

    std::unique_ptr<DesktopWindow> window;
    std::vector<std::string> log;
};

TEST_F(DesktopWindowTest, TheDefaultFrameGivesAFullDesignOf720By1280) {
    EXPECT_FLOAT_EQ(director().getFrameSize().width, 480.0f);
    // 480 * 1280 / 720 = 853.33, the height that has the same shape as the design.
    EXPECT_NEAR(director().getFrameSize().height, 853.3333f, 1e-3);
    EXPECT_NEAR(director().getVisibleSize().height, 1280.0f, 0.01f);
}

TEST_F(DesktopWindowTest, TheMouseIsTouchZeroInWorldCoordinates) {
    pushMouse(SDL_MOUSEBUTTONDOWN, 240, 426);
    pushMouse(SDL_MOUSEMOTION, 300, 426);
    pushMouse(SDL_MOUSEBUTTONUP, 300, 100);
    pushMouse(SDL_MOUSEMOTION, 10, 10);  // no button held: no touch
    window->run(1);
    // One window unit is 720 / 480 = 1.5 design units, and y is counted from the bottom. So x is
    // 240 * 1.5 = 360 and y is (853.33 - 426) * 1.5 = 641; the release at y 100 gives 753.33 * 1.5
    // = 1130.
    const std::vector<std::string> expected = {"began 0 360,641", "moved 450,641", "ended 450,1130"};
    EXPECT_EQ(log, expected);
}

TEST_F(DesktopWindowTest, EscapeIsTheBackKeyAndMinimiseRestoreAreBackgroundForeground) {
    RecordingApp app;
    SDL_Event key{};
    key.type = SDL_KEYUP;
    // Only the scancode is filled in, so the key has to be recognised by it and not by the key
    // symbol. The release alone is enough, as the listener logs on release.
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&key);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);  // a second one changes nothing
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    window->run(2);
    EXPECT_EQ(log, std::vector<std::string>{"back"});
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
}

// A press held while the window is minimised ends as cancelled: released later it is no tap.
TEST_F(DesktopWindowTest, APressHeldWhileMinimisedEndsAsCancelled) {
    RecordingApp app;
    pushMouse(SDL_MOUSEBUTTONDOWN, 240, 426);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    // The release comes after the restore and must add nothing: the touch was already closed by
    // the cancel, so no "ended" entry follows.
    pushMouse(SDL_MOUSEBUTTONUP, 240, 426);
    window->run(2);
    EXPECT_EQ(log, (std::vector<std::string>{"began 0 360,641", "cancelled 0"}));
}

}  // namespace
}  // namespace velk
