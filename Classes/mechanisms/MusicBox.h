#pragma once

#include <string>

#include "nodes/Sprite.h"

// The level's music box: plays the puzzle's tune when tapped and holds the music puzzles'
// solved flag.
class MusicBox : public engine::Sprite {
public:
    static MusicBox* create(const std::string& musicPath);
    virtual bool init(const std::string& musicPath);

    // Fades the level's music out while the hero walks up to the box and back once the hero
    // is far past it or the puzzle is solved.
    void update(float dt) override;

    void playMusic();
    void recoverVolume(float dt);
    bool isPlayMusic() const { return playing; }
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
