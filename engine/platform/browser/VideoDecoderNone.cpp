// The browser build's video decoder: ffmpeg is not built for the browser, so no file opens. The
// video player then logs one warning naming the file and shows nothing, and the promotion that
// would have shown the video shows an empty holder.
#include "engine/video/VideoDecoder.h"

namespace engine {

struct VideoDecoder::Impl {};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::filesystem::path&, std::string& error) {
    error = "video decoding is not part of the browser build";
    return false;
}

void VideoDecoder::Close() {}
bool VideoDecoder::IsOpen() const {
    return false;
}
int VideoDecoder::Width() const {
    return 0;
}
int VideoDecoder::Height() const {
    return 0;
}
double VideoDecoder::FrameDuration() const {
    return 1.0 / 30.0;
}
double VideoDecoder::Duration() const {
    return 0;
}

VideoDecoder::Result VideoDecoder::DecodeNext(std::vector<uint8_t>&, double&, std::string& error) {
    error = "video decoding is not part of the browser build";
    return Result::Error;
}

bool VideoDecoder::Rewind(std::string& error) {
    error = "video decoding is not part of the browser build";
    return false;
}

}  // namespace engine
