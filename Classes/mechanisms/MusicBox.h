#pragma once

#include <string>

#include "nodes/Sprite.h"

class MusicBox : public engine::Sprite {
public:
    static MusicBox* create(const std::string& musicPath);
    virtual bool init(const std::string& musicPath);

    void playMusic();
    void recoverVolume(float dt);
    void setPass(bool passed) { pass = passed; }
    bool getPass() const { return pass; }

protected:
    MusicBox() = default;

private:
    float tuneSeconds() const;

    std::string musicPath;
    bool playing = false;
    bool pass = false;
};
