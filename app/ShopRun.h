#pragma once

struct JobStart;

// The host's shop job: logs the saved player in as the main menu would, optionally fills the
// demo player's purse with a given gold amount (saved like any change of the profile), opens the
// shop by the main menu's button, reads the lights' prices off their buttons and taps the price
// of the cheapest light sold for gold (short of gold, the not-enough popup shows and is tapped
// away), then opens the collection book and the share panel by their buttons, where the moments
// icon is tapped. The trace shows the prices read, the counters before and after, what the
// purchase saved, the books' spreads and the share target handed on.
class ShopRun {
public:
    // "[GOLD]"; without it the saved gold is kept. The process's exit status.
    static int run(const JobStart& start);
};
