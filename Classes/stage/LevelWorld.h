#pragma once

// The groups of maps that share a tile-map folder, pictures and a walkability table.
class LevelWorld {
public:
    enum Kind {
        // Maps 1, 5 and 9.
        FOREST = 1,
        // Maps 2 and 6.
        ROCK = 2,
        // Maps 3 and 8.
        CEMETERY = 3,
        // Maps 4, 7 and 10, and any map the game does not have.
        CASTLE = 4,
    };

    LevelWorld() = delete;

    static Kind of(int mapId);
};
