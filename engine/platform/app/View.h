#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Size.h"

namespace engine {

// How the design resolution maps onto the frame; recorded only, since nothing is drawn.
enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL };

// Bits per channel and buffer the game asks of the drawing context.
struct ContextAttributes {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 0;
    int depth = 0;
    int stencil = 0;
};

// The window the game believes it has. There is no window: the view only holds the sizes
// and the title, and hands the design size to the director.
class View : public Ref {
public:
    static void setContextAttributes(const ContextAttributes& attributes);
    static ContextAttributes getContextAttributes();

    static View* create(const std::string& title);
    virtual bool init(const std::string& title);

    // Also becomes the director's design size. Non-positive sizes are refused.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    // Until set, the frame is as large as the design resolution.
    Size getFrameSize() const { return _frameSizeSet ? _frameSize : _designSize; }
    void setFrameSize(float width, float height);
    const std::string& getTitle() const { return _title; }

protected:
    View() = default;

private:
    std::string _title;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    Size _frameSize;
    bool _frameSizeSet = false;
};

}  // namespace engine
