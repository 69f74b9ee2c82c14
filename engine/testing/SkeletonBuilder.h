#pragma once

#include <string>
#include <vector>

#include "testing/AtlasBuilder.h"

namespace engine::testing {

// How a key's value moves on to the next key's.
struct KeyCurve {
    enum class Kind { LINEAR, STEPPED, BEZIER };
    Kind kind = Kind::LINEAR;
    float cx1 = 0;
    float cy1 = 0;
    float cx2 = 1;
    float cy2 = 1;

    static KeyCurve linear() { return KeyCurve(); }
    static KeyCurve stepped() { return KeyCurve{Kind::STEPPED}; }
    static KeyCurve bezier(float cx1, float cy1, float cx2, float cy2) {
        return KeyCurve{Kind::BEZIER, cx1, cy1, cx2, cy2};
    }
};

// A bone's setup pose relative to its parent.
struct BoneSetup {
    float x = 0;
    float y = 0;
    float rotation = 0;
    float length = 0;
    float scaleX = 1;
    float scaleY = 1;
    float shearX = 0;
    float shearY = 0;
};

// Writes skeleton files in the JSON layout of 3.x editor exports, skins as an object of
// skins by name. Attachments go to the default skin; keys go to the animation opened last.
class SkeletonBuilder {
public:
    // The header's editor version and size; "3.6.53" and 0 × 0 unless set.
    SkeletonBuilder& header(const std::string& version, float width, float height);
    SkeletonBuilder& bone(const std::string& name, const std::string& parent = "",
                          const BoneSetup& setup = BoneSetup());
    // An attachment "" leaves the slot empty in the setup pose.
    SkeletonBuilder& slot(const std::string& name, const std::string& bone, const std::string& attachment = "");
    // Its atlas region has the attachment's name.
    SkeletonBuilder& region(const std::string& slot, const std::string& name, float width, float height, float x = 0,
                            float y = 0, float rotation = 0);
    // Vertices as (x, y) pairs in the slot's bone space.
    SkeletonBuilder& boundingBox(const std::string& slot, const std::string& name, const std::vector<float>& vertices);
    SkeletonBuilder& event(const std::string& name, int intValue = 0, float floatValue = 0,
                           const std::string& stringValue = "");

    SkeletonBuilder& animation(const std::string& name);
    SkeletonBuilder& rotate(const std::string& bone, float time, float angle, const KeyCurve& curve = KeyCurve());
    SkeletonBuilder& translate(const std::string& bone, float time, float x, float y,
                               const KeyCurve& curve = KeyCurve());
    SkeletonBuilder& scale(const std::string& bone, float time, float x, float y, const KeyCurve& curve = KeyCurve());
    SkeletonBuilder& shear(const std::string& bone, float time, float x, float y, const KeyCurve& curve = KeyCurve());
    SkeletonBuilder& attachment(const std::string& slot, float time, const std::string& name);
    // A key that empties the slot.
    SkeletonBuilder& hideAttachment(const std::string& slot, float time);
    // A colour key, "rrggbbaa".
    SkeletonBuilder& color(const std::string& slot, float time, const std::string& color);
    // An event key with the event's own values, or with all three replaced.
    SkeletonBuilder& eventKey(float time, const std::string& name);
    SkeletonBuilder& eventKey(float time, const std::string& name, int intValue, float floatValue,
                              const std::string& stringValue);

    std::string toJson() const;
    // Adds the skeleton to the in-memory files and returns the path.
    std::string writeToMemory(const std::string& path) const;
    // An atlas holding a region for every region attachment, at its size.
    AtlasBuilder atlas(const std::string& page = "skeleton.png") const;

private:
    struct Bone {
        std::string name;
        std::string parent;
        BoneSetup setup;
    };
    struct Slot {
        std::string name;
        std::string bone;
        std::string attachment;
    };
    struct Attachment {
        std::string slot;
        std::string name;
        bool boundingBox;
        float width;
        float height;
        float x;
        float y;
        float rotation;
        std::vector<float> vertices;
    };
    struct Event {
        std::string name;
        int intValue;
        float floatValue;
        std::string stringValue;
    };
    // One key of a bone or slot timeline; `a`, `b` hold the angle or the coordinates.
    struct Key {
        std::string target;
        std::string timeline;
        float time;
        float a;
        float b;
        KeyCurve curve;
        bool hasText;
        std::string text;
    };
    struct EventKey {
        float time;
        std::string name;
        bool overrides;
        Event values;
    };
    struct Animation {
        std::string name;
        std::vector<Key> boneKeys;
        std::vector<Key> slotKeys;
        std::vector<EventKey> eventKeys;
    };

    Animation& lastAnimation();
    SkeletonBuilder& boneKey(const std::string& timeline, const std::string& bone, float time, float a, float b,
                             const KeyCurve& curve);
    SkeletonBuilder& slotKey(const std::string& timeline, const std::string& slot, float time, bool hasText,
                             const std::string& text);

    std::string _version = "3.6.53";
    float _width = 0;
    float _height = 0;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<Attachment> _attachments;
    std::vector<Event> _events;
    std::vector<Animation> _animations;
};

}  // namespace engine::testing
