#pragma once

// Runs programs in parallel, a given number at a time, each as a process of its own (the game
// keeps process-wide state, so one game a process). Reports each end as it comes.

#include <functional>
#include <string>
#include <vector>

class WorkerPool {
public:
    struct Job {
        std::vector<std::string> argv;  // argv[0] is the program
        std::string log;                // standard output and error go here
    };
    // `done(index, exitCode)` runs as each job ends; exit code -1 when it could not start or
    // was killed by a signal.
    static void run(const std::vector<Job>& jobs, int workers, const std::function<void(size_t, int)>& done);
};
