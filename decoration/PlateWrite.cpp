#include "decoration/PlateWrite.h"

#include <chrono>
#include <string_view>
#include <utility>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace decoration {

namespace {
game::PlateGallery::AddOutcome Write(const game::PlateGallery& gallery,
                                     const std::vector<uint8_t>& png,
                                     game::PlateGallery::Writer writer) {
    return gallery.AddQuietly(
        std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), writer);
}

#ifndef __EMSCRIPTEN__
// The write's little work (listing the folder) must not hold up the frames where the thread
// shares a core with them: it runs at a lower priority (on Linux the nice value is the thread's
// own), as the picture library's decodes do.
void YieldToTheFrames() {
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
#endif
}
#endif
}  // namespace

#ifdef __EMSCRIPTEN__
PlateWrite::PlateWrite(game::PlateGallery gallery, std::vector<uint8_t> png,
                       game::PlateGallery::Writer writer)
    : outcome(Write(gallery, png, writer)) {}

bool PlateWrite::IsDone() const {
    return true;
}

game::PlateGallery::AddOutcome PlateWrite::Take() {
    return std::move(outcome);
}
#else
PlateWrite::PlateWrite(game::PlateGallery gallery, std::vector<uint8_t> png,
                       game::PlateGallery::Writer writer)
    : outcome(std::async(std::launch::async,
                         [gallery = std::move(gallery), png = std::move(png), writer] {
                             YieldToTheFrames();
                             return Write(gallery, png, writer);
                         })) {}

bool PlateWrite::IsDone() const {
    return outcome.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

game::PlateGallery::AddOutcome PlateWrite::Take() {
    return outcome.get();
}
#endif

}  // namespace decoration
