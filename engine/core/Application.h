#pragma once

// Base of the one application object of the process. The backend creates the engine, then
// calls the application's hooks: surface attributes before the view exists, launch once
// ready, and background/foreground when the window or app is hidden and shown again.

namespace velk {

struct SurfaceAttributes {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

class Application {
public:
    // The current application object, or null. A new one replaces the old as current.
    static Application* getInstance();

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // What a backend calls when its window or page is hidden or shown again: the input observer
    // hears it first, then the current application's hooks run, or with none the engine's own
    // pause (the main loop stops, music and effects pause) and resume.
    static void enterBackground();
    static void enterForeground();

    virtual SurfaceAttributes getSurfaceAttributes() const { return {}; }
    // Answers whether launching succeeded.
    virtual bool onLaunch() = 0;
    virtual void onEnterBackground() {}
    virtual void onEnterForeground() {}
};

}  // namespace velk
