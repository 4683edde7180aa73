// One finished plate's write to the gallery, away from the frames: on the desktop a thread of its
// own runs game::PlateGallery::AddQuietly (the file, its two flushes to the disk and dropping the
// oldest), so no frame waits for the disk; the browser build has no threads and writes at once
// (its files are in memory there, a cheap write). The thread is handed values only (the gallery,
// the bytes and the writer) and touches no engine object and no log; its outcome, with the lines
// to log, is taken on the main thread.
//
// Dropping a write that is not done waits for it, so a plate handed over is never lost.
#pragma once

#include <cstdint>
#ifndef __EMSCRIPTEN__
#include <future>
#endif
#include <vector>

#include "game/PlateGallery.h"

namespace decoration {

class PlateWrite {
  public:
    PlateWrite(game::PlateGallery gallery, std::vector<uint8_t> png,
               game::PlateGallery::Writer writer);

    bool IsDone() const;
    // The write's outcome, waiting for it when it is not done; once only.
    game::PlateGallery::AddOutcome Take();

  private:
#ifdef __EMSCRIPTEN__
    game::PlateGallery::AddOutcome outcome;
#else
    std::future<game::PlateGallery::AddOutcome> outcome;
#endif
};

}  // namespace decoration
