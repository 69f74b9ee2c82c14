#pragma once

#include <cstdio>
#include <string>
#include <vector>

// What the level job plays, read from its arguments: the level, how many frames, the cat and
// light played, and what the player does at which frames.
class LevelScript {
public:
    int mapId = 1;
    int levelId = 1;
    int frames = 0;
    std::vector<int> jumpFrames;
    // Frames at which the finger starts drawing the lightning, the door and the seed figure.
    std::vector<int> boltFrames;
    std::vector<int> doorFrames;
    std::vector<int> seedFrames;
    // Frames at which the finger starts drawing a line to the right, a bullet.
    std::vector<int> shotFrames;
    // The frame at which the player stops and starts the cat-head figure around the level's
    // first cat head, then taps its card large and into the book; 0 never.
    int catHeadFrame = 0;
    // The frame from which the player stops before the level's boss and fires at it until it
    // is beaten; 0 never.
    int fightFrame = 0;
    // The frame from which the player stands its ground and shoots at the nearest enemy,
    // jumping the gusts that come at it; 0 never.
    int aimFrame = 0;
    // Starts the peer game server on loopback and points the game at it.
    bool peerServer = false;
    // Risk mode rather than running mode: the music puzzles and their boxes are placed.
    bool riskMode = false;
    // The played cat, 1 to 5, and its companion light, 1 to 6.
    int catType = 1;
    int lightType = 1;

    // "[OPTION ...] MAP LEVEL FRAMES [WORD ...]"; false when the arguments do not make a script.
    static bool parse(const std::vector<std::string>& arguments, LevelScript* script);
    // The options and the script words with what each does, for the host's help.
    static void printWords(std::FILE* out);
};
