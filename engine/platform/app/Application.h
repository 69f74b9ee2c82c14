#pragma once

namespace engine {

// The game's application object. Constructing one makes it the instance the host drives;
// the host calls initContextAttributes() and launch() at start, and the background and
// foreground hooks when the system asks.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The most recently constructed application still alive, or null.
    static Application* getInstance();

    virtual void initContextAttributes() {}
    // False stops the host before the first frame.
    virtual bool launch() { return true; }
    virtual void enterBackground() {}
    virtual void enterForeground() {}
};

}  // namespace engine
