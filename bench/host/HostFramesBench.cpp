// Every host job played whole, as the host plays it: the dearest frame outside the job's scene
// changes (where a level is built), with the touches delivered before it and without the
// host's own waits, against the frame budget. Each job runs in a child process
// of its own on a save folder of its own, as it would from the command line.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "HostJobs.h"
#include "HostSession.h"

namespace {

// A frame of a job may cost at most this, a third of a 60 fps frame left to drawing.
constexpr double kFrameBudgetSeconds = 0.002;
const char* const kFolderTemplate = "/tmp/lumivar-host-bench-XXXXXX";
constexpr int kRuns = 3;

// The jobs that need arguments get those their tests play.
struct JobArguments {
    const char* name;
    std::vector<const char*> arguments;
};
const JobArguments kJobArguments[] = {
    {"level", {"1", "1", "600"}},
    {"worldmap", {"1", "1", "120"}},
};

std::vector<const char*> argumentsOf(const std::string& name) {
    for (const JobArguments& job : kJobArguments) {
        if (name == job.name) {
            return job.arguments;
        }
    }
    return {};
}

struct JobCost {
    bool played = false;
    engine::Director::FrameCost dearest;
};

[[noreturn]] void playInChild(const std::string& name, const std::string& folder, int reportFd) {
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    setenv("LUMIVAR_NEW_PLAYER_HOME", folder.c_str(), 1);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
    std::vector<std::string> words = {"lumivar"};
    if (!name.empty()) {
        words.push_back(name);
    }
    for (const char* argument : argumentsOf(name)) {
        words.emplace_back(argument);
    }
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const int status = HostJobs::run(static_cast<int>(words.size()), argv.data());
    const engine::Director::FrameCost& dearest = HostSession::lastDearestSteadyFrame();
    const bool written = ::write(reportFd, &dearest, sizeof(dearest)) == static_cast<ssize_t>(sizeof(dearest));
    ::_exit(status == 0 && written ? 0 : 1);
}

JobCost play(const std::string& name) {
    std::vector<char> folder(kFolderTemplate, kFolderTemplate + std::char_traits<char>::length(kFolderTemplate) + 1);
    int report[2];
    if (mkdtemp(folder.data()) == nullptr || ::pipe(report) != 0) {
        return {};
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        playInChild(name, std::string(folder.data()) + "/", report[1]);
    }
    ::close(report[1]);
    JobCost cost;
    const bool read = child > 0 && ::read(report[0], &cost.dearest, sizeof(cost.dearest)) ==
                                       static_cast<ssize_t>(sizeof(cost.dearest));
    ::close(report[0]);
    int status = 1;
    cost.played = read && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::error_code error;
    std::filesystem::remove_all(folder.data(), error);
    return cost;
}

// Each iteration plays the job once; the cheapest of their dearest frames is reported, since a
// busy machine only ever adds to a frame's cost.
void timeJob(benchmark::State& state, const std::string& name) {
    JobCost cost;
    for (auto _ : state) {
        const JobCost run = play(name);
        if (!run.played) {
            state.SkipWithError("the job did not play to its end");
            return;
        }
        if (!cost.played || run.dearest.seconds < cost.dearest.seconds) {
            cost = run;
        }
    }
    state.counters["of_budget"] = cost.dearest.seconds / kFrameBudgetSeconds;
    state.counters["frame"] = static_cast<double>(cost.dearest.frame);
}

const bool kRegistered = [] {
    for (const std::string& name : HostJobs::jobNames()) {
        benchmark::RegisterBenchmark(("HostFrames/" + (name.empty() ? std::string("main") : name)).c_str(),
                                     [name](benchmark::State& state) { timeJob(state, name); })
            ->Iterations(kRuns)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
