// promo-video-maker: draws the sample promotion video of a made-up game ("Pancake Party") frame
// by frame and encodes it as WebM/VP8 with the ffmpeg libraries.
//   promo-video-maker OUTPUT.webm
// 320x180 pixels, 30 frames a second, 4 seconds, looping without a jump. Layout (from the top):
// an orange title band with a white progress bar in its upper rows whose right end is at
// (frame + 1) / 120 of the width, a sky-blue middle with a pancake that is tossed and flipped and
// two strawberries circling, and a green table band. Tests of the decoder rely on the bands'
// colours and on the progress bar. Exit code 1 with a message when encoding fails.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kFps = 30;
constexpr int kFrames = 4 * kFps;
constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kOrange{255, 140, 26};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kSky{143, 211, 255};
constexpr Rgb kGreen{59, 165, 92};
constexpr Rgb kCake{240, 180, 90};
constexpr Rgb kCakeEdge{170, 100, 30};
constexpr Rgb kSyrup{150, 75, 25};
constexpr Rgb kBerry{230, 50, 60};
constexpr Rgb kLeaf{60, 170, 70};

class Picture {
  public:
    std::vector<uint8_t> rgb = std::vector<uint8_t>(kWidth * kHeight * 3);
    void Set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
        uint8_t* p = &rgb[(y * kWidth + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    void Fill(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, c);
    }
    // An ellipse centred at (cx, cy); y grows downwards.
    void Ellipse(double cx, double cy, double rx, double ry, Rgb c) {
        if (rx <= 0 || ry <= 0) return;
        for (int y = static_cast<int>(cy - ry) - 1; y <= cy + ry + 1; ++y)
            for (int x = static_cast<int>(cx - rx) - 1; x <= cx + rx + 1; ++x) {
                double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0) Set(x, y, c);
            }
    }
};

void Draw(Picture& pic, int frame) {
    double t = static_cast<double>(frame) / kFrames;  // 0..1 over the loop
    pic.Fill(0, 0, kWidth, 36, kOrange);
    pic.Fill(0, 4, (frame + 1) * kWidth / kFrames, 12, kWhite);
    pic.Fill(0, 36, kWidth, 150, kSky);
    pic.Fill(0, 150, kWidth, kHeight, kGreen);

    // A plate on the table and the pancake tossed twice per loop, turning over in the air.
    pic.Ellipse(160, 146, 62, 8, kWhite);
    double toss = std::fabs(std::sin(2 * kPi * t));
    double cy = 136 - 80 * toss;
    double flip = std::cos(4 * kPi * t);  // the visible height of the turning pancake
    double ry = 3 + 11 * std::fabs(flip);
    pic.Ellipse(160, cy, 48, ry + 2, kCakeEdge);
    pic.Ellipse(160, cy, 45, ry, flip >= 0 ? kCake : kSyrup);

    // Two strawberries circling the pancake.
    for (int i = 0; i < 2; ++i) {
        double a = 2 * kPi * (t + 0.5 * i);
        double x = 160 + 120 * std::cos(a), y = 92 + 40 * std::sin(a);
        pic.Ellipse(x, y, 11, 13, kBerry);
        pic.Ellipse(x, y - 12, 6, 3, kLeaf);
    }
}

int Fail(const std::string& what, int code = 0) {
    char text[256] = "";
    if (code) av_strerror(code, text, sizeof text);
    std::fprintf(stderr, "promo-video-maker: %s%s%s\n", what.c_str(), code ? ": " : "", text);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: promo-video-maker OUTPUT.webm\n");
        return 2;
    }
    const char* output = argv[1];

    AVFormatContext* format = nullptr;
    if (int e = avformat_alloc_output_context2(&format, nullptr, "webm", output); e < 0)
        return Fail("no WebM muxer", e);
    const AVCodec* codec = avcodec_find_encoder_by_name("libvpx");
    if (!codec) return Fail("no VP8 encoder (libvpx)");
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    encoder->width = kWidth;
    encoder->height = kHeight;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = AVRational{1, kFps};
    encoder->framerate = AVRational{kFps, 1};
    encoder->gop_size = kFps;
    encoder->bit_rate = 250'000;
    av_opt_set(encoder->priv_data, "deadline", "good", 0);
    av_opt_set_int(encoder->priv_data, "cpu-used", 2, 0);
    if (format->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int e = avcodec_open2(encoder, codec, nullptr); e < 0)
        return Fail("cannot open encoder", e);
    avcodec_parameters_from_context(stream->codecpar, encoder);
    stream->time_base = encoder->time_base;
    if (int e = avio_open(&format->pb, output, AVIO_FLAG_WRITE); e < 0)
        return Fail(std::string("cannot write ") + output, e);
    if (int e = avformat_write_header(format, nullptr); e < 0)
        return Fail("cannot write header", e);

    SwsContext* convert =
        sws_getContext(kWidth, kHeight, AV_PIX_FMT_RGB24, kWidth, kHeight, AV_PIX_FMT_YUV420P,
                       SWS_BICUBIC, nullptr, nullptr, nullptr);
    AVFrame* frame = av_frame_alloc();
    frame->format = encoder->pix_fmt;
    frame->width = kWidth;
    frame->height = kHeight;
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();

    auto drain = [&]() -> int {
        for (;;) {
            int e = avcodec_receive_packet(encoder, packet);
            if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return 0;
            if (e < 0) return e;
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (int w = av_interleaved_write_frame(format, packet); w < 0) return w;
        }
    };

    Picture picture;
    for (int i = 0; i < kFrames; ++i) {
        Draw(picture, i);
        av_frame_make_writable(frame);
        const uint8_t* src[1] = {picture.rgb.data()};
        int srcStride[1] = {kWidth * 3};
        sws_scale(convert, src, srcStride, 0, kHeight, frame->data, frame->linesize);
        frame->pts = i;
        if (int e = avcodec_send_frame(encoder, frame); e < 0) return Fail("encoding failed", e);
        if (int e = drain(); e < 0) return Fail("encoding failed", e);
    }
    avcodec_send_frame(encoder, nullptr);
    if (int e = drain(); e < 0) return Fail("encoding failed", e);
    av_write_trailer(format);

    av_packet_free(&packet);
    av_frame_free(&frame);
    sws_freeContext(convert);
    avcodec_free_context(&encoder);
    avio_closep(&format->pb);
    avformat_free_context(format);
    std::printf("promo-video-maker: wrote %s (%d frames, %dx%d)\n", output, kFrames, kWidth,
                kHeight);
    return 0;
}
