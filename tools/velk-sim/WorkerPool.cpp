/*
 * Keeps up to `workers` child processes going and reports them in the order they end, using a map
 * from process id to job index. The callback runs on the caller's thread, so no new job starts
 * until it returns. The wait takes any child of this process, including ones started elsewhere.
 */
#include "tools/velk-sim/WorkerPool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

extern char** environ;

namespace {

pid_t start(const WorkerPool::Job& job) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, job.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Sharing one descriptor keeps both streams from overwriting each other in the log.
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : job.argv) argv.push_back(const_cast<char*>(a.c_str()));
    // The list must end in a null pointer; the others point into the job's own strings.
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

}  // namespace

void WorkerPool::run(const std::vector<Job>& jobs, int workers,
                     const std::function<void(size_t, int)>& done) {
    std::map<pid_t, size_t> running;
    size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && static_cast<int>(running.size()) < workers) {
            pid_t pid = start(jobs[next]);
            if (pid < 0) {
                // A job that cannot start is reported at once and takes no worker slot.
                done(next++, -1);
                continue;
            }
            running[pid] = next++;
        }
        if (running.empty()) continue;
        int status = 0;
        pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) break;
        auto it = running.find(pid);
        if (it == running.end()) continue;
        size_t index = it->second;
        // Removed before the next start, since the system may reuse the process id.
        running.erase(it);
        done(index, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
}
