#pragma once

#include <vector>

// The host's level mode: opens one level as the level-choice screen would, plays a scripted
// input at 60 frames per second (walk right from the first frame, jump at given frames, draw
// the lightning figure at given frames) and
// prints a compact trace of the hero and the camera; a won level ends the trace with its
// result, what it saved and, with the peer game server, the server's answer to its upload.
class LevelRun {
public:
    struct Script {
        int mapId = 1;
        int levelId = 1;
        int frames = 0;
        std::vector<int> jumpFrames;
        // Frames at which the finger starts drawing the lightning figure.
        std::vector<int> boltFrames;
        // Starts the peer game server on loopback and points the game at it.
        bool peerServer = false;
    };

    // argv[1] is "level".
    static bool isRequested(int argc, char** argv);
    // False, after a usage line, when the arguments do not make a script.
    static bool parse(int argc, char** argv, Script* script);
    // The process's exit status.
    static int run(const Script& script);

    // As the main menu logs the player in: a profile is made on the first start only.
    static void logIn();
    // Of what the start-up scene puts in the caches, the part a level of the played cat looks up.
    static void loadStartUpAnimations();
};
