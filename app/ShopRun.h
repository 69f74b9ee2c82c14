#pragma once

// The host's shop mode: logs the saved player in as the main menu would, optionally fills the
// demo player's purse with a given gold amount (saved like any change of the profile), opens the
// shop over the main menu and buys the cheapest light sold for gold with that gold (or, short of
// it, shows the not-enough popup), then opens the collection book and the share panel, where the
// moments icon is tapped. The trace shows the counters before and after, what the purchase
// saved, the books' spreads and the share target handed on.
class ShopRun {
public:
    // argv[1] is "shop".
    static bool isRequested(int argc, char** argv);
    // False, after a usage line, when the arguments are not "shop [GOLD]".
    static bool parse(int argc, char** argv, int* purse);
    // A purse below 0 keeps the saved gold. The process's exit status.
    static int run(int purse);
};
