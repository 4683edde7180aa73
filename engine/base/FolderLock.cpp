/*
 * Takes the lock by trying flock without blocking and sleeping between tries, and gives it up when
 * the descriptor closes.
 */
#include "engine/base/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace engine {

FolderLock::FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait) {
#ifdef __EMSCRIPTEN__
    (void)folder;
    (void)wait;
    state = State::Held;
#else
    const std::filesystem::path at = folder.empty() ? std::filesystem::path(".") : folder;
    fd = ::open(at.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot open the folder " + at.string() + ": " + std::strerror(errno);
        return;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + wait;
    std::chrono::milliseconds pause{1};
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            state = State::Held;
            return;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            problem = "cannot lock the folder " + at.string() + ": " + std::strerror(errno);
            break;
        }
        const Clock::time_point now = Clock::now();
        // Checked only after a failed try, so a zero wait still tries once.
        if (now >= deadline) {
            state = State::Busy;
            break;
        }
        // The sleep doubles but is cut to the time left: a wait of 10 ms sleeps about 1, 2, 4 and
        // 3 ms, then tries once more before reporting Busy.
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause *= 2;
    }
    ::close(fd);
    // Keeps the destructor from closing the number again, which another open may have been given
    // by then.
    fd = -1;
#endif
}

FolderLock::~FolderLock() {
    if (fd >= 0) ::close(fd);  // closing the only descriptor drops the lock
}

}  // namespace engine
