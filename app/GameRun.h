#pragma once

struct JobStart;

// The host's main job: the game from its logo, as a new player plays it, by touches and typing
// only. The logo gives way to the main menu, a nickname is typed and accepted and the player is
// logged in against the peer game server on loopback; the start button opens the shop, its start
// button the play-mode chooser, whose running mode opens the world map; there the first level is
// chosen and played to its result panel, whose home button leads back to the main menu. There
// the player earns diamonds by the free-diamond video, buys gold with them and a light with the
// gold in the shop, and opens the collection book. The trace names each scene as it starts to
// run and shows the level's result, the counters around each purchase and what was saved.
class GameRun {
public:
    // No arguments but the clock; the process's exit status.
    static int run(const JobStart& start);
};
