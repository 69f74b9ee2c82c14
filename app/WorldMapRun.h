#pragma once

class ChooseMapScene;
class GameScene;
class SceneFrames;
struct JobStart;

// The host's world-map mode: from the world map in play mode, touches choose a map, light its
// level choice's lamp with a stroke and tap a level; the loading scene loads it and the level is
// played walking right on the HUD, each tip read and tapped closed. The trace names each scene as
// it starts to run.
class WorldMapRun {
public:
    struct Script {
        int mapId = 1;
        int levelId = 1;
        // Frames of play once the level runs.
        int frames = 0;
    };

    // "MAP LEVEL FRAMES"; the process's exit status.
    static int run(const JobStart& start);

    // From the running world map, by touches: the map's paw, a stroke across its lamp, the
    // level's button, then the loading; the level's scene once it runs, else null after a line
    // saying why.
    static GameScene* openLevel(SceneFrames& frames, ChooseMapScene* worldMap, int mapId, int levelId);
};
