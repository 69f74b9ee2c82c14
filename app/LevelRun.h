#pragma once

#include <vector>

class FrameClock;
class GameScene;

// The host's level mode: opens one level as the level-choice screen would, plays a scripted
// input at 60 frames per second through the HUD's own controls (walk right whenever nothing
// stops the level, jump at given frames, each tip read and tapped closed, the tutorial's finger
// hints followed, the lightning, the door or the seed figure or a rightward line, a bullet,
// drawn at given frames, a stop to draw the cat-head figure and take the card it drops) and
// prints a compact trace of the hero, the camera, the clock, the gold counter, the level's
// moving floors, buttons, portals, vines and maze, every hit the enemies take and the gold they
// pay, what the bosses and frogs do, and the cards; a won level ends the trace with its result,
// what it saved and, with the peer game server, the server's answer to its upload.
class LevelRun {
public:
    struct Script {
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
        // Seconds after the epoch at which the frame clock starts, so that the random choices of
        // a run, each seeded from the clock, come out the same every time; 0 starts it at the
        // real time.
        double clockStart = 0;
    };

    // argv[1] is "level".
    static bool isRequested(int argc, char** argv);
    // False, after a usage line, when the arguments do not make a script.
    static bool parse(int argc, const char* const* argv, Script* script);
    // The process's exit status.
    static int run(const Script& script);

    // Plays the script on a level that already runs, then traces its result and what it saved.
    static void play(const Script& script, GameScene* scene, FrameClock& clock);
    // Delivers the answers to the uploads still under way, each printed as it comes.
    static void awaitUploads(const char* what);
    // Steps frames of no time until every request has its reply; false when one never comes.
    static bool awaitReplies();

    // The player's name on the profile a first start of the host makes.
    static const char* const kNickname;
    // As the main menu logs the player in: a profile is made on the first start only.
    static void logIn();
};
