#pragma once

// The host's main job: the game from its logo, as a new player plays it, by touches and typing
// only. The logo gives way to the main menu, a nickname is typed and accepted and the player is
// logged in against the peer game server on loopback; the start button opens the shop, its start
// button the play-mode chooser, whose running mode opens the world map; there the first level is
// chosen and played to its result panel. The trace names each scene as it starts to run and ends
// with the level's result and what it saved.
class GameRun {
public:
    // No arguments.
    static bool isRequested(int argc);
    // The process's exit status.
    static int run();
};
