#pragma once

class FrameClock;
class LevelScript;
struct JobStart;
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
    // "[OPTION ...] MAP LEVEL FRAMES [WORD ...]"; the process's exit status.
    static int run(const JobStart& start);

    // Plays the script on a level that already runs, then traces its result and what it saved.
    static void play(const LevelScript& script, GameScene* scene, FrameClock& clock);
    // Delivers the answers to the uploads still under way, each printed as it comes.
    static void awaitUploads(const char* what);
    // Steps frames of no time until every request has its reply; false when one never comes.
    static bool awaitReplies();

    // The player's name on the profile a first start of the host makes.
    static const char* const kNickname;
    // As the main menu logs the player in: a profile is made on the first start only.
    static void logIn();
};
