// Cost of one promotion video frame (decode, convert to RGBA, flip to bottom-up): the work the
// video player adds to a game frame at most once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/video/VideoDecoder.h"

namespace {

void BM_VideoDecodeOneFrame(benchmark::State& state) {
    const auto sample = std::filesystem::path(BREAKFAST_SOURCE_DIR) /
                        "tools/config-server/sample/PromoVideos/promo-video.webm";
    engine::VideoDecoder decoder;
    std::string error;
    if (!decoder.Open(sample, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<uint8_t> rgba;
    double seconds = 0;
    for (auto _ : state) {
        if (decoder.DecodeNext(rgba, seconds, error) != engine::VideoDecoder::Result::Frame) {
            state.PauseTiming();
            decoder.Rewind(error);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(BM_VideoDecodeOneFrame);

}  // namespace
