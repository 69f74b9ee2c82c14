/*
 * Turns the level job's arguments into a LevelScript and prints their help, both from the same two
 * tables. Parsing runs left to right: leading arguments that start with "--" go to the option
 * table, the next three are map, level and frame count, and the rest go to the word table. Table
 * rows hold pointers to LevelScript members, through which the readers write straight into the
 * caller's script. The first argument that does not fit ends the parse with false, and the script
 * then keeps what was written so far.
 */
#include "LevelScript.h"

#include <algorithm>
#include <cstring>

#include "ScriptArguments.h"

namespace {

// The bounds are also spelled out in the help texts below, so both have to change together.
constexpr int kCatTypes = 5;
constexpr int kLightTypes = 6;

// An option is a switch or a "--name=N" with N from 1 to its largest value.
struct Option {
    const char* text;
    const char* meaning;
    // Exactly one of flag and number is set in each row; number rows end their text in "=" and the
    // digits follow it.
    bool LevelScript::*flag;
    int LevelScript::*number;
    int largest;
};
const Option kOptions[] = {
    {"--peer-server", "starts the peer game server on loopback and answers the game's uploads",
     &LevelScript::peerServer, nullptr, 0},
    {"--risk", "risk mode in place of running mode (the music puzzles and their boxes)", &LevelScript::riskMode,
     nullptr, 0},
    {"--cat=", "the cat played, TYPE 1 to 5 (1)", nullptr, &LevelScript::catType, kCatTypes},
    {"--light=", "its companion light, TYPE 1 to 6 (1)", nullptr, &LevelScript::lightType, kLightTypes},
};

// A word is its prefix and a FRAME; the words of a list may stand many times, and their FRAME
// may be a range, the others name one frame.
struct Word {
    const char* prefix;
    const char* shown;
    const char* meaning;
    // Exactly one of frames and frame is set in each row, which decides whether repeats add up or
    // overwrite: "cat:50 cat:90" leaves catHeadFrame at 90, while "bolt:50 bolt:90" keeps both.
    std::vector<int> LevelScript::*frames;
    int LevelScript::*frame;
};
const Word kWords[] = {
    {"bolt:", "bolt:FRAME", "draws the lightning figure, which casts a bolt", &LevelScript::boltFrames, nullptr},
    {"door:", "door:FRAME", "draws the door figure, which opens a portal pair", &LevelScript::doorFrames, nullptr},
    {"seed:", "seed:FRAME", "draws the seed figure, which grows a vine", &LevelScript::seedFrames, nullptr},
    {"shot:", "shot:FRAME", "draws a line to the right, which fires a bullet", &LevelScript::shotFrames, nullptr},
    {"cat:", "cat:FRAME",
     "stops and draws the cat-head figure around the first cat head, then taps its card large and into the book",
     nullptr, &LevelScript::catHeadFrame},
    {"fight:", "fight:FRAME", "from FRAME, stops before the boss and fires at it until it is beaten", nullptr,
     &LevelScript::fightFrame},
    {"aim:", "aim:FRAME",
     "from FRAME, stands and draws lines at the nearest enemy, jumping the gusts that come at the hero", nullptr,
     &LevelScript::aimFrame},
    {"", "JUMP_FRAME", "taps jump", &LevelScript::jumpFrames, nullptr},
};

// "F" is the one frame F; "F-L/E" is every E-th frame from F up to L, for a steady volley.
bool appendFrames(const char* text, std::vector<int>* frames) {
    const char* dash = std::strchr(text, '-');
    if (!dash) {
        int frame = 0;
        if (!ScriptArguments::positiveNumber(text, &frame)) {
            return false;
        }
        frames->push_back(frame);
        return true;
    }
    const char* slash = std::strchr(dash, '/');
    int first = 0;
    int last = 0;
    int every = 0;
    if (!slash || !ScriptArguments::positiveNumber(std::string(text, dash).c_str(), &first) ||
        !ScriptArguments::positiveNumber(std::string(dash + 1, slash).c_str(), &last) ||
        !ScriptArguments::positiveNumber(slash + 1, &every) || last < first) {
        return false;
    }
    // "100-125/10" gives 100, 110 and 120: LAST is a bound and is included only when a step lands
    // on it. The step has to stay above zero or the loop would not end.
    for (int frame = first; frame <= last; frame += every) {
        frames->push_back(frame);
    }
    return true;
}

bool readOption(const std::string& argument, LevelScript* script) {
    for (const Option& option : kOptions) {
        if (option.flag && argument == option.text) {
            script->*option.flag = true;
            return true;
        }
        if (option.number && ScriptArguments::startsWith(argument.c_str(), option.text)) {
            int* value = &(script->*option.number);
            // "--cat=6" stores 6 and then fails against the bound of 5, so the field can hold an
            // out-of-range value after a false.
            return ScriptArguments::positiveNumber(argument.c_str() + std::strlen(option.text), value) &&
                   *value <= option.largest;
        }
    }
    return false;
}

// The empty prefix, jump's, comes last and takes what no other word does.
bool readWord(const std::string& argument, LevelScript* script) {
    for (const Word& word : kWords) {
        if (!ScriptArguments::startsWith(argument.c_str(), word.prefix)) {
            continue;
        }
        const char* frame = argument.c_str() + std::strlen(word.prefix);
        return word.frames ? appendFrames(frame, &(script->*word.frames))
                           : ScriptArguments::positiveNumber(frame, &(script->*word.frame));
    }
    return false;
}

}  // namespace

bool LevelScript::parse(const std::vector<std::string>& arguments, LevelScript* script) {
    size_t next = 0;
    for (; next < arguments.size() && ScriptArguments::startsWith(arguments[next].c_str(), "--"); ++next) {
        if (!readOption(arguments[next], script)) {
            return false;
        }
    }
    // The count is checked first, so the three reads stay in range. For "--risk 1 2 600 100", next
    // is 1 here and the words start at index 4.
    if (arguments.size() < next + 3 || !ScriptArguments::positiveNumber(arguments[next].c_str(), &script->mapId) ||
        !ScriptArguments::positiveNumber(arguments[next + 1].c_str(), &script->levelId) ||
        !ScriptArguments::positiveNumber(arguments[next + 2].c_str(), &script->frames)) {
        return false;
    }
    for (next += 3; next < arguments.size(); ++next) {
        // An option placed here is refused: "--risk" reaches the jump row, where its dash starts a
        // range that has no slash.
        if (!readWord(arguments[next], script)) {
            return false;
        }
    }
    // Volleys interleave; the trace names the frames in order.
    for (const Word& word : kWords) {
        if (word.frames) {
            std::vector<int>& frames = script->*word.frames;
            // "bolt:100-300/100 bolt:150" arrives as 100, 200, 300, 150. Equal frames stay in the
            // list twice.
            std::sort(frames.begin(), frames.end());
        }
    }
    return true;
}

void LevelScript::printWords(std::FILE* out) {
    std::fprintf(out, "level options (before MAP):\n");
    for (const Option& option : kOptions) {
        // The joined string is a temporary that lives until fprintf returns, so its c_str stays
        // valid.
        std::fprintf(out, "  %-16s %s\n", option.number ? (std::string(option.text) + "TYPE").c_str() : option.text,
                     option.meaning);
    }
    std::fprintf(out, "level script words (after FRAMES), each at a FRAME of the level:\n");
    for (const Word& word : kWords) {
        std::fprintf(out, "  %-16s %s\n", word.shown, word.meaning);
    }
    std::fprintf(out,
                 "  a FRAME of a word that may stand more than once (bolt, door, seed, shot, jump) may be\n"
                 "  FIRST-LAST/EVERY: every EVERY-th frame from FIRST to LAST\n");
}
