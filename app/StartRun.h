#pragma once

struct JobStart;

// The host's start job: launches the game through its start hook, as the platform would, runs
// a number of frames and names the scene the game then stands on.
class StartRun {
public:
    // "[FRAMES]"; the process's exit status.
    static int run(const JobStart& start);
};
