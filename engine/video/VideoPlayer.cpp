/*
 * Steps a video by game time: Update passes the frame delta to Advance, which adds it to a clock
 * and calls ShowNextFrame once the current picture has been up for its duration. An empty frame
 * buffer means nothing is shown and makes the next Advance of a playing video decode at once.
 * Whatever replaces or empties a shown buffer also raises serial. Fail closes the decoder, so Play
 * and Advance return early until another Open succeeds.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
// Absorbs rounding in the summed clock: ten steps of 0.1 add up to 0.9999999999999999, which must
// still count as 1.0.
constexpr double kEpsilon = 1e-9;
}

// A copy (scene clone) plays the same file from its start.
VideoPlayer::VideoPlayer(const VideoPlayer& other) : Component(other), looping(other.looping) {
    if (!other.source.empty()) Open(other.source);
}

bool VideoPlayer::Open(const std::filesystem::path& path) {
    Close();
    source = path;
    std::string error;
    if (!decoder.Open(path, error)) {
        Fail(error);
        return false;
    }
    output = Texture::Create(decoder.Width(), decoder.Height());
    output->name = path.filename().string();
    return true;
}

void VideoPlayer::UpdateOutput() {
    if (!output) return;
    if (frame.empty()) {
        std::vector<uint8_t> clear(static_cast<size_t>(output->width()) * output->height() * 4, 0);
        output->LoadRawTextureData(clear);
    } else {
        output->LoadRawTextureData(frame);
    }
    output->Apply();
}

void VideoPlayer::Close() {
    decoder.Close();
    source.clear();
    // serial is never reset, so a reader comparing it notices that the picture went away.
    if (!frame.empty()) ++serial;
    frame.clear();
    output.reset();
    playing = ended = false;
    clock = frameTime = 0;
}

void VideoPlayer::Fail(const std::string& reason) {
    Log::Warning("video: cannot play '" + source.string() + "': " + reason);
    // source is kept, so a copy of a failed player tries the file again.
    decoder.Close();
    playing = false;
    if (!frame.empty()) ++serial;
    frame.clear();
    output.reset();
}

void VideoPlayer::Play() {
    if (!decoder.IsOpen()) return;
    if (ended) {
        std::string error;
        if (!decoder.Rewind(error)) return Fail(error);
        ended = false;
        clock = 0;
        frame.clear();
        ++serial;
        UpdateOutput();
    }
    playing = true;
}

void VideoPlayer::Pause() {
    playing = false;
}

void VideoPlayer::Stop() {
    playing = ended = false;
    clock = frameTime = 0;
    if (!frame.empty()) {
        ++serial;
        frame.clear();
        UpdateOutput();
    }
    if (!decoder.IsOpen()) return;
    std::string error;
    if (!decoder.Rewind(error)) Fail(error);
}

void VideoPlayer::Update() {
    Advance(engine().time().deltaTime());
}

void VideoPlayer::Advance(double seconds) {
    if (!playing || !decoder.IsOpen()) return;
    if (seconds > 0) clock += seconds;
    if (frame.empty() || clock + kEpsilon >= frameTime + decoder.FrameDuration()) ShowNextFrame();
    // Slower than the video: hold the clock near the frame shown instead of racing to catch up.
    double lead = clock - (frameTime + decoder.FrameDuration());
    // With 0.1 s frames, a 0.5 s step from the frame at 0 shows the one at 0.1 and cuts the clock
    // from 0.5 to 0.2, so the next call is due for another frame.
    if (lead > decoder.FrameDuration()) clock = frameTime + decoder.FrameDuration();
}

void VideoPlayer::ShowNextFrame() {
    std::string error;
    double at = 0;
    switch (decoder.DecodeNext(frame, at, error)) {
        case VideoDecoder::Result::Frame:
            frameTime = at;
            ++serial;
            UpdateOutput();
            return;
        case VideoDecoder::Result::Error:
            if (frame.empty()) return Fail(error);
            // The picture so far stays; the damaged rest of the stream is not played.
            Log::Warning("video: stopped '" + source.string() + "': " + error);
            playing = false;
            ended = true;
            return;
        case VideoDecoder::Result::End:
            break;
    }
    if (frame.empty()) return Fail("the video has no frames");
    if (!looping) {
        playing = false;
        ended = true;
        return;
    }
    if (!decoder.Rewind(error)) return Fail(error);
    // Time past the last frame carries into the next round.
    double end = frameTime + decoder.FrameDuration();
    // A last frame at 0.9 lasting 0.1 ends at 1.0, so a clock of 1.04 restarts at 0.04. This needs
    // the old frameTime, so it comes before the decode below.
    clock = clock > end ? clock - end : 0;
    // End straight after a rewind fails here instead of looping again.
    if (decoder.DecodeNext(frame, at, error) != VideoDecoder::Result::Frame)
        return Fail(error.empty() ? "the video has no frames" : error);
    frameTime = at;
    ++serial;
    UpdateOutput();
}

}  // namespace engine
