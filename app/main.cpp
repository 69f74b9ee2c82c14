// Desktop host: plays the game headless as a player would, by the job the command line names,
// and prints a trace of what the game does.
#include <cstdio>

#include "HostJobs.h"

int main(int argc, char** argv) {
    // The engine logs to stderr; whole lines keep the two in order when both go to one place.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return HostJobs::run(argc, argv);
}
