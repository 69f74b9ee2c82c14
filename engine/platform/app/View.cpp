/*
 * Stores the window's sizes, policy and title, plus context attributes shared by the whole
 * process. The design size starts as the director's window size, and each accepted change is
 * handed back to the director.
 */
#include "platform/app/View.h"

#include "base/Log.h"
#include "scene/Director.h"

namespace engine {

namespace {

ContextAttributes sContextAttributes;

}  // namespace

void View::setContextAttributes(const ContextAttributes& attributes) { sContextAttributes = attributes; }

ContextAttributes View::getContextAttributes() { return sContextAttributes; }

View* View::create(const std::string& title) {
    auto* view = new View();
    if (view->init(title)) {
        // The autorelease pool takes over the creator's reference, so a caller that keeps the view
        // must retain it.
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool View::init(const std::string& title) {
    _title = title;
    _designSize = Director::getInstance()->getWinSize();
    return true;
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Checked before anything is assigned, so a refused call leaves the size, the policy and the
    // director as they were.
    if (width <= 0 || height <= 0) {
        log("view: design resolution must be positive, got %g x %g", width, height);
        return;
    }
    _designSize = Size(width, height);
    _policy = policy;
    Director::getInstance()->setDesignSize(_designSize);
}

void View::setFrameSize(float width, float height) {
    if (width <= 0 || height <= 0) {
        log("view: frame size must be positive, got %g x %g", width, height);
        return;
    }
    _frameSize = Size(width, height);
    // From here on the frame size no longer follows the design size.
    _frameSizeSet = true;
}

}  // namespace engine
