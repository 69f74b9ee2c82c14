#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class Animation;

// Animations by name, kept alive while cached.
class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    // Replaces an animation of that name.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when there is none.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    size_t getAnimationCount() const { return _animations.size(); }

private:
    AnimationCache() = default;
    ~AnimationCache();

    std::unordered_map<std::string, Animation*> _animations;
};

}  // namespace engine
