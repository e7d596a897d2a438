#include "engine/services/ProfileLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using velk::ProfileLock;

namespace {

class ProfileLockTest : public ::testing::Test {
protected:
    ProfileLockTest() {
        folder = fs::temp_directory_path() / ("velk-lock-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~ProfileLockTest() override {
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }

    // Runs `body` in a child process that cannot make files in the folder (as nobody when the
    // tests run as root, since root writes anywhere); answers its exit code.
    int withoutWrites(const std::function<bool()>& body) const {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
            ::_exit(body() ? 0 : 1);
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    fs::path folder;
};

TEST_F(ProfileLockTest, ASecondHolderIsRefusedWithTheFirstOnesProcessUntilItLets) {
    ProfileLock first;
    std::string whyNot;
    ASSERT_TRUE(first.acquire(folder.string(), whyNot)) << whyNot;
    ProfileLock second;
    EXPECT_FALSE(second.acquire(folder.string(), whyNot));
    EXPECT_EQ(whyNot, "the profile in " + folder.string() + " is in use by another running game (process " +
                          std::to_string(::getpid()) + ")");
    first.release();
    EXPECT_TRUE(second.acquire(folder.string(), whyNot)) << whyNot;
}

// Regression: a folder that takes no writes stopped the game at start ("the lock file cannot
// be made"), where it should start and be told on the map that the profile is read-only.
TEST_F(ProfileLockTest, AFolderThatTakesNoWritesStillStartsAndAnExistingLockStillHolds) {
    const std::string path = folder.string();
    EXPECT_EQ(withoutWrites([&] {
                  ProfileLock lock;
                  std::string whyNot;
                  return lock.acquire(path, whyNot) && !lock.isHeld();
              }),
              0)
        << "no lock file and none can be made: nobody can write here, so nothing to guard";

    ProfileLock running;
    std::string whyNot;
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_TRUE(running.acquire(path, whyNot)) << whyNot;
    EXPECT_EQ(withoutWrites([&] {
                  ProfileLock lock;
                  std::string refused;
                  return !lock.acquire(path, refused) && refused.find("is in use") != std::string::npos;
              }),
              0)
        << "the lock file of a running game is locked from a read-only handle too";
}

}  // namespace
