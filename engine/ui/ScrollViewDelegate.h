#pragma once

namespace engine {

class ScrollView;

// Told about every change of a scroll view's content offset.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

}  // namespace engine
