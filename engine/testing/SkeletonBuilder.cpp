/*
 * Accumulates a skeleton description through chained calls and writes it out as JSON in one pass.
 * Setup data goes into flat lists, while the key methods add to the animation started last. toJson
 * regroups those lists into the nested objects of the format: attachments by slot, keys by target
 * and then by timeline. Names are not checked against each other, so a slot can refer to a bone
 * that was never added. The atlas is derived from the same region attachments, which keeps its
 * names and sizes in step with the JSON.
 */
#include "testing/SkeletonBuilder.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>

#include "resources/FileUtils.h"

namespace engine::testing {

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

const char* const kDefaultSkin = "default";

// The float widens to double, so 0.1f is written as 0.10000000149011612; tests on the text must
// expect such digits.
void writeNumber(JsonWriter& w, const char* key, float value) {
    w.Key(key);
    w.Double(value);
}

void writeText(JsonWriter& w, const char* key, const std::string& value) {
    w.Key(key);
    // The explicit length keeps text with an embedded null character whole.
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// Adds to the key object the caller has open. For a kind other than stepped or Bezier it writes
// nothing, so the "curve" field is absent; a Bezier curve becomes an array in the order cx1, cy1,
// cx2, cy2.
void writeCurve(JsonWriter& w, const KeyCurve& curve) {
    if (curve.kind == KeyCurve::Kind::STEPPED) {
        writeText(w, "curve", "stepped");
    } else if (curve.kind == KeyCurve::Kind::BEZIER) {
        w.Key("curve");
        w.StartArray();
        for (float v : {curve.cx1, curve.cy1, curve.cx2, curve.cy2}) {
            w.Double(v);
        }
        w.EndArray();
    }
}

// The distinct values of `field` over the items, in order of first appearance.
template <class T, class F>
std::vector<std::string> distinct(const std::vector<T>& items, F field) {
    // A linear search over a vector keeps the order of first appearance, which a set would lose:
    // b, a, b gives b, a.
    std::vector<std::string> names;
    for (const T& item : items) {
        if (std::find(names.begin(), names.end(), field(item)) == names.end()) {
            names.push_back(field(item));
        }
    }
    return names;
}

// Timelines by target, then by kind, each a list of keys.
template <class Key, class WriteKey>
void writeTimelines(JsonWriter& w, const char* section, const std::vector<Key>& keys, WriteKey writeKey) {
    // Without keys the section is left out altogether instead of being written as an empty object.
    if (keys.empty()) {
        return;
    }
    w.Key(section);
    w.StartObject();
    for (const std::string& target : distinct(keys, [](const Key& k) { return k.target; })) {
        w.Key(target.c_str());
        w.StartObject();
        // The inner grouping must see this target's keys only, or a target would get empty lists
        // for timelines that only others use. Keys for hip/rotate, arm/rotate and hip/translate
        // give hip both timelines and arm just "rotate".
        std::vector<Key> ofTarget;
        std::copy_if(keys.begin(), keys.end(), std::back_inserter(ofTarget),
                     [&](const Key& k) { return k.target == target; });
        for (const std::string& timeline : distinct(ofTarget, [](const Key& k) { return k.timeline; })) {
            w.Key(timeline.c_str());
            w.StartArray();
            for (const Key& key : ofTarget) {
                // Keys keep the order in which they were added and are not sorted by time, so a
                // test that wants ascending times must add them that way.
                if (key.timeline == timeline) {
                    w.StartObject();
                    writeNumber(w, "time", key.time);
                    // The callback adds its fields to the object opened above and must close
                    // anything it opens itself.
                    writeKey(key);
                    w.EndObject();
                }
            }
            w.EndArray();
        }
        w.EndObject();
    }
    w.EndObject();
}

}  // namespace

SkeletonBuilder& SkeletonBuilder::header(const std::string& version, float width, float height) {
    _version = version;
    _width = width;
    _height = height;
    return *this;
}

SkeletonBuilder& SkeletonBuilder::bone(const std::string& name, const std::string& parent, const BoneSetup& setup) {
    // Bones are written in the order added, so add a parent before its children for a reader that
    // resolves names as it goes.
    _bones.push_back(Bone{name, parent, setup});
    return *this;
}

SkeletonBuilder& SkeletonBuilder::slot(const std::string& name, const std::string& bone,
                                       const std::string& attachment) {
    _slots.push_back(Slot{name, bone, attachment});
    return *this;
}

SkeletonBuilder& SkeletonBuilder::region(const std::string& slot, const std::string& name, float width, float height,
                                         float x, float y, float rotation) {
    _attachments.push_back(Attachment{slot, name, false, width, height, x, y, rotation, {}});
    return *this;
}

SkeletonBuilder& SkeletonBuilder::boundingBox(const std::string& slot, const std::string& name,
                                              const std::vector<float>& vertices) {
    // The zeros fill size, position and rotation, which toJson doesn't write for a bounding box.
    _attachments.push_back(Attachment{slot, name, true, 0, 0, 0, 0, 0, vertices});
    return *this;
}

SkeletonBuilder& SkeletonBuilder::event(const std::string& name, int intValue, float floatValue,
                                        const std::string& stringValue) {
    _events.push_back(Event{name, intValue, floatValue, stringValue});
    return *this;
}

SkeletonBuilder& SkeletonBuilder::animation(const std::string& name) {
    _animations.push_back(Animation{name, {}, {}, {}});
    return *this;
}

SkeletonBuilder::Animation& SkeletonBuilder::lastAnimation() {
    // Keys added before any animation() call land in one named "animation". The returned reference
    // lasts only until the next animation is added, since the vector may reallocate, so callers
    // use it at once.
    if (_animations.empty()) {
        animation("animation");
    }
    return _animations.back();
}

SkeletonBuilder& SkeletonBuilder::boneKey(const std::string& timeline, const std::string& bone, float time, float a,
                                          float b, const KeyCurve& curve) {
    lastAnimation().boneKeys.push_back(Key{bone, timeline, time, a, b, curve, false, ""});
    return *this;
}

SkeletonBuilder& SkeletonBuilder::slotKey(const std::string& timeline, const std::string& slot, float time,
                                          bool hasText, const std::string& text) {
    // The curve here is only a filler: toJson writes no curve for slot keys.
    lastAnimation().slotKeys.push_back(Key{slot, timeline, time, 0, 0, KeyCurve(), hasText, text});
    return *this;
}

SkeletonBuilder& SkeletonBuilder::rotate(const std::string& bone, float time, float angle, const KeyCurve& curve) {
    // The angle travels in the first value; the 0 in the second is not written for "rotate".
    return boneKey("rotate", bone, time, angle, 0, curve);
}

SkeletonBuilder& SkeletonBuilder::translate(const std::string& bone, float time, float x, float y,
                                            const KeyCurve& curve) {
    return boneKey("translate", bone, time, x, y, curve);
}

SkeletonBuilder& SkeletonBuilder::scale(const std::string& bone, float time, float x, float y, const KeyCurve& curve) {
    return boneKey("scale", bone, time, x, y, curve);
}

SkeletonBuilder& SkeletonBuilder::shear(const std::string& bone, float time, float x, float y, const KeyCurve& curve) {
    return boneKey("shear", bone, time, x, y, curve);
}

SkeletonBuilder& SkeletonBuilder::attachment(const std::string& slot, float time, const std::string& name) {
    return slotKey("attachment", slot, time, true, name);
}

SkeletonBuilder& SkeletonBuilder::hideAttachment(const std::string& slot, float time) {
    // With hasText false the name becomes a JSON null, which differs from a key whose name is an
    // empty string.
    return slotKey("attachment", slot, time, false, "");
}

SkeletonBuilder& SkeletonBuilder::color(const std::string& slot, float time, const std::string& color) {
    return slotKey("color", slot, time, true, color);
}

SkeletonBuilder& SkeletonBuilder::eventKey(float time, const std::string& name) {
    // The empty Event is a placeholder. With overrides false, only the time and the name are
    // written.
    lastAnimation().eventKeys.push_back(EventKey{time, name, false, Event{}});
    return *this;
}

SkeletonBuilder& SkeletonBuilder::eventKey(float time, const std::string& name, int intValue, float floatValue,
                                           const std::string& stringValue) {
    lastAnimation().eventKeys.push_back(EventKey{time, name, true, Event{name, intValue, floatValue, stringValue}});
    return *this;
}

std::string SkeletonBuilder::toJson() const {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    // The writer needs strict nesting: inside an object each value follows a Key, and each Start
    // has its End. An early return or a missing End would leave the text incomplete.
    w.StartObject();

    w.Key("skeleton");
    w.StartObject();
    writeText(w, "hash", "builder");
    writeText(w, "spine", _version);
    writeNumber(w, "width", _width);
    writeNumber(w, "height", _height);
    w.EndObject();

    w.Key("bones");
    w.StartArray();
    for (const Bone& bone : _bones) {
        w.StartObject();
        writeText(w, "name", bone.name);
        // A root bone must lack the field entirely, since an empty string would read as a parent
        // with an empty name.
        if (!bone.parent.empty()) {
            writeText(w, "parent", bone.parent);
        }
        const BoneSetup& s = bone.setup;
        writeNumber(w, "length", s.length);
        writeNumber(w, "x", s.x);
        writeNumber(w, "y", s.y);
        writeNumber(w, "rotation", s.rotation);
        writeNumber(w, "scaleX", s.scaleX);
        writeNumber(w, "scaleY", s.scaleY);
        writeNumber(w, "shearX", s.shearX);
        writeNumber(w, "shearY", s.shearY);
        w.EndObject();
    }
    w.EndArray();

    w.Key("slots");
    w.StartArray();
    for (const Slot& slot : _slots) {
        w.StartObject();
        writeText(w, "name", slot.name);
        writeText(w, "bone", slot.bone);
        if (!slot.attachment.empty()) {
            writeText(w, "attachment", slot.attachment);
        }
        w.EndObject();
    }
    w.EndArray();

    w.Key("skins");
    w.StartObject();
    w.Key(kDefaultSkin);
    w.StartObject();
    // Grouping by slot gives one object per slot even when regions were added alternately to two
    // slots; writing them in list order would repeat the slot's key.
    for (const std::string& slot : distinct(_attachments, [](const Attachment& a) { return a.slot; })) {
        w.Key(slot.c_str());
        w.StartObject();
        for (const Attachment& a : _attachments) {
            if (a.slot != slot) {
                continue;
            }
            w.Key(a.name.c_str());
            w.StartObject();
            if (a.boundingBox) {
                writeText(w, "type", "boundingbox");
                w.Key("vertexCount");
                // Vertices are flat x, y pairs, so 8 floats make 4 vertices; the list needs an
                // even length for the count to match.
                w.Int(static_cast<int>(a.vertices.size() / 2));
                w.Key("vertices");
                w.StartArray();
                for (float v : a.vertices) {
                    w.Double(v);
                }
                w.EndArray();
            } else {
                writeNumber(w, "x", a.x);
                writeNumber(w, "y", a.y);
                writeNumber(w, "rotation", a.rotation);
                writeNumber(w, "width", a.width);
                writeNumber(w, "height", a.height);
            }
            w.EndObject();
        }
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();

    w.Key("events");
    w.StartObject();
    for (const Event& event : _events) {
        w.Key(event.name.c_str());
        w.StartObject();
        w.Key("int");
        w.Int(event.intValue);
        writeNumber(w, "float", event.floatValue);
        writeText(w, "string", event.stringValue);
        w.EndObject();
    }
    w.EndObject();

    w.Key("animations");
    w.StartObject();
    for (const Animation& animation : _animations) {
        w.Key(animation.name.c_str());
        w.StartObject();
        writeTimelines(w, "bones", animation.boneKeys, [&](const Key& key) {
            // Rotation has one value per key, stored in a; the other bone timelines have two,
            // written as x and y.
            if (key.timeline == "rotate") {
                writeNumber(w, "angle", key.a);
            } else {
                writeNumber(w, "x", key.a);
                writeNumber(w, "y", key.b);
            }
            writeCurve(w, key.curve);
        });
        writeTimelines(w, "slots", animation.slotKeys, [&](const Key& key) {
            // The timeline decides the field that holds the text: "color" for colour keys, "name"
            // for attachment keys.
            const char* field = key.timeline == "color" ? "color" : "name";
            w.Key(field);
            if (key.hasText) {
                w.String(key.text.c_str());
            } else {
                w.Null();
            }
        });
        // Event keys belong to the animation and not to a target, so they form one flat array and
        // bypass writeTimelines.
        if (!animation.eventKeys.empty()) {
            w.Key("events");
            w.StartArray();
            for (const EventKey& key : animation.eventKeys) {
                w.StartObject();
                writeNumber(w, "time", key.time);
                writeText(w, "name", key.name);
                // Overrides come as a full set: either int, float and string are all written or
                // none is.
                if (key.overrides) {
                    w.Key("int");
                    w.Int(key.values.intValue);
                    writeNumber(w, "float", key.values.floatValue);
                    writeText(w, "string", key.values.stringValue);
                }
                w.EndObject();
            }
            w.EndArray();
        }
        w.EndObject();
    }
    w.EndObject();

    w.EndObject();
    return buffer.GetString();
}

std::string SkeletonBuilder::writeToMemory(const std::string& path) const {
    // The file is a snapshot: later calls on the builder don't change it until it is written
    // again. Returning the path lets a test pass the call straight to a loader.
    FileUtils::getInstance()->addMemoryFile(path, toJson());
    return path;
}

AtlasBuilder SkeletonBuilder::atlas(const std::string& page) const {
    AtlasBuilder atlas;
    atlas.page(page);
    for (const Attachment& a : _attachments) {
        // Bounding boxes have no image, so they get no atlas region.
        if (!a.boundingBox) {
            // Region sizes are whole pixels, so fractions round up and the region is never smaller
            // than the attachment: 10.2 becomes 11, while 10 stays 10.
            atlas.region(a.name, static_cast<int>(std::ceil(a.width)), static_cast<int>(std::ceil(a.height)));
        }
    }
    return atlas;
}

}  // namespace engine::testing
