/*
 * Maps a map number to its world by a fixed switch, with the castle as fallback.
 */
#include "stage/LevelWorld.h"

LevelWorld::Kind LevelWorld::of(int mapId) {
    switch (mapId) {
        case 1:
        case 5:
        case 9:
            return FOREST;
        case 2:
        case 6:
            return ROCK;
        case 3:
        case 8:
            return CEMETERY;
        default:
            return CASTLE;
    }
}
