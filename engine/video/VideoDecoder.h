// Decodes the first video stream of a local file into RGBA frames, one frame per call, with the
// ffmpeg libraries (libavformat, libavcodec, libswscale). The video player (VideoPlayer.h) drives
// it; nothing else in the engine touches ffmpeg.
//
// States: closed -> open (frames are decoded in order) -> at the end (Rewind starts again).
// Only regular local files are opened (no network protocols); frames larger than 4096 pixels on
// a side are refused. Failures (missing or unreadable file, no video stream, a codec that is not
// available, a decode error) return false or Result::Error with a reason text; nothing throws,
// and ffmpeg's own log output is silenced. Decoding runs on the calling thread (the main thread)
// with a single-threaded decoder, so no other thread is started.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class VideoDecoder {
  public:
    static constexpr int kMaxSide = 4096;

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens the file; closes whatever was open before. False with `error` set when it cannot be
    // played.
    bool Open(const std::filesystem::path& path, std::string& error);
    void Close();
    bool IsOpen() const;

    int Width() const;
    int Height() const;
    // Seconds between frames, from the stream's frame rate (1/30 when it names none).
    double FrameDuration() const;
    // Length of the stream in seconds; 0 when the file does not say.
    double Duration() const;

    enum class Result { Frame, End, Error };
    // Decodes the next frame into `rgba` (Width*Height*4 bytes, row 0 at the bottom) and its
    // presentation time in seconds from the stream's start into `seconds`. End when no frame is
    // left; Error with `error` set when the stream cannot be decoded further.
    Result DecodeNext(std::vector<uint8_t>& rgba, double& seconds, std::string& error);
    // Back to the first frame. False with `error` set when the file cannot seek.
    bool Rewind(std::string& error);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
