#pragma once

// The host's shop mode: logs the saved player in as the main menu would, optionally fills the
// demo player's purse with a given gold amount (saved like any change of the profile), opens the
// shop over the main menu and buys the cheapest light sold for gold with that gold, then opens
// the collection book. The trace shows the counters before and after, what the purchase saved
// and the books' spreads.
class ShopRun {
public:
    // argv[1] is "shop".
    static bool isRequested(int argc, char** argv);
    // False, after a usage line, when the arguments are not "shop [GOLD]".
    static bool parse(int argc, char** argv, int* purse);
    // A purse below 0 keeps the saved gold. The process's exit status.
    static int run(int purse);
};
