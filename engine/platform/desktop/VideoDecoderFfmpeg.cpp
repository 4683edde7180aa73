/*
 * Decodes the video stream of a local file into RGBA pictures with ffmpeg. Open builds the chain
 * of demuxer, decoder and scaler in Impl; DecodeNext pulls one frame at a time through it, feeding
 * packets as the decoder asks for them. Rewind puts the same chain back to the start without
 * reopening. Impl owns every library object, and an allocated codec context is what counts as
 * open.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <mutex>

namespace engine {

namespace {

// A corrupt stream must not keep one call reading for long: at most this many packets are read
// looking for the next frame.
constexpr int kMaxPacketsPerFrame = 64;

std::string Reason(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = "";
    av_strerror(code, text, sizeof text);
    return text;
}

// The log level is global to the process, so it is set once, whichever decoder opens first.
void SilenceLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

}  // namespace

struct VideoDecoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    // Index into the streams of format; -1 while no stream is chosen.
    int stream = -1;
    int width = 0;
    int height = 0;
    double frameDuration = 1.0 / 30.0;
    double duration = 0;
    // The stream's own start time, subtracted so that reported times count from the start of the
    // video.
    double startSeconds = 0;
    // Time of the last frame given out; -1 means none since opening or rewinding.
    double lastSeconds = -1;
    bool flushing = false;  // the file is read to its end; the decoder gives out what it holds
    // Scratch picture in the scaler's row order, kept between frames to reuse its memory.
    std::vector<uint8_t> topDown;

    ~Impl() { Close(); }

    // May run on a half-built or already closed Impl, because these free functions accept null.
    // All but the scaler's also null the pointer they are given, which is how IsOpen turns false.
    void Close() {
        sws_freeContext(scaler);
        scaler = nullptr;
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        stream = -1;
        width = height = 0;
        flushing = false;
        lastSeconds = -1;
    }

    // With a time base of 1/1000, a stamp of 2500 and a start of 0.5 s, the result is 2.0 s. A
    // frame without a stamp is placed one frame duration after the last one, or at 0 when it is
    // the first.
    double SecondsOf(const AVFrame* f) {
        int64_t ts = f->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) return lastSeconds < 0 ? 0 : lastSeconds + frameDuration;
        return static_cast<double>(ts) * av_q2d(format->streams[stream]->time_base) - startSeconds;
    }

    // Scales into topDown, then copies the rows in reverse: in a picture 3 rows high, row 0 lands
    // in row 2. The frame must have the size the scaler was built for.
    void Convert(std::vector<uint8_t>& rgba) {
        const size_t row = static_cast<size_t>(width) * 4;
        topDown.resize(row * height);
        rgba.resize(row * height);
        uint8_t* dst[4] = {topDown.data(), nullptr, nullptr, nullptr};
        int dstStride[4] = {static_cast<int>(row), 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, height, dst, dstStride);
        // Row 0 of the engine's pixel buffers is the bottom row of the picture.
        for (int y = 0; y < height; ++y)
            std::memcpy(&rgba[row * (height - 1 - y)], &topDown[row * y], row);
    }
};

VideoDecoder::VideoDecoder() : impl(std::make_unique<Impl>()) {}
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::IsOpen() const {
    return impl->codec != nullptr;
}
int VideoDecoder::Width() const {
    return impl->width;
}
int VideoDecoder::Height() const {
    return impl->height;
}
double VideoDecoder::FrameDuration() const {
    return impl->frameDuration;
}
double VideoDecoder::Duration() const {
    return impl->duration;
}

void VideoDecoder::Close() {
    impl->Close();
}

// Closes the previous video first, so a failed Open leaves nothing open.
bool VideoDecoder::Open(const std::filesystem::path& path, std::string& error) {
    SilenceLibraryLog();
    Close();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no such file";
        return false;
    }
    Impl& d = *impl;
    AVDictionary* options = nullptr;
    // Keeps the demuxer to local files, even when the file's contents refer to network addresses.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int e = avformat_open_input(&d.format, path.string().c_str(), nullptr, &options);
    // The open call leaves the options it did not use in the dictionary, which is still ours to
    // free.
    av_dict_free(&options);
    if (e < 0) {
        error = "not a readable video file (" + Reason(e) + ")";
        // A plain return is enough here: on failure avformat_open_input has freed the context and
        // nulled the pointer.
        return false;
    }
    // From here on every failure must go through this, since a partly built chain would otherwise
    // stay allocated and could pass for open.
    auto fail = [&](std::string why) {
        error = std::move(why);
        d.Close();
        return false;
    };
    if ((e = avformat_find_stream_info(d.format, nullptr)) < 0)
        return fail("not a readable video file (" + Reason(e) + ")");
    const AVCodec* decoder = nullptr;
    d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (d.stream < 0) return fail("no video stream it can decode");
    AVStream* stream = d.format->streams[d.stream];
    // Checked before the decoder is set up, so a header that claims a huge picture costs no frame
    // buffers.
    if (stream->codecpar->width <= 0 || stream->codecpar->height <= 0 ||
        stream->codecpar->width > kMaxSide || stream->codecpar->height > kMaxSide)
        return fail("unsupported frame size " + std::to_string(stream->codecpar->width) + "x" +
                    std::to_string(stream->codecpar->height));

    d.codec = avcodec_alloc_context3(decoder);
    if (!d.codec || avcodec_parameters_to_context(d.codec, stream->codecpar) < 0)
        return fail("cannot set up the decoder");
    // Has to be set before avcodec_open2; one thread means the decoder starts no workers.
    d.codec->thread_count = 1;
    if ((e = avcodec_open2(d.codec, decoder, nullptr)) < 0)
        return fail("cannot open the decoder (" + Reason(e) + ")");

    d.width = d.codec->width;
    d.height = d.codec->height;
    d.scaler = sws_getContext(d.width, d.height, d.codec->pix_fmt, d.width, d.height,
                              AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d.scaler) return fail("unsupported pixel format");
    d.frame = av_frame_alloc();
    d.packet = av_packet_alloc();

    // The average rate is preferred; the stream's base rate stands in when it is unknown.
    AVRational rate =
        stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) d.frameDuration = 1.0 / av_q2d(rate);
    // 25 frames per second gives 0.04 s and stays. A rate of 0.05 would give 20 s, which is over
    // the limit and becomes 1/30 s.
    if (d.frameDuration <= 0 || d.frameDuration > 10) d.frameDuration = 1.0 / 30.0;
    // A stream's duration is in its own time base, the container's in AV_TIME_BASE units: 5000000
    // there is 5 s.
    if (stream->duration != AV_NOPTS_VALUE)
        d.duration = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    else if (d.format->duration != AV_NOPTS_VALUE)
        d.duration = static_cast<double>(d.format->duration) / AV_TIME_BASE;
    d.startSeconds = stream->start_time != AV_NOPTS_VALUE
                         ? static_cast<double>(stream->start_time) * av_q2d(stream->time_base)
                         : 0;
    return true;
}

VideoDecoder::Result VideoDecoder::DecodeNext(std::vector<uint8_t>& rgba, double& seconds,
                                              std::string& error) {
    Impl& d = *impl;
    if (!IsOpen()) {
        error = "no video open";
        return Result::Error;
    }
    // Each round asks for a frame first and feeds a packet only on EAGAIN, so the decoder has room
    // for the packet. Packets of other streams use up rounds too.
    for (int packets = 0; packets <= kMaxPacketsPerFrame; ++packets) {
        int e = avcodec_receive_frame(d.codec, d.frame);
        if (e == 0) {
            // The scaler and the buffers fit only the size found at opening.
            if (d.frame->width != d.width || d.frame->height != d.height) {
                av_frame_unref(d.frame);
                error = "the frame size changes within the stream";
                return Result::Error;
            }
            d.Convert(rgba);
            seconds = d.SecondsOf(d.frame);
            d.lastSeconds = seconds;
            av_frame_unref(d.frame);
            return Result::Frame;
        }
        if (e == AVERROR_EOF) return Result::End;
        if (e != AVERROR(EAGAIN)) {
            error = "decoding failed (" + Reason(e) + ")";
            return Result::Error;
        }
        if (d.flushing) return Result::End;
        // The decoder wants more input: feed the next packet of the video stream.
        e = av_read_frame(d.format, d.packet);
        if (e < 0) {
            // End of file and read errors both lead here. The null packet puts the decoder into
            // draining, so frames it held back for reordering still come out in later rounds.
            d.flushing = true;
            avcodec_send_packet(d.codec, nullptr);
            continue;
        }
        // A packet the decoder refuses (damaged data) is dropped; the next key frame brings
        // the picture back.
        if (d.packet->stream_index == d.stream) (void)avcodec_send_packet(d.codec, d.packet);
        // av_read_frame hands over a reference each time, used or not; it must be released before
        // the next read.
        av_packet_unref(d.packet);
    }
    error = "no picture in the stream's data";
    return Result::Error;
}

bool VideoDecoder::Rewind(std::string& error) {
    Impl& d = *impl;
    if (!IsOpen()) {
        error = "no video open";
        return false;
    }
    int64_t start = d.format->streams[d.stream]->start_time;
    // The backward flag lands on a key frame at or before the start, from which decoding can
    // begin.
    int e = av_seek_frame(d.format, d.stream, start == AV_NOPTS_VALUE ? 0 : start,
                          AVSEEK_FLAG_BACKWARD);
    if (e < 0) {
        error = "cannot go back to the start (" + Reason(e) + ")";
        return false;
    }
    // Drops frames from before the seek and ends draining; without it a decoder that reached its
    // end would go on reporting the end.
    avcodec_flush_buffers(d.codec);
    d.flushing = false;
    d.lastSeconds = -1;
    return true;
}

}  // namespace engine
