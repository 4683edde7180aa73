#include "engine/MemoryTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void KeepLargeBuffersInTheHeap() {
#if defined(__GLIBC__)
    // Blocks up to 256 MiB come from the heap, and the heap's top is given back to the kernel
    // only past 512 MiB free.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
}

}  // namespace engine
