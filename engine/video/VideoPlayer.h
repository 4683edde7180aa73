// A video player component: plays a local video file as a sequence of RGBA frames stepped by
// scaled game time (it waits while the time scale is 0 and while its object is inactive). The
// frame shown is both CurrentFrame() (RGBA bytes, row 0 at the bottom) and the player's output
// texture, which a texture widget can show: it has the video's size, gets each new frame (and is
// applied), and is transparent while nothing is shown.
//
// States: empty -> open (stopped) -> playing -> (paused | stopped | ended). Play starts or
// resumes; at the end a looping player starts again from the first frame, a player that does not
// loop stops and keeps its last frame (Play then starts it over). Stop rewinds and shows nothing
// until the next Play. Each per-frame step decodes at most one frame, so decoding never holds the
// frame loop for long; when the game runs slower than the video, the video slows down with it
// rather than skipping ahead.
//
// Failure: a file that cannot be opened or decoded gives one warning line naming it and the
// reason; the player then shows nothing and Play does nothing until another file is opened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

class VideoPlayer : public Component {
  public:
    VideoPlayer() = default;
    VideoPlayer(const VideoPlayer& other);

    // Opens a file as the player's source (stopped, at its start). False, with one warning
    // line, when it cannot be played.
    bool Open(const std::filesystem::path& path);
    void Close();
    const std::filesystem::path& Source() const { return source; }
    bool IsOpen() const { return decoder.IsOpen(); }

    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return playing; }
    void SetLooping(bool value) { looping = value; }
    bool IsLooping() const { return looping; }

    int Width() const { return decoder.Width(); }
    int Height() const { return decoder.Height(); }
    // Playback position in seconds from the start of the stream.
    double Time() const { return clock; }

    bool HasFrame() const { return !frame.empty(); }
    // Width*Height*4 bytes, row 0 at the bottom; empty while nothing is shown.
    const std::vector<uint8_t>& CurrentFrame() const { return frame; }
    // Changes whenever CurrentFrame changes (a new frame, or cleared).
    uint64_t FrameSerial() const { return serial; }
    // Presentation time of the frame shown, in seconds.
    double FrameTime() const { return frameTime; }
    // The frame shown as a texture of the video's size; none while no file is open.
    const TexturePtr& OutputTexture() const { return output; }

    // Moves playback on by `seconds` of game time (the per-frame hook calls it with the scaled
    // frame time).
    void Advance(double seconds);

  protected:
    void Update() override;

  private:
    void Fail(const std::string& reason);
    // Decodes the next frame; at the end, loops or stops. At most one frame.
    void ShowNextFrame();
    // Puts the frame shown (or transparency) into the output texture.
    void UpdateOutput();

    VideoDecoder decoder;
    std::filesystem::path source;
    std::vector<uint8_t> frame;
    TexturePtr output;
    uint64_t serial = 0;
    double clock = 0;
    double frameTime = 0;
    bool playing = false;
    bool looping = false;
    bool ended = false;
};

}  // namespace engine
