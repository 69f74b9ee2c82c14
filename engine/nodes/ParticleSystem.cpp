/*
 * Loads a particle description and tracks only its running time, not single particles. The path
 * runs from the file to a dictionary to the fields and texture, and ends with the system active
 * and scheduled for updates. From then on update counts the time, stops the system when its
 * duration is over and, if asked to, removes it from its parent.
 */
#include "nodes/ParticleSystem.h"

#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/Texture.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"

namespace engine {

namespace {

const char* const kDurationKey = "duration";
const char* const kMaxParticlesKey = "maxParticles";
const char* const kTextureFileNameKey = "textureFileName";

// Keeps the slash so a file name can be appended directly: "fx/fire.plist" gives "fx/", and
// "fire.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ParticleSystem::ParticleSystem() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

ParticleSystem::~ParticleSystem() { clearRetained(_texture); }

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    if (system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    const ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(plistFile);
    // An empty dictionary counts as a failed read, so a file without entries is refused too.
    if (dictionary.empty()) {
        log("particle: cannot read %s", plistFile.c_str());
        return false;
    }
    return initWithDictionary(dictionary, folderOf(plistFile));
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary, const std::string& textureFolder) {
    auto value = [&dictionary](const char* key) {
        auto it = dictionary.find(key);
        return it == dictionary.end() ? Value::Null : it->second;
    };
    const Value duration = value(kDurationKey);
    // Without a duration entry the system runs until it is stopped.
    _duration = duration.isNull() ? kDurationInfinity : duration.asFloat();
    _totalParticles = value(kMaxParticlesKey).asInt();
    _textureFileName = value(kTextureFileNameKey).asString();
    loadTexture(textureFolder);
    _active = true;
    _elapsed = 0;
    scheduleUpdate();
    return true;
}

void ParticleSystem::loadTexture(const std::string& textureFolder) {
    if (_textureFileName.empty()) {
        return;
    }
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture* texture = nullptr;
    // The folder of the description is tried first, then the name as given. An absolute name skips
    // the first attempt, since a folder in front would spoil it.
    if (!textureFolder.empty() && !FileUtils::isAbsolutePath(_textureFileName)) {
        texture = cache->addImage(textureFolder + _textureFileName);
    }
    if (!texture) {
        texture = cache->addImage(_textureFileName);
    }
    if (!texture) {
        // A missing texture is not a failure: initialisation goes on and getting a system back
        // does not prove it has one.
        log("particle: no texture %s, the system runs without one", _textureFileName.c_str());
        return;
    }
    setRetained(_texture, texture);
}

void ParticleSystem::update(float dt) {
    if (_active) {
        _elapsed += dt;
        // With a duration of 1 and steps of 0.4, the third update reaches 1.2 and stops the
        // system.
        if (!isEndless() && _elapsed >= _duration) {
            stopSystem();
        }
    }
    // Tested apart from the timing, so a system stopped by a direct stopSystem call is removed at
    // its next update. Removal stays the last step because it may release this node.
    if (!_active && _autoRemoveOnFinish) {
        removeFromParent();
    }
}

void ParticleSystem::stopSystem() { _active = false; }

// Restarts the clock from zero; it does not put a removed system back into a parent.
void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
}

}  // namespace engine
