#pragma once

class SceneFrames;
class StartScene;

// The game run's visit of the main menu after its level, by touches only. A new player's level
// pays far less gold than the cheapest light costs, so the player earns it as the game offers:
// the menu's free-diamond video, watched twice as the game allows (the second 601 s after the
// first, the player waiting on the menu meanwhile), buys the smallest gold pack on the shop's
// gold page, and that gold buys the cheapest light sold for gold on its light page. Then the card button opens the
// collection book, whose magic tab is touched in turn. The trace shows the counters before and
// after each step, what the save holds after the purchase and the books' spreads.
class MenuVisit {
public:
    MenuVisit() = delete;

    // False, after a line on stderr, when a step does not come about.
    static bool run(SceneFrames& frames, StartScene* menu);
    // By the main menu's card button: the books' spreads, the card book's cards, the magic tab,
    // then the close button; false, after a line on stderr, when the book does not open or close.
    static bool openBook(SceneFrames& frames, StartScene* menu);
};
