// Heap settings for a game that makes and drops screen-sized buffers (8 MiB at 1080p) with every
// canvas, capture and upload. By default glibc maps blocks that large straight from the kernel
// and gives them back when freed, so each new one pays a page fault per 4 KiB on first use:
// several milliseconds inside one frame. Kept in the heap, a freed buffer's pages serve the next.
#pragma once

namespace engine {

// Process-wide; calling it again does nothing more. Nothing to do outside glibc.
void KeepLargeBuffersInTheHeap();

}  // namespace engine
