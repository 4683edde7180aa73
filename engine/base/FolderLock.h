// An exclusive lock on a folder, held while one process changes files in it, so that processes
// working on one folder (two copies of the game on one data folder) take turns.
//
// It is the system's advisory lock on the folder itself (flock on the folder's descriptor): no
// file is made for it, so there is nothing in the folder that a link or another file could be
// planted at, and the system drops it however the holder ends (a kill included). Only processes
// that take it too are held back. Taking it waits at most `wait`, trying again at growing
// intervals, so it never holds the calling thread for long.
//
// States: Held (this object holds the lock until it goes away), Busy (another holder had it for
// the whole wait) and Unavailable (the folder cannot be opened or locked at all, `problem` says
// why: a missing folder, a file system without locks). In the browser build the folder belongs
// to one page and the lock is always Held without doing anything.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
  public:
    enum class State { Held, Busy, Unavailable };

    FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State GetState() const { return state; }
    const std::string& Problem() const { return problem; }

  private:
    int fd = -1;
    State state = State::Unavailable;
    std::string problem;
};

}  // namespace engine
