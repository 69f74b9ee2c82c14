/*
 * Turns the command line into one job of a table and runs it. The first word picks the row; the
 * row decides whether its own stored script or the remaining words become the job's arguments, and
 * a clock option is then taken out of them. The save folder and the search path are set once the
 * arguments are accepted and before the job runs. An unknown name, arguments that do not fit or a
 * job's own kBadArguments all end in the usage on standard error. The same table feeds the help
 * and the lookups of scripts and names.
 */
#include "HostJobs.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "FrameClock.h"
#include "GameRun.h"
#include "LevelRun.h"
#include "LevelScript.h"
#include "ScriptArguments.h"
#include "ShopRun.h"
#include "StartRun.h"
#include "WorldMapRun.h"
#include "engine.h"

namespace {

// The rows below fill these fields by position, so a new field needs a value at the same place in
// every row. Only script may be null: the other strings are compared, dereferenced or appended
// without a check.
struct Job {
    const char* name;
    // Printed in the help only; nothing checks the given words against it.
    const char* arguments;
    const char* summary;
    // The job is timed for a new player: it plays on a save of its own when the caller names one.
    bool newPlayer;
    // A named demo job's level script, else null.
    const char* script;
    // Gets the arguments without the job's name and returns the process's exit status;
    // kBadArguments makes HostJobs::run print the usage as well.
    int (*run)(const JobStart& start);
};

// Searched from the top, so the first of two rows with one name would win. The order is also that
// of the help and of jobNames, which promises the main job's "" first.
const Job kJobs[] = {
    {"", "",
     "the game from its logo as a new player: nickname, log-in, world map, demo level to its result, "
     "two free-diamond videos, a gold pack and light 2 bought in the shop, the collection book",
     true, nullptr, GameRun::run},
    {"start", "[FRAMES]", "launches the game and runs FRAMES frames (180) of it, naming the scene it ends on", false,
     nullptr, StartRun::run},
    {"demo", "", "level 1-1 through the HUD: tips, hints, jumps, a lightning bolt, the cat-head card into the book",
     true, "--peer-server 1 1 1650 306 941 1074 1326 bolt:211 cat:500", LevelRun::run},
    {"enemies", "", "level 1-2: lines and a bolt beat rabbits, a dragon, a flower, tree spirits, an egg, a bat...",
     true, "--peer-server 1 2 1400 shot:110 shot:150 shot:250 shot:290 shot:360 shot:420 bolt:640 shot:1100 shot:1180",
     LevelRun::run},
    {"boss1", "", "level 1-4: the big tree spirit slams and summons, is shot from behind a parapet and fades out", true,
     "1 4 4800 250 310 4600 bolt:450-4500/210 shot:493-3800/210 shot:526-3800/210 shot:559-3800/210 "
     "shot:592-3800/210 shot:625-3800/210 shot:4640 shot:4680",
     LevelRun::run},
    {"golem", "", "level 2-1: two shots wake the stone golem, which slams its card down; a frog rings eight shots",
     true, "2 1 1900 shot:420 shot:540 960", LevelRun::run},
    {"patrol", "", "level 2-2 under ledges where a three-eye shoots, a roller lobs its shell and a dog patrols", true,
     "2 2 1500", LevelRun::run},
    {"thorn", "", "level 3-3 under the thorn ceiling: it falls, costs the hero 50 hp once, rests and rises", true,
     "3 3 1500", LevelRun::run},
    {"witch", "", "level 3-6, fifth cat, sixth light: the witch volleys, summons dogs and bats, is beaten", true,
     "--clock=1798000000 --cat=5 --light=6 3 6 2100 shot:330-1162/32", LevelRun::run},
    {"castle", "", "level 4-1: a moving floor over a pit, a pressure button, a drawn door's portals through a wall",
     true, "4 1 1600 door:850", LevelRun::run},
    {"vine", "", "level 4-4 in risk mode: the maze swaps the floor, a drawn seed grows the vine over the pit", true,
     "--risk 4 4 1700 seed:315", LevelRun::run},
    {"darkcat", "", "level 5-6: the dark cat fights from its three stones, is beaten and drops the hourglass card",
     true, "5 6 1700", LevelRun::run},
    {"dragon", "", "level 9-5: bullets beat the sorcerer; from a stand the hero beats the big dragon", true,
     "--peer-server 9 5 2400 shot:150 shot:190 shot:230 shot:270 485 fight:1", LevelRun::run},
    {"boss", "", "level 10-8, strongest cat: the final boss summons a wave, teleports and is beaten", true,
     "--peer-server --cat=5 10 8 3300 aim:370", LevelRun::run},
    {"level", "[OPTION ...] MAP LEVEL FRAMES [WORD ...]", "plays a level script: the options and words below", false,
     nullptr, LevelRun::run},
    {"worldmap", "MAP LEVEL FRAMES",
     "from the world map by touches through the loading scene into a level, then FRAMES frames of it", false, nullptr,
     WorldMapRun::run},
    {"shop", "[GOLD]",
     "the saved player (purse set to GOLD) buys the cheapest gold light by the shop's buttons, opens the book, shares",
     false, nullptr, ShopRun::run},
};

// The help's column of commands.
constexpr int kCommandWidth = 26;
// Looked for before the job is, since "--help" starts with "--" and would otherwise count as an
// option of the main job.
const char* const kHelpWords[] = {"help", "--help", "-h"};
// The equals sign belongs to the prefix, so the value starts right behind it: in
// "--clock=1798000000" the number is read from the ninth character on.
const char* const kClockOption = "--clock=";
const char* const kOptionStart = "--";
// Where the caller keeps the new player's save; the usual save stays where it is.
const char* const kNewPlayerHome = "LUMIVAR_NEW_PLAYER_HOME";

bool isHelp(const std::string& word) {
    for (const char* help : kHelpWords) {
        if (word == help) {
            return true;
        }
    }
    return false;
}

// With no name, or an option first, the command line is the main job's.
const Job* jobOf(const std::vector<std::string>& words) {
    // "shop 300" gives "shop", while "--clock=1798000000" alone gives "", which finds the main
    // job's row.
    const std::string name =
        words.empty() || ScriptArguments::startsWith(words.front().c_str(), kOptionStart) ? "" : words.front();
    for (const Job& job : kJobs) {
        if (name == job.name) {
            return &job;
        }
    }
    // An unknown name is not passed on to the main job; the caller answers the null with the
    // usage.
    return nullptr;
}

// Splits at white space, so several spaces in a row make no empty word. There is no quoting: a
// word of a script cannot hold a space.
std::vector<std::string> wordsOf(const char* script) {
    std::istringstream stream(script);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// The clock option may stand among any job's leading options; it is taken out of them.
bool takeClock(JobStart* start) {
    std::vector<std::string>& arguments = start->arguments;
    // The search ends at the first word without "--": in "4 1 1600 --clock=5" the option is not
    // reached and stays among the job's arguments.
    for (auto word = arguments.begin();
         word != arguments.end() && ScriptArguments::startsWith(word->c_str(), kOptionStart); ++word) {
        if (ScriptArguments::startsWith(word->c_str(), kClockOption)) {
            const bool read =
                ScriptArguments::epochSeconds(word->c_str() + std::strlen(kClockOption), &start->clockStart);
            // Erasing invalidates the loop's iterator, so the function must return here. It also
            // means that one clock option is taken out per run; a second one stays with the job.
            arguments.erase(word);
            return read;
        }
    }
    // No clock option is no error: clockStart keeps the value the caller put there.
    return true;
}

// A scripted job takes no words beyond its name: "demo" is one word and passes, "demo 5" is two
// and is refused.
bool argumentsOf(const Job& job, const std::vector<std::string>& words, JobStart* start) {
    // The main job has no word of its own to skip. For "shop 300" this is 1 and the arguments are
    // {"300"}; for a lone option it is 0 and the option is kept.
    const size_t named = *job.name ? 1 : 0;
    if (job.script) {
        start->arguments = wordsOf(job.script);
        return words.size() == named;
    }
    start->arguments.assign(words.begin() + named, words.end());
    return true;
}

// The save folder is read once, when the engine's files are first asked for.
void prepareFiles(const Job& job) {
    const char* home = std::getenv(kNewPlayerHome);
    if (job.newPlayer && home && *home) {
        // The final 1 lets the new folder replace a value already in the environment. An unset or
        // empty variable never gets here.
        setenv("XDG_DATA_HOME", home, 1);
    }
    // The databases and word list are made at build time beside the build, not in assets/.
    engine::FileUtils::getInstance()->addSearchPath(LUMIVAR_BUILT_ASSET_ROOT);
}

}  // namespace

int HostJobs::run(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (!words.empty() && isHelp(words.front())) {
        printUsage(stdout);
        return 0;
    }
    const Job* job = jobOf(words);
    JobStart start{{}, FrameClock::kDefaultStart};
    // The order matters: a null job must stop the test before it is dereferenced, and the
    // arguments must be filled in before the clock is taken out, because a stored script such as
    // the witch's brings its own clock option.
    if (!job || !argumentsOf(*job, words, &start) || !takeClock(&start)) {
        printUsage(stderr);
        return kBadArguments;
    }
    prepareFiles(*job);
    const int status = job->run(start);
    // A job may find only while parsing that its arguments make no script. The usage is added
    // here, and the status is still returned unchanged.
    if (status == kBadArguments) {
        printUsage(stderr);
    }
    return status;
}

void HostJobs::printUsage(std::FILE* out) {
    std::fprintf(out, "usage: ./run.sh [JOB [ARGUMENTS]]   (the host alone: lumivar [JOB [ARGUMENTS]])\n");
    std::fprintf(out, "jobs (a new player's jobs play on a save of their own, the others on the usual save):\n");
    for (const Job& job : kJobs) {
        const std::string command = std::string(*job.name ? job.name : "(no job)") + " " + job.arguments;
        // A command wider than the column gets a line of its own, with its summary under it behind
        // a blank column. "worldmap MAP LEVEL FRAMES" has 25 characters and still fits in the 26;
        // the level job's command does not.
        if (command.size() > static_cast<size_t>(kCommandWidth)) {
            std::fprintf(out, "  %s\n", command.c_str());
        }
        std::fprintf(out, "  %-*s %s%s\n", kCommandWidth,
                     command.size() > static_cast<size_t>(kCommandWidth) ? "" : command.c_str(), job.summary,
                     job.newPlayer ? " [new player]" : "");
        if (job.script) {
            std::fprintf(out, "  %-*s = level %s\n", kCommandWidth, "", job.script);
        }
    }
    std::fprintf(out, "  %-*s prints this\n", kCommandWidth, "help, --help, -h");
    std::fprintf(out,
                 "every job's clock starts at %.0f s after the epoch (2027-01-01 03:00 UTC), so that it prints the\n"
                 "same trace on every run; --clock=SECONDS among a job's options names another second\n",
                 FrameClock::kDefaultStart);
    LevelScript::printWords(out);
}

std::vector<std::string> HostJobs::scriptOf(const char* name) {
    for (const Job& job : kJobs) {
        if (job.script && std::string(job.name) == name) {
            return wordsOf(job.script);
        }
    }
    // An unknown name and a job without a script, such as "shop", both give an empty list, so a
    // caller cannot tell them apart by it.
    return {};
}

std::vector<std::string> HostJobs::jobNames() {
    std::vector<std::string> names;
    for (const Job& job : kJobs) {
        names.emplace_back(job.name);
    }
    return names;
}
