#pragma once

#include <cstdio>
#include <string>
#include <vector>

// What a job is given: its arguments after its name, and the second after the epoch at which
// its frame clock starts.
struct JobStart {
    std::vector<std::string> arguments;
    double clockStart;
};

// The host's jobs, in one table: the command line names one (none, the main job) with its
// arguments; "help", "--help" or "-h" prints them all. The named demo jobs are level scripts,
// which stand here and nowhere else.
class HostJobs {
public:
    // The exit status of a job whose arguments make no script: the usage goes to standard error.
    static constexpr int kBadArguments = 2;

    // Runs the job the command line names; the process's exit status.
    static int run(int argc, char** argv);
    static void printUsage(std::FILE* out);
    // The level script of a named demo job.
    static std::vector<std::string> scriptOf(const char* name);
    // Every job's name, the main job's "" first.
    static std::vector<std::string> jobNames();
};
