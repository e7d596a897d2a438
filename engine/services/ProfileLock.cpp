#include "engine/services/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace velk {

ProfileLock::~ProfileLock() { release(); }

bool ProfileLock::acquire(const std::string& folder, std::string& whyNot) {
    release();
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        // A folder that takes no writes: no game can write the profile in it either, so the
        // game starts and the store tells the player it is read-only. A lock file already
        // there still keeps a second game out (flock needs no write access).
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) return true;
    }
    if (fd < 0) {
        whyNot = "the lock file " + path + " cannot be made: " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        char holder[32] = {};
        const ssize_t got = ::pread(fd, holder, sizeof holder - 1, 0);
        ::close(fd);
        if (error == EWOULDBLOCK) {
            std::string pid = got > 0 ? std::string(holder, static_cast<size_t>(got)) : "";
            while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
            whyNot = "the profile in " + folder + " is in use by another running game" +
                     (pid.empty() ? std::string() : " (process " + pid + ")");
        } else {
            whyNot = "the profile in " + folder + " cannot be locked: " + std::strerror(error);
        }
        return false;
    }
    // The pid is only for the message a second game prints; the lock holds without it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    const bool noted = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) > 0;
    static_cast<void>(noted);
    _fd = fd;
    return true;
}

void ProfileLock::release() {
    if (_fd < 0) return;
    ::flock(_fd, LOCK_UN);
    ::close(_fd);
    _fd = -1;
}

}  // namespace velk
