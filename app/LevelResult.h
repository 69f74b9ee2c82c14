#pragma once

class ResultLayer;

// What a won level shows and saves, for the trace: the result panel's numbers and what its
// board shows once slid in, then the level's row values and the profile as the next start
// reads them from the save.
class LevelResult {
public:
    // The panel may be null, for a level whose panel did not open.
    static void trace(int mapId, int levelId, const ResultLayer* panel);
};
