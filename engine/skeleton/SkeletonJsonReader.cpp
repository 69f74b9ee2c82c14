/*
 * Turns the JSON text of a skeleton into a SkeletonData, or into null with an error message.
 * SkeletonJsonReader finds and loads the text, then gives each read a fresh Parser, whose methods
 * fill one shared data object section by section. Names become indices as they are met, so a
 * section can only refer to sections read before it. Linked meshes are the exception: they are
 * queued and resolved once all skins are in. A fault ends the read, while a known gap, such as
 * path constraints, is only collected and logged.
 */
#include "skeleton/SkeletonJsonReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "resources/FileUtils.h"
#include "skeleton/SkeletonAtlas.h"
#include "skeleton/SkeletonData.h"

namespace engine {

namespace {

using rapidjson::Value;

// Deep enough for the deepest timeline layout, deformation keys per skin, slot and mesh.
constexpr int kMaxTimelineDepth = 8;
// The editor's size for a region attachment that does not give one.
constexpr float kDefaultRegionSize = 32;
// Angles in the document are in degrees, while std::cos and std::sin take radians.
constexpr float kDegreesToRadians = 3.14159265358979f / 180;

// Ties the name of a bone timeline in the document to the type built from it and to the way its
// numbers are read.
struct BoneTimelineName {
    const char* name;
    BoneTimeline::Type type;
    // The value of an omitted coordinate, which leaves the setup value alone.
    float neutral;
    // Whether the reader's scale applies: to distances, not to angles or factors.
    bool scaled;
};

struct TransformModeName {
    const char* name;
    BoneData::TransformMode mode;
};

// readTransformMode compares these names exactly, case included, and a mode that is not listed
// fails the whole read.
constexpr TransformModeName kTransformModes[] = {
    {"normal", BoneData::TransformMode::NORMAL},
    {"onlyTranslation", BoneData::TransformMode::ONLY_TRANSLATION},
    {"noRotationOrReflection", BoneData::TransformMode::NO_ROTATION_OR_REFLECTION},
    {"noScale", BoneData::TransformMode::NO_SCALE},
    {"noScaleOrReflection", BoneData::TransformMode::NO_SCALE_OR_REFLECTION},
};

// The major version this reader knows the layout of.
constexpr int kReadMajorVersion = 3;

// A timeline name missing from this table is noted as unread, not refused. Only translate is
// scaled: with a reader scale of 0.5 a translate x of 10 becomes 5, while a scale x of 2 stays 2.
constexpr BoneTimelineName kBoneTimelines[] = {
    {"rotate", BoneTimeline::Type::ROTATE, 0, false},
    {"translate", BoneTimeline::Type::TRANSLATE, 0, true},
    {"scale", BoneTimeline::Type::SCALE, 1, false},
    {"shear", BoneTimeline::Type::SHEAR, 0, false},
};

// Converting a double beyond float's range is undefined, so the value is clamped first: 1e300
// becomes FLT_MAX.
float toFloat(double value) { return static_cast<float>(std::clamp(value, -double(FLT_MAX), double(FLT_MAX))); }

// Clamps for the same reason as toFloat, then drops the fraction: 2.9 becomes 2, -2.9 becomes -2
// and 1e10 becomes INT_MAX.
int toInt(double value) { return static_cast<int>(std::clamp(value, double(INT_MIN), double(INT_MAX))); }

// Passes the length along because a JSON string may hold a null character, which would end a C
// string early. The value must be a string.
std::string nameOf(const Value& name) { return std::string(name.GetString(), name.GetStringLength()); }

// Null both for an absent key and for a value that is not an object, so callers may pass any value
// without testing it. A key set to JSON null still gives a pointer. The pointer goes into the
// document and is good only as long as it lives.
const Value* member(const Value& object, const char* key) {
    if (!object.IsObject()) {
        return nullptr;
    }
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// A member of the wrong kind counts as omitted: "x": "5" gives the fallback, not 5 and not an
// error.
float number(const Value& object, const char* key, float fallback) {
    const Value* value = member(object, key);
    return value && value->IsNumber() ? toFloat(value->GetDouble()) : fallback;
}

// Reads through a double, so a whole number written as 3.0 is accepted as 3 where a strict integer
// test would turn it down.
int integer(const Value& object, const char* key, int fallback) {
    const Value* value = member(object, key);
    return value && value->IsNumber() ? toInt(value->GetDouble()) : fallback;
}

// An empty string in the document is returned as it is; the fallback is for a member that is
// absent or not a string.
std::string text(const Value& object, const char* key, const std::string& fallback) {
    const Value* value = member(object, key);
    return value && value->IsString() ? nameOf(*value) : fallback;
}

// Only true and false count; a 1 or the string "true" gives the fallback.
bool flag(const Value& object, const char* key, bool fallback) {
    const Value* value = member(object, key);
    return value && value->IsBool() ? value->GetBool() : fallback;
}

// The leading number of a version such as "3.8.99"; -1 when there is none.
int majorVersionOf(const std::string& version) {
    // atoi alone would give 0 for text without a number and would accept a sign. The cast is
    // needed because std::isdigit is undefined for a negative char.
    if (version.empty() || !std::isdigit(static_cast<unsigned char>(version[0]))) {
        return -1;
    }
    // atoi stops at the first character that is not a digit, so "3.8.99" gives 3.
    return std::atoi(version.c_str());
}

// "rrggbbaa" or "rrggbb"; anything else is white.
Color4B parseColor(const std::string& hex) {
    // Checked up front because strtoul reports nothing here: it would stop at a bad digit and
    // return what it had so far.
    const bool digits =
        std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    if (!digits || (hex.size() != 6 && hex.size() != 8)) {
        return Color4B::WHITE;
    }
    // Byte i is the two digits from position 2 * i: in "ff800040" byte(1) reads "80", which is
    // 128, and byte(3) reads "40", which is 64.
    auto byte = [&](size_t i) { return static_cast<uint8_t>(std::strtoul(hex.substr(i * 2, 2).c_str(), nullptr, 16)); };
    // Six digits carry no alpha, so the color is opaque.
    return Color4B(byte(0), byte(1), byte(2), hex.size() == 8 ? byte(3) : 255);
}

// The time of the last key anywhere below a timeline this runtime does not play.
float lastKeyTime(const Value& value, int depth) {
    float last = 0;
    // Every level of objects costs one recursive call, so this bounds the stack used whatever the
    // nesting of the document. Keys below the limit add no time.
    if (depth > kMaxTimelineDepth) {
        return last;
    }
    if (value.IsArray()) {
        // A list is taken to be the keys themselves and is not searched further. An entry without
        // a time counts as 0.
        for (const Value& key : value.GetArray()) {
            last = std::max(last, number(key, "time", 0));
        }
    } else if (value.IsObject()) {
        for (const auto& child : value.GetObject()) {
            last = std::max(last, lastKeyTime(child.value, depth + 1));
        }
    }
    return last;
}

// Understands a curve given as a string, as a number with its siblings, or as a list of four
// numbers. No curve, or one of another shape, means linear rather than an error.
SkeletonCurve readCurve(const Value& key) {
    const Value* curve = member(key, "curve");
    if (!curve) {
        return SkeletonCurve::linear();
    }
    if (curve->IsString()) {
        return nameOf(*curve) == "stepped" ? SkeletonCurve::stepped() : SkeletonCurve::linear();
    }
    if (curve->IsNumber()) {
        // In this layout `curve` holds cx1 and the other three values sit beside it in the key.
        // With "curve": 0.25 and "c3": 0.75 alone, the result is bezier(0.25, 0, 0.75, 1).
        return SkeletonCurve::bezier(toFloat(curve->GetDouble()), number(key, "c2", 0), number(key, "c3", 1),
                                     number(key, "c4", 1));
    }
    // The size test has to come before the scan, which reads four elements. Elements after the
    // fourth are ignored.
    const bool points = curve->IsArray() && curve->Size() >= 4 &&
                        std::all_of(curve->Begin(), curve->Begin() + 4, [](const Value& v) { return v.IsNumber(); });
    if (!points) {
        return SkeletonCurve::linear();
    }
    const Value& p = *curve;
    return SkeletonCurve::bezier(toFloat(p[0].GetDouble()), toFloat(p[1].GetDouble()), toFloat(p[2].GetDouble()),
                                 toFloat(p[3].GetDouble()));
}

// Builds one skeleton's data from a parsed document, stopping at the first fault.
class Parser {
public:
    // The atlas may be null; the first region attachment then fails the read, while a skeleton
    // without regions still loads. The atlas is not owned and has to outlive the parse.
    Parser(const SkeletonAtlas* atlas, float scale) : _atlas(atlas), _scale(scale) {}

    // The data with its caller's reference, or null.
    SkeletonData* parse(const std::string& json);
    // Holds the reason once parse has returned null.
    const std::string& error() const { return _error; }
    // What the file holds that the data leaves out, each named once.
    const std::vector<std::string>& unread() const { return _unread; }

private:
    // Returns false so that a method can record the fault and stop in one statement. Each caller
    // passes the false on until parse sees it.
    bool fail(const std::string& message) {
        _error = message;
        return false;
    }

    // A feature may turn up in many animations, so it is kept once, in the order first met.
    void noteUnread(const std::string& feature) {
        if (std::find(_unread.begin(), _unread.end(), feature) == _unread.end()) {
            _unread.push_back(feature);
        }
    }

    // These methods write into `_data`, which parse sets before calling the first of them. Each
    // returns false only after fail has stored a message.
    bool readHeader(const Value& root);
    bool readBones(const Value& root);
    bool readTransformMode(const Value& map, BoneData* bone);
    bool readConstraints(const Value& root);
    bool readBoneList(const std::string& constraint, const Value& map, std::vector<int>* bones, int* target);
    bool readIk(const Value& map);
    bool readTransform(const Value& map);
    bool readSlots(const Value& root);
    bool readSkins(const Value& root);
    bool readSkinEntry(const Value& entry);
    bool readSkinLists(const Value& entry, SkeletonSkin& skin);
    bool readSkin(const std::string& name, const Value& slots);
    bool readAttachment(SkeletonSkin& skin, int slot, const std::string& key, const Value& map);
    bool readRegion(SkeletonAttachment& attachment, const Value& map);
    bool readBoundingBox(SkeletonAttachment& attachment, const Value& map);
    bool readMesh(SkeletonAttachment& attachment, const Value& map);
    bool readVertices(SkeletonAttachment& attachment, const Value* list, int vertexCount);
    bool linkMeshes();
    bool readEvents(const Value& root);
    bool readAnimations(const Value& root);
    bool readAnimation(const std::string& name, const Value& map);
    bool readBoneTimelines(const std::string& animation, const Value& bones, std::vector<BoneTimeline>* timelines,
                           float* duration);
    bool readBoneKeys(const std::string& animation, const BoneTimelineName& kind, const Value& keys,
                      std::vector<BoneTimeline::Key>* out);
    bool readSlotTimelines(const std::string& animation, const Value& slots, std::vector<AttachmentTimeline>* timelines,
                           float* duration);
    bool readEventKeys(const std::string& animation, const Value& keys, std::vector<SkeletonEvent>* events);
    bool readConstraintTimelines(const std::string& animation, ConstraintTimeline::Kind kind, const Value& constraints,
                                 std::vector<ConstraintTimeline>* timelines, float* duration);
    bool readConstraintKey(const std::string& animation, ConstraintTimeline::Kind kind, const Value& map,
                           ConstraintTimeline::Key* key);
    bool readDeformTimelines(const std::string& animation, const Value& skins, std::vector<DeformTimeline>* timelines,
                             float* duration);
    bool readDeformKeys(const std::string& animation, const SkeletonAttachment& attachment, const Value& keys,
                        std::vector<DeformTimeline::Key>* out);

    // Not owned; used only to find the regions of region attachments.
    const SkeletonAtlas* _atlas;
    // Multiplies distances and positions as they are read, so the finished data needs no further
    // scaling. Angles, factors, mixes, weights and times are left as written.
    float _scale;
    // A linked mesh waiting for every skin to be read.
    struct LinkedMesh {
        // The skin that will receive the linked mesh; `parentSkin` is where its parent is looked
        // up. Both are names because the parent's skin may come later in the document.
        std::string skin;
        // Serves for both meshes: the parent is looked up in the same slot.
        int slot;
        std::string name;
        std::string parentSkin;
        std::string parent;
        // Whether the parent's deform keys move it too.
        bool deform;
    };

    // The data being filled, set only while parse runs. It is null again after a successful parse,
    // when the caller holds the result.
    SkeletonData* _data = nullptr;
    std::string _error;
    std::vector<std::string> _unread;
    // Filled by readAttachment and emptied of meaning by linkMeshes, which turns each entry into a
    // real attachment.
    std::vector<LinkedMesh> _linkedMeshes;
};

// Parses the text, then runs the section readers in the order of their dependencies. A parser is
// meant for one call, since the message, the unread list and the linked meshes are not reset here.
SkeletonData* Parser::parse(const std::string& json) {
    rapidjson::Document document;
    // The iterative parser keeps a hostile nesting depth off the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    // The offset counts from the start of the text and tells where the JSON broke, which is all
    // that is known at this stage.
    if (document.HasParseError()) {
        fail(std::string("malformed JSON at offset ") + std::to_string(document.GetErrorOffset()) + ": " +
             rapidjson::GetParseError_En(document.GetParseError()));
        return nullptr;
    }
    // A JSON text may be a bare list or number. Without this test, member would find nothing in it
    // and the result would be an empty skeleton instead of an error.
    if (!document.IsObject()) {
        fail("the document is not an object");
        return nullptr;
    }
    _data = new SkeletonData();
    // The && chain stops at the first failure, and its order matters. Constraints and slots store
    // bone indices, skins name slots, bones and constraints, linked meshes need every skin, and
    // animations refer to all of these and to events. Moving a reader ahead of what it looks up
    // would make valid names unknown.
    const bool read = readHeader(document) && readBones(document) && readConstraints(document) && readSlots(document) &&
                      readEvents(document) && readSkins(document) && linkMeshes() && readAnimations(document);
    if (!read) {
        // A failed read gives up the half-filled data, so the caller gets either a complete
        // skeleton or null.
        clearRetained(_data);
        return nullptr;
    }
    // The reference passes to the caller, so the parser forgets its own pointer.
    SkeletonData* data = _data;
    _data = nullptr;
    return data;
}

// Other major versions move and rename keys, so they would be misread rather than refused.
bool Parser::readHeader(const Value& root) {
    const Value* header = member(root, "skeleton");
    // The header is optional; without it the hash, version and size keep their defaults and the
    // rest is read as usual.
    if (!header) {
        return true;
    }
    const std::string version = text(*header, "spine", "");
    const int major = majorVersionOf(version);
    // A version without a leading number gives -1 and is let through, since it says nothing about
    // the layout. A leading 3 passes, a leading 2 or 4 is refused.
    if (major >= 0 && major != kReadMajorVersion) {
        return fail("version " + version + " is not a 3.x export");
    }
    _data->setHash(text(*header, "hash", ""));
    _data->setVersion(version);
    _data->setSize(number(*header, "width", 0) * _scale, number(*header, "height", 0) * _scale);
    return true;
}

// Adds the bones in document order. That order is the meaning of every bone index stored later,
// including those written as numbers in weighted vertices.
bool Parser::readBones(const Value& root) {
    const Value* bones = member(root, "bones");
    if (!bones) {
        return true;
    }
    if (!bones->IsArray()) {
        return fail("\"bones\" is not a list");
    }
    for (const Value& map : bones->GetArray()) {
        BoneData bone;
        bone.name = text(map, "name", "");
        if (bone.name.empty()) {
            return fail("a bone without a name");
        }
        const Value* parent = member(map, "parent");
        // A parent of JSON null counts as no parent, and the bone keeps the default of BoneData.
        if (parent && !parent->IsNull()) {
            // Only bones already added can be found, so a parent listed after its child is
            // reported as unknown. Every parent therefore has a lower index than its children. A
            // parent that is not a string also ends up here as -1, instead of passing for a root.
            bone.parent = parent->IsString() ? _data->findBoneIndex(nameOf(*parent)) : -1;
            if (bone.parent < 0) {
                return fail("bone " + bone.name + ": unknown parent " + text(map, "parent", "?"));
            }
        }
        // Length and position are distances and take the scale. Rotation, shear and the scale
        // factors below do not, or the scale would act twice on child bones.
        bone.length = number(map, "length", 0) * _scale;
        bone.x = number(map, "x", 0) * _scale;
        bone.y = number(map, "y", 0) * _scale;
        bone.rotation = number(map, "rotation", 0);
        bone.scaleX = number(map, "scaleX", 1);
        bone.scaleY = number(map, "scaleY", 1);
        bone.shearX = number(map, "shearX", 0);
        bone.shearY = number(map, "shearY", 0);
        bone.skinRequired = flag(map, "skin", false);
        if (!readTransformMode(map, &bone)) {
            return false;
        }
        _data->addBone(std::move(bone));
    }
    return true;
}

// A bone without a mode is normal. An unknown mode is a fault rather than a note, because the bone
// and everything below it would be posed wrongly.
bool Parser::readTransformMode(const Value& map, BoneData* bone) {
    const std::string mode = text(map, "transform", "normal");
    for (const TransformModeName& entry : kTransformModes) {
        if (mode == entry.name) {
            bone->transformMode = entry.mode;
            return true;
        }
    }
    return fail("bone " + bone->name + ": unknown transform mode " + mode);
}

bool Parser::readConstraints(const Value& root) {
    // Path constraints are left out of the data, yet the skeleton still loads.
    if (member(root, "path")) {
        noteUnread("path constraints");
    }
    // The two lists differ only in the method that reads one entry, so each key is paired with a
    // pointer to that method. An absent list is skipped.
    for (const auto& [key, read] :
         {std::make_pair("ik", &Parser::readIk), std::make_pair("transform", &Parser::readTransform)}) {
        const Value* list = member(root, key);
        if (!list) {
            continue;
        }
        if (!list->IsArray()) {
            return fail(std::string("\"") + key + "\" is not a list");
        }
        for (const Value& map : list->GetArray()) {
            // Checked here for both kinds, so readIk and readTransform can rely on getting an
            // object.
            if (!map.IsObject()) {
                return fail(std::string("a ") + key + " constraint that is not an object");
            }
            if (!(this->*read)(map)) {
                return false;
            }
        }
    }
    return true;
}

// Resolves the names that both kinds of constraint share. The indices keep the order of the
// document, which readIk needs to tell a parent from its child. `constraint` is only used in
// messages.
bool Parser::readBoneList(const std::string& constraint, const Value& map, std::vector<int>* bones, int* target) {
    const Value* names = member(map, "bones");
    if (!names || !names->IsArray()) {
        return fail("constraint " + constraint + ": \"bones\" is not a list");
    }
    for (const Value& name : names->GetArray()) {
        // An entry that is not a string takes the same path as a name that no bone has.
        const int bone = name.IsString() ? _data->findBoneIndex(nameOf(name)) : -1;
        if (bone < 0) {
            return fail("constraint " + constraint + ": unknown bone");
        }
        bones->push_back(bone);
    }
    const std::string targetName = text(map, "target", "");
    *target = _data->findBoneIndex(targetName);
    if (*target < 0) {
        return fail("constraint " + constraint + ": unknown target " + targetName);
    }
    return true;
}

// Reads one inverse kinematics constraint, which bends either a single bone or a parent and its
// direct child toward the target.
bool Parser::readIk(const Value& map) {
    IkConstraintData ik;
    ik.name = text(map, "name", "");
    if (!readBoneList(ik.name, map, &ik.bones, &ik.target)) {
        return false;
    }
    const std::vector<BoneData>& bones = _data->getBones();
    // The size test comes first because the second bone is read right after it. Bones 4 and 7 form
    // a chain when the parent of 7 is 4; listed as 7, 4 they do not.
    const bool chain = ik.bones.size() == 2 && bones[static_cast<size_t>(ik.bones[1])].parent == ik.bones[0];
    if (ik.bones.size() != 1 && !chain) {
        return fail("ik constraint " + ik.name + ": neither one bone nor a parent and its child");
    }
    ik.order = integer(map, "order", 0);
    ik.mix = number(map, "mix", 1);
    // Stored as a sign, 1 or -1, in the same form readConstraintKey gives the keys.
    ik.bendDirection = flag(map, "bendPositive", true) ? 1 : -1;
    ik.compress = flag(map, "compress", false);
    ik.stretch = flag(map, "stretch", false);
    ik.uniform = flag(map, "uniform", false);
    ik.skinRequired = flag(map, "skin", false);
    // Softness has no place in the data. It is noted only when it is not 0, since 0 changes
    // nothing.
    if (number(map, "softness", 0) != 0) {
        noteUnread("ik softness");
    }
    _data->addIkConstraint(std::move(ik));
    return true;
}

// Reads one transform constraint. The offsets default to 0 and the mixes to 1, so an entry that
// gives only bones and a target follows the target fully.
bool Parser::readTransform(const Value& map) {
    TransformConstraintData transform;
    transform.name = text(map, "name", "");
    if (!readBoneList(transform.name, map, &transform.bones, &transform.target)) {
        return false;
    }
    transform.order = integer(map, "order", 0);
    transform.offsetRotation = number(map, "rotation", 0);
    transform.offsetX = number(map, "x", 0) * _scale;
    transform.offsetY = number(map, "y", 0) * _scale;
    // These are offsets added to a scale and not factors, so an omitted one is 0, where a bone's
    // own scale would default to 1.
    transform.offsetScaleX = number(map, "scaleX", 0);
    transform.offsetScaleY = number(map, "scaleY", 0);
    transform.offsetShearY = number(map, "shearY", 0);
    transform.rotateMix = number(map, "rotateMix", 1);
    transform.translateMix = number(map, "translateMix", 1);
    transform.scaleMix = number(map, "scaleMix", 1);
    transform.shearMix = number(map, "shearMix", 1);
    transform.skinRequired = flag(map, "skin", false);
    // The constraint is still added below; only the two flags are dropped, and the note says how
    // it is applied instead.
    if (flag(map, "local", false) || flag(map, "relative", false)) {
        noteUnread("local and relative transform constraints (applied in skeleton space)");
    }
    _data->addTransformConstraint(std::move(transform));
    return true;
}

// Adds the slots in document order; skins and timelines later refer to a slot by its index in that
// order.
bool Parser::readSlots(const Value& root) {
    const Value* slots = member(root, "slots");
    if (!slots) {
        return true;
    }
    if (!slots->IsArray()) {
        return fail("\"slots\" is not a list");
    }
    for (const Value& map : slots->GetArray()) {
        SlotData slot;
        slot.name = text(map, "name", "");
        if (slot.name.empty()) {
            return fail("a slot without a name");
        }
        const std::string bone = text(map, "bone", "");
        slot.bone = _data->findBoneIndex(bone);
        if (slot.bone < 0) {
            return fail("slot " + slot.name + ": unknown bone " + bone);
        }
        slot.attachmentName = text(map, "attachment", "");
        // A color that cannot be parsed becomes white and does not fail the read.
        slot.color = parseColor(text(map, "color", ""));
        _data->addSlot(std::move(slot));
    }
    return true;
}

// Builds the table of events with their default values. readEventKeys copies from it, so an event
// that is not listed here cannot be keyed.
bool Parser::readEvents(const Value& root) {
    const Value* events = member(root, "events");
    if (!events) {
        return true;
    }
    if (!events->IsObject()) {
        return fail("\"events\" is not an object");
    }
    for (const auto& entry : events->GetObject()) {
        SkeletonEvent event;
        event.name = nameOf(entry.name);
        // An entry whose value is not an object keeps these fallbacks, as the helpers treat it as
        // having no members.
        event.intValue = integer(entry.value, "int", 0);
        event.floatValue = number(entry.value, "float", 0);
        event.stringValue = text(entry.value, "string", "");
        _data->addEvent(std::move(event));
    }
    return true;
}

// Editors before 3.8 write an object of skins by name, later ones a list of named skins.
bool Parser::readSkins(const Value& root) {
    const Value* skins = member(root, "skins");
    if (!skins) {
        return true;
    }
    // In this layout the member name is the skin's name and its value holds the slots directly, so
    // readSkin takes it as it stands.
    if (skins->IsObject()) {
        for (const auto& entry : skins->GetObject()) {
            if (!readSkin(nameOf(entry.name), entry.value)) {
                return false;
            }
        }
        return true;
    }
    if (!skins->IsArray()) {
        return fail("\"skins\" is neither an object nor a list");
    }
    for (const Value& skin : skins->GetArray()) {
        if (!readSkinEntry(skin)) {
            return false;
        }
    }
    return true;
}

// A skin may hold no attachments at all and still name the bones and constraints it brings.
bool Parser::readSkinEntry(const Value& entry) {
    if (!entry.IsObject()) {
        return fail("a skin that is not an object");
    }
    const std::string name = text(entry, "name", SkeletonData::kDefaultSkin);
    // Made before the attachments are looked at, so a skin without any still exists and can be
    // found by name. Two entries with the same name add to one skin.
    SkeletonSkin& skin = _data->addSkin(name);
    if (!readSkinLists(entry, skin)) {
        return false;
    }
    const Value* attachments = member(entry, "attachments");
    // readSkin looks the skin up again by name and gets the one made above.
    return !attachments || readSkin(name, *attachments);
}

// Resolves the bones and constraints that a skin brings with it to indices and adds them to the
// skin.
bool Parser::readSkinLists(const Value& entry, SkeletonSkin& skin) {
    // One row per list: its key, the lookup that turns a name into an index, and the skin's method
    // that takes the index. A further kind of list needs only another row.
    struct List {
        const char* key;
        std::function<int(const std::string&)> find;
        void (SkeletonSkin::*add)(int);
    };
    const List lists[] = {
        {"bones", [this](const std::string& n) { return _data->findBoneIndex(n); }, &SkeletonSkin::addBone},
        {"ik", [this](const std::string& n) { return _data->findIkConstraintIndex(n); },
         &SkeletonSkin::addIkConstraint},
        {"transform", [this](const std::string& n) { return _data->findTransformConstraintIndex(n); },
         &SkeletonSkin::addTransformConstraint},
    };
    for (const List& list : lists) {
        const Value* names = member(entry, list.key);
        if (!names) {
            continue;
        }
        if (!names->IsArray()) {
            return fail("skin " + skin.getName() + ": \"" + list.key + "\" is not a list");
        }
        for (const Value& name : names->GetArray()) {
            // A value that is not a string becomes -1 and fails like an unknown name.
            const int index = name.IsString() ? list.find(nameOf(name)) : -1;
            if (index < 0) {
                return fail("skin " + skin.getName() + ": unknown " + list.key + " entry");
            }
            (skin.*list.add)(index);
        }
    }
    const Value* paths = member(entry, "path");
    // An empty list leaves nothing out, so it is not worth a note.
    if (paths && paths->IsArray() && !paths->Empty()) {
        noteUnread("path constraints");
    }
    return true;
}

// Walks from slot names to attachment names to attachments. Both skin layouts end up here: `slots`
// is the skin itself in the older one and its "attachments" member in the newer one.
bool Parser::readSkin(const std::string& name, const Value& slots) {
    if (!slots.IsObject()) {
        return fail("skin " + name + " is not an object");
    }
    SkeletonSkin& skin = _data->addSkin(name);
    for (const auto& slotEntry : slots.GetObject()) {
        const std::string slotName = nameOf(slotEntry.name);
        const int slot = _data->findSlotIndex(slotName);
        if (slot < 0) {
            return fail("skin " + name + ": unknown slot " + slotName);
        }
        if (!slotEntry.value.IsObject()) {
            return fail("skin " + name + ": slot " + slotName + " is not an object");
        }
        for (const auto& attachmentEntry : slotEntry.value.GetObject()) {
            if (!readAttachment(skin, slot, nameOf(attachmentEntry.name), attachmentEntry.value)) {
                return false;
            }
        }
    }
    return true;
}

// Chooses the reader by type and stores the finished attachment under `key`. Only the three types
// with an outline of their own reach the end; the others return early.
bool Parser::readAttachment(SkeletonSkin& skin, int slot, const std::string& key, const Value& map) {
    if (!map.IsObject()) {
        return fail("attachment " + key + " is not an object");
    }
    const std::string type = text(map, "type", "region");
    SkeletonAttachment attachment;
    // The name is the key within the skin, not the entry's own "name", which only matters for the
    // region below.
    attachment.name = key;
    if (type == "region") {
        attachment.type = SkeletonAttachment::Type::REGION;
        // The region is named by "path", else by "name", else by the key. An entry under the key
        // "head" with the name "face" and no path uses the region "face".
        attachment.path = text(map, "path", text(map, "name", key));
        if (!readRegion(attachment, map)) {
            return false;
        }
    } else if (type == "boundingbox") {
        attachment.type = SkeletonAttachment::Type::BOUNDING_BOX;
        if (!readBoundingBox(attachment, map)) {
            return false;
        }
    } else if (type == "mesh") {
        attachment.type = SkeletonAttachment::Type::MESH;
        if (!readMesh(attachment, map)) {
            return false;
        }
    } else if (type == "linkedmesh") {
        // Only queued, because the parent may not have been read yet; linkMeshes adds it to the
        // skin.
        _linkedMeshes.push_back({skin.getName(), slot, key, text(map, "skin", SkeletonData::kDefaultSkin),
                                 text(map, "parent", ""), flag(map, "deform", true)});
        return true;
    } else {
        // Leaving the attachment out is not a fault. Deform keys for it are met again in
        // readDeformTimelines, which skips them with a note.
        noteUnread(type + " attachments");
        return true;
    }
    skin.addAttachment(slot, key, std::move(attachment));
    return true;
}

// The quad covers the packed pixels only: the whitespace the packer stripped is left out,
// scaled from the original image size to the attachment's size.
bool Parser::readRegion(SkeletonAttachment& attachment, const Value& map) {
    // A missing atlas and a missing region end alike, since the quad cannot be sized without the
    // region.
    const SkeletonAtlas::Region* region = _atlas ? _atlas->findRegion(attachment.path) : nullptr;
    if (!region) {
        return fail("attachment " + attachment.name + ": region " + attachment.path + " is missing from the atlas");
    }
    const float x = number(map, "x", 0) * _scale;
    const float y = number(map, "y", 0) * _scale;
    const float rotation = number(map, "rotation", 0) * kDegreesToRadians;
    const float scaleX = number(map, "scaleX", 1);
    const float scaleY = number(map, "scaleY", 1);
    const float width = number(map, "width", kDefaultRegionSize) * _scale;
    const float height = number(map, "height", kDefaultRegionSize) * _scale;
    // The quad starts as the whole image centered on the origin: a width of 100 gives edges at -50
    // and 50.
    float left = -width / 2 * scaleX;
    float bottom = -height / 2 * scaleY;
    float right = -left;
    float top = -bottom;
    // Guards the divisions below. A region without an original size keeps the full quad.
    if (region->originalWidth > 0 && region->originalHeight > 0) {
        // The size one image pixel has in the attachment. For a width of 100 and an original width
        // of 200, pixelX is 0.5; an offset of 20 then moves left from -50 to -40, and 120 packed
        // pixels put right at 20.
        const float pixelX = width / region->originalWidth * scaleX;
        const float pixelY = height / region->originalHeight * scaleY;
        left += region->offsetX * pixelX;
        bottom += region->offsetY * pixelY;
        right = left + region->width * pixelX;
        top = bottom + region->height * pixelY;
    }
    const float cosine = std::cos(rotation);
    const float sine = std::sin(rotation);
    // The order runs around the quad, bottom left, top left, top right, bottom right, so that the
    // four points form an outline without crossing.
    const float corners[] = {left, bottom, left, top, right, top, right, bottom};
    // Turns each corner about the attachment's origin and only then moves it. With a rotation of
    // 90 degrees and a position of (5, 0), the corner (10, 0) lands at about (5, 10).
    for (size_t i = 0; i < 8; i += 2) {
        attachment.vertices.push_back(corners[i] * cosine - corners[i + 1] * sine + x);
        attachment.vertices.push_back(corners[i] * sine + corners[i + 1] * cosine + y);
    }
    return true;
}

// A bounding box states its vertex count itself. Without one the count is 0, and any vertices
// present are then refused as malformed.
bool Parser::readBoundingBox(SkeletonAttachment& attachment, const Value& map) {
    return readVertices(attachment, member(map, "vertices"), integer(map, "vertexCount", 0));
}

// A mesh has two texture coordinates per vertex, which give the vertex count.
bool Parser::readMesh(SkeletonAttachment& attachment, const Value& map) {
    const Value* uvs = member(map, "uvs");
    // An odd number of coordinates would leave half a vertex. Eight coordinates stand for four
    // vertices.
    if (!uvs || !uvs->IsArray() || uvs->Size() % 2 != 0) {
        return fail("mesh " + attachment.name + ": malformed uvs");
    }
    // The coordinates serve only for their count and are not stored.
    return readVertices(attachment, member(map, "vertices"), static_cast<int>(uvs->Size() / 2));
}

// Reads either layout of vertices and tells them apart by length alone. Plain ones fill
// `vertices`; weighted ones fill `weightedBones` and `weightedValues`, leaving `vertices` empty,
// which is how isWeighted can decide later.
bool Parser::readVertices(SkeletonAttachment& attachment, const Value* list, int vertexCount) {
    const bool numbers =
        list && list->IsArray() && std::all_of(list->Begin(), list->End(), [](const Value& v) { return v.IsNumber(); });
    if (vertexCount < 0 || !numbers) {
        return fail("attachment " + attachment.name + ": malformed vertices");
    }
    std::vector<float> values;
    for (const Value& v : list->GetArray()) {
        values.push_back(toFloat(v.GetDouble()));
    }
    // Exactly two numbers per vertex means plain pairs: 4 vertices with 8 numbers. With at least
    // one bone per vertex, a weighted list takes 5 or more numbers each, so the lengths cannot
    // coincide.
    if (values.size() == static_cast<size_t>(vertexCount) * 2) {
        for (float v : values) {
            attachment.vertices.push_back(v * _scale);
        }
        return true;
    }
    // Bound to several bones: per vertex a bone count, then (bone, x, y, weight) per bone.
    const int boneCount = static_cast<int>(_data->getBones().size());
    // The read position in `values`, carried across vertices because each takes a different number
    // of values.
    size_t i = 0;
    for (int vertex = 0; vertex < vertexCount; ++vertex) {
        // Running out of values gives -1, which the next test refuses.
        const int count = i < values.size() ? toInt(values[i++]) : -1;
        // Makes sure that all groups of this vertex are present before the loop reads them. For 2,
        // 0, 5, 6, 0.5, 1, 7, 8, 0.5 the count 2 needs 8 values, and 9 - 1 = 8 remain. The
        // subtraction cannot wrap, as i never passes the size.
        if (count < 0 || static_cast<size_t>(count) * 4 > values.size() - i) {
            return fail("attachment " + attachment.name + ": malformed weighted vertices");
        }
        // The count goes in ahead of its bones. The example above stores 2, 0, 1 in
        // `weightedBones` and 5, 6, 0.5, 7, 8, 0.5 in `weightedValues` at a scale of 1.
        attachment.weightedBones.push_back(count);
        for (int k = 0; k < count; ++k, i += 4) {
            const int bone = toInt(values[i]);
            // Bones are given by index here, not by name, so the range is checked once and later
            // users can index the bone list directly.
            if (bone < 0 || bone >= boneCount) {
                return fail("attachment " + attachment.name + ": unknown bone index");
            }
            attachment.weightedBones.push_back(bone);
            attachment.weightedValues.push_back(values[i + 1] * _scale);
            attachment.weightedValues.push_back(values[i + 2] * _scale);
            // The weight is a share, not a distance, so it is not scaled.
            attachment.weightedValues.push_back(values[i + 3]);
        }
    }
    // Values left over mean that the vertex count and the list disagree, so what was read cannot
    // be relied on.
    if (i != values.size()) {
        return fail("attachment " + attachment.name + ": malformed weighted vertices");
    }
    return true;
}

// A linked mesh takes its parent's outline, from the parent's own skin.
bool Parser::linkMeshes() {
    // Runs after readSkins, when every ordinary mesh is in its skin, so the order of skins in the
    // document does not matter to them.
    for (const LinkedMesh& linked : _linkedMeshes) {
        const SkeletonSkin* skin = _data->findSkin(linked.parentSkin);
        const SkeletonAttachment* parent = skin ? skin->findAttachment(linked.slot, linked.parent) : nullptr;
        // A region or a bounding box under the parent's name does not count, as the result has to
        // be a mesh.
        if (!parent || parent->type != SkeletonAttachment::Type::MESH) {
            return fail("linked mesh " + linked.name + ": no parent mesh " + linked.parent);
        }
        // The whole parent is copied, so the linked mesh has its own vertices, weights and type,
        // and only the name and the deform link are set anew.
        SkeletonAttachment attachment = *parent;
        attachment.name = linked.name;
        // Assigned in both cases, because the copy also took over the parent's own `deformParent`.
        attachment.deformParent = linked.deform ? parent : nullptr;
        _data->addSkin(linked.skin).addAttachment(linked.slot, linked.name, std::move(attachment));
    }
    return true;
}

bool Parser::readAnimations(const Value& root) {
    const Value* animations = member(root, "animations");
    if (!animations) {
        return true;
    }
    if (!animations->IsObject()) {
        return fail("\"animations\" is not an object");
    }
    for (const auto& entry : animations->GetObject()) {
        if (!readAnimation(nameOf(entry.name), entry.value)) {
            return false;
        }
    }
    return true;
}

// Collects the timelines of all kinds and the time of the last key, then adds one finished
// animation. The kinds may come in any order, since they refer only to sections already read and
// not to each other.
bool Parser::readAnimation(const std::string& name, const Value& map) {
    if (!map.IsObject()) {
        return fail("animation " + name + " is not an object");
    }
    float duration = 0;
    SkeletonAnimation::Timelines timelines;
    std::vector<SkeletonEvent> events;
    for (const auto& entry : map.GetObject()) {
        const std::string kind = nameOf(entry.name);
        bool read = true;
        if (kind == "bones") {
            read = readBoneTimelines(name, entry.value, &timelines.bones, &duration);
        } else if (kind == "slots") {
            read = readSlotTimelines(name, entry.value, &timelines.attachments, &duration);
        } else if (kind == "ik" || kind == "transform") {
            const auto constraintKind =
                kind == "ik" ? ConstraintTimeline::Kind::IK : ConstraintTimeline::Kind::TRANSFORM;
            read = readConstraintTimelines(name, constraintKind, entry.value, &timelines.constraints, &duration);
        } else if (kind == "deform") {
            read = readDeformTimelines(name, entry.value, &timelines.deforms, &duration);
        } else if (kind == "events") {
            read = readEventKeys(name, entry.value, &events);
        } else {
            // A kind that is not played still counts toward the length: if its last key is at 2.5
            // and all others end at 1, the animation lasts 2.5 and keeps its timing.
            noteUnread(kind + " timelines");
            duration = std::max(duration, lastKeyTime(entry.value, 0));
        }
        if (!read) {
            return false;
        }
    }
    // The events go in after the loop, when the list is complete, and their last time can then
    // extend the duration as well.
    timelines.events = EventTimeline(std::move(events));
    duration = std::max(duration, timelines.events.getLastTime());
    _data->addAnimation(std::make_unique<SkeletonAnimation>(name, duration, std::move(timelines)));
    return true;
}

// Reads the keys of either kind of constraint, one timeline per constraint, and extends `duration`
// to the last key.
bool Parser::readConstraintTimelines(const std::string& animation, ConstraintTimeline::Kind kind,
                                     const Value& constraints, std::vector<ConstraintTimeline>* timelines,
                                     float* duration) {
    if (!constraints.IsObject()) {
        return fail("animation " + animation + ": constraint timelines are not an object");
    }
    for (const auto& entry : constraints.GetObject()) {
        const std::string constraintName = nameOf(entry.name);
        // The two kinds are numbered separately: index 0 is a different constraint in each. That
        // is why the timeline is given the kind along with the index.
        const int constraint = kind == ConstraintTimeline::Kind::IK
                                   ? _data->findIkConstraintIndex(constraintName)
                                   : _data->findTransformConstraintIndex(constraintName);
        if (constraint < 0) {
            return fail("animation " + animation + ": unknown constraint " + constraintName);
        }
        if (!entry.value.IsArray()) {
            return fail("animation " + animation + ": keys of " + constraintName + " are not a list");
        }
        std::vector<ConstraintTimeline::Key> keys;
        for (const Value& map : entry.value.GetArray()) {
            ConstraintTimeline::Key key;
            if (!readConstraintKey(animation, kind, map, &key)) {
                return false;
            }
            keys.push_back(key);
        }
        timelines->emplace_back(kind, constraint, std::move(keys));
        *duration = std::max(*duration, timelines->back().getLastTime());
    }
    return true;
}

// An omitted value is the one a constraint has when its own setup omits it.
bool Parser::readConstraintKey(const std::string& animation, ConstraintTimeline::Kind kind, const Value& map,
                               ConstraintTimeline::Key* key) {
    if (!map.IsObject()) {
        return fail("animation " + animation + ": a constraint key is not an object");
    }
    key->time = number(map, "time", 0);
    key->curve = readCurve(map);
    if (kind == ConstraintTimeline::Kind::TRANSFORM) {
        // The position in this list is the position in `mixes`: 0 is rotation, 1 translation, 2
        // scale and 3 shear. An ik key uses only position 0.
        const char* const mixes[] = {"rotateMix", "translateMix", "scaleMix", "shearMix"};
        for (size_t i = 0; i < std::size(mixes); ++i) {
            key->mixes[i] = number(map, mixes[i], 1);
        }
        return true;
    }
    key->mixes[0] = number(map, "mix", 1);
    key->bendDirection = flag(map, "bendPositive", true) ? 1 : -1;
    key->compress = flag(map, "compress", false);
    key->stretch = flag(map, "stretch", false);
    if (number(map, "softness", 0) != 0) {
        noteUnread("ik softness");
    }
    return true;
}

// Skin, then slot, then attachment names lead to the keys. An attachment this reader leaves
// out (a path or a clipping polygon) has nothing to deform.
bool Parser::readDeformTimelines(const std::string& animation, const Value& skins,
                                 std::vector<DeformTimeline>* timelines, float* duration) {
    // Each level is checked before it is entered, so an unknown skin or slot is a fault, while an
    // attachment that was not read is only noted.
    if (!skins.IsObject()) {
        return fail("animation " + animation + ": \"deform\" is not an object");
    }
    for (const auto& skinEntry : skins.GetObject()) {
        const std::string skinName = nameOf(skinEntry.name);
        const SkeletonSkin* skin = _data->findSkin(skinName);
        if (!skin || !skinEntry.value.IsObject()) {
            return fail("animation " + animation + ": deform keys of unknown skin " + skinName);
        }
        for (const auto& slotEntry : skinEntry.value.GetObject()) {
            const std::string slotName = nameOf(slotEntry.name);
            const int slot = _data->findSlotIndex(slotName);
            if (slot < 0 || !slotEntry.value.IsObject()) {
                return fail("animation " + animation + ": deform keys of unknown slot " + slotName);
            }
            for (const auto& attachmentEntry : slotEntry.value.GetObject()) {
                // Linked meshes are found here too, as linkMeshes has already added them.
                const SkeletonAttachment* attachment = skin->findAttachment(slot, nameOf(attachmentEntry.name));
                if (!attachment) {
                    noteUnread("deform timelines of attachments not read");
                    *duration = std::max(*duration, lastKeyTime(attachmentEntry.value, 0));
                    continue;
                }
                std::vector<DeformTimeline::Key> keys;
                if (!readDeformKeys(animation, *attachment, attachmentEntry.value, &keys)) {
                    return false;
                }
                timelines->emplace_back(slot, *attachment, std::move(keys));
                *duration = std::max(*duration, timelines->back().getLastTime());
            }
        }
    }
    return true;
}

// A key gives the offsets from `offset` on; those before and after it are 0.
bool Parser::readDeformKeys(const std::string& animation, const SkeletonAttachment& attachment, const Value& keys,
                            std::vector<DeformTimeline::Key>* out) {
    if (!keys.IsArray()) {
        return fail("animation " + animation + ": deform keys of " + attachment.name + " are not a list");
    }
    // Two values per vertex, or two per bone of each vertex when weighted. Every key gets this
    // many offsets, so keys line up index by index with the values they move.
    const size_t count = attachment.deformableValues().size();
    for (const Value& map : keys.GetArray()) {
        if (!map.IsObject()) {
            return fail("animation " + animation + ": a deform key is not an object");
        }
        DeformTimeline::Key key;
        key.time = number(map, "time", 0);
        key.curve = readCurve(map);
        key.offsets.assign(count, 0);
        const Value* vertices = member(map, "vertices");
        // A key without vertices is valid: its offsets all stay 0, which is the undeformed shape.
        if (vertices) {
            const int offset = integer(map, "offset", 0);
            const bool numbers = vertices->IsArray() && std::all_of(vertices->Begin(), vertices->End(),
                                                                    [](const Value& v) { return v.IsNumber(); });
            // The sign is tested before the cast, which would turn a negative offset into a huge
            // one. With 8 values, an offset of 2 and 4 numbers fill positions 2 to 5; an offset of
            // 6 would reach 10 and is refused.
            if (!numbers || offset < 0 || static_cast<size_t>(offset) + vertices->Size() > count) {
                return fail("animation " + animation + ": malformed deform key of " + attachment.name);
            }
            for (rapidjson::SizeType i = 0; i < vertices->Size(); ++i) {
                // Offsets are distances like the vertices they are added to, so they take the same
                // scale.
                key.offsets[static_cast<size_t>(offset) + i] = toFloat((*vertices)[i].GetDouble()) * _scale;
            }
        }
        out->push_back(std::move(key));
    }
    return true;
}

// Reads one timeline per bone and kind of movement, using kBoneTimelines to choose how.
bool Parser::readBoneTimelines(const std::string& animation, const Value& bones, std::vector<BoneTimeline>* timelines,
                               float* duration) {
    if (!bones.IsObject()) {
        return fail("animation " + animation + ": \"bones\" is not an object");
    }
    for (const auto& boneEntry : bones.GetObject()) {
        const std::string boneName = nameOf(boneEntry.name);
        const int bone = _data->findBoneIndex(boneName);
        if (bone < 0) {
            return fail("animation " + animation + ": unknown bone " + boneName);
        }
        if (!boneEntry.value.IsObject()) {
            return fail("animation " + animation + ": bone " + boneName + " is not an object");
        }
        for (const auto& timelineEntry : boneEntry.value.GetObject()) {
            const std::string timelineName = nameOf(timelineEntry.name);
            auto kind = std::find_if(std::begin(kBoneTimelines), std::end(kBoneTimelines),
                                     [&](const BoneTimelineName& k) { return timelineName == k.name; });
            // The timeline is skipped, yet its keys still lengthen the animation, as in
            // readAnimation.
            if (kind == std::end(kBoneTimelines)) {
                noteUnread("bone " + timelineName + " timelines");
                *duration = std::max(*duration, lastKeyTime(timelineEntry.value, 0));
                continue;
            }
            std::vector<BoneTimeline::Key> keys;
            if (!readBoneKeys(animation, *kind, timelineEntry.value, &keys)) {
                return false;
            }
            timelines->emplace_back(kind->type, bone, std::move(keys));
            *duration = std::max(*duration, timelines->back().getLastTime());
        }
    }
    return true;
}

// Reads the keys of one bone timeline; `kind` supplies the value for omitted coordinates and says
// whether to scale.
bool Parser::readBoneKeys(const std::string& animation, const BoneTimelineName& kind, const Value& keys,
                          std::vector<BoneTimeline::Key>* out) {
    if (!keys.IsArray()) {
        return fail("animation " + animation + ": " + kind.name + " keys are not a list");
    }
    const float scale = kind.scaled ? _scale : 1;
    for (const Value& map : keys.GetArray()) {
        if (!map.IsObject()) {
            return fail("animation " + animation + ": a " + kind.name + " key is not an object");
        }
        BoneTimeline::Key key;
        key.time = number(map, "time", 0);
        // A rotation has a single value, kept in x, and y keeps its default.
        if (kind.type == BoneTimeline::Type::ROTATE) {
            key.x = number(map, "angle", kind.neutral);
        } else {
            key.x = number(map, "x", kind.neutral) * scale;
            key.y = number(map, "y", kind.neutral) * scale;
        }
        key.curve = readCurve(map);
        out->push_back(key);
    }
    return true;
}

// Reads the keys that change what a slot shows. Other slot timelines are noted and skipped, but
// count toward the duration.
bool Parser::readSlotTimelines(const std::string& animation, const Value& slots,
                               std::vector<AttachmentTimeline>* timelines, float* duration) {
    if (!slots.IsObject()) {
        return fail("animation " + animation + ": \"slots\" is not an object");
    }
    for (const auto& slotEntry : slots.GetObject()) {
        const std::string slotName = nameOf(slotEntry.name);
        const int slot = _data->findSlotIndex(slotName);
        if (slot < 0) {
            return fail("animation " + animation + ": unknown slot " + slotName);
        }
        if (!slotEntry.value.IsObject()) {
            return fail("animation " + animation + ": slot " + slotName + " is not an object");
        }
        for (const auto& timelineEntry : slotEntry.value.GetObject()) {
            if (nameOf(timelineEntry.name) != "attachment") {
                noteUnread("slot " + nameOf(timelineEntry.name) + " timelines");
                *duration = std::max(*duration, lastKeyTime(timelineEntry.value, 0));
                continue;
            }
            if (!timelineEntry.value.IsArray()) {
                return fail("animation " + animation + ": attachment keys are not a list");
            }
            std::vector<AttachmentTimeline::Key> keys;
            for (const Value& map : timelineEntry.value.GetArray()) {
                if (!map.IsObject()) {
                    return fail("animation " + animation + ": an attachment key is not an object");
                }
                const Value* name = member(map, "name");
                AttachmentTimeline::Key key;
                key.time = number(map, "time", 0);
                // A name that is null or absent is a key that empties the slot. The flag keeps
                // this apart from a key that names an attachment.
                key.shows = name && name->IsString();
                key.name = key.shows ? nameOf(*name) : "";
                keys.push_back(std::move(key));
            }
            timelines->emplace_back(slot, std::move(keys));
            *duration = std::max(*duration, timelines->back().getLastTime());
        }
    }
    return true;
}

// Reads event keys in document order. They may only fire events of the skeleton's own table.
bool Parser::readEventKeys(const std::string& animation, const Value& keys, std::vector<SkeletonEvent>* events) {
    if (!keys.IsArray()) {
        return fail("animation " + animation + ": event keys are not a list");
    }
    for (const Value& map : keys.GetArray()) {
        const std::string name = text(map, "name", "");
        const SkeletonEvent* setup = _data->findEvent(name);
        if (!setup) {
            return fail("animation " + animation + ": unknown event " + name);
        }
        // Works on a copy, so a key's values never change the table. If the default int is 3, a
        // key without "int" fires 3 and one with "int": 7 fires 7.
        SkeletonEvent event = *setup;
        event.time = number(map, "time", 0);
        event.intValue = integer(map, "int", event.intValue);
        event.floatValue = number(map, "float", event.floatValue);
        event.stringValue = text(map, "string", event.stringValue);
        events->push_back(std::move(event));
    }
    return true;
}

}  // namespace

// Resolves the path first, so a missing file is told apart from one that holds malformed JSON.
SkeletonData* SkeletonJsonReader::readFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) {
        return fail(path, "file not found");
    }
    // Messages use the path the caller gave, not the resolved one.
    return read(files->getStringFromFile(fullPath), path);
}

// There is no file to name, so messages call the source "text".
SkeletonData* SkeletonJsonReader::readJson(const std::string& json) { return read(json, "text"); }

SkeletonData* SkeletonJsonReader::read(const std::string& json, const std::string& source) {
    // A new parser for each read keeps unread features and queued linked meshes from carrying over
    // between skeletons.
    Parser parser(_atlas, _scale);
    SkeletonData* data = parser.parse(json);
    if (!data) {
        return fail(source, parser.error());
    }
    // A success wipes the message of an earlier failure, so a reader that is used again does not
    // report an old error.
    _error.clear();
    // Unread features are only logged, in one line joined by commas; the data is returned all the
    // same.
    if (!parser.unread().empty()) {
        std::string list;
        for (const std::string& feature : parser.unread()) {
            list += (list.empty() ? "" : ", ") + feature;
        }
        log("skeleton json: %s: not read: %s", source.c_str(), list.c_str());
    }
    return data;
}

// Keeps the bare message for the caller and logs it with its source. It returns null so that a
// caller can report and return in one statement.
SkeletonData* SkeletonJsonReader::fail(const std::string& source, const std::string& error) {
    _error = error;
    log("skeleton json: %s: %s", source.c_str(), error.c_str());
    return nullptr;
}

}  // namespace engine
