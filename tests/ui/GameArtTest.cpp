// The game's pictures and sounds as the screens and the paint canvas rely on them: every name
// they look up is there, item pictures fit the item windows, brushes and patterns have the shape
// the canvas reads, and the looping sounds loop without a click or a gap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ui/PictureLibrary.h"

namespace ui {
namespace {

// Checks the shipped art and sound files themselves, with no scene and no input. Each picture test
// opens its own PictureLibrary on the default folder and asks it for sizes or, for the bite
// brushes, for pixels; the sound tests decode WAV files with ReadWav and measure loudness with
// Rms. Failures carry the asset's name, since one loop covers many files. An ASSERT guards what
// later lines dereference or divide up and ends the test at the first bad file, while an EXPECT
// lets the loop go on and report the others too.
TEST(GameArt, EveryDecorationItemHasAPictureThatFitsItsWindow) {
    PictureLibrary library(PictureLibrary::DefaultFolder());
    struct Catalog {
        const char* folder;
        // Also the highest key, because pictures are numbered from 1 without gaps: a count of 11
        // checks 1 to 11. A picture added to a folder goes unchecked until its count here is
        // raised.
        int count;
    };
    for (Catalog catalog : {Catalog{"breakfast/fruit/", 11}, Catalog{"breakfast/breads/", 9},
                            Catalog{"breakfast/drinks/", 9}, Catalog{"breakfast/adons/", 11}}) {
        for (int key = 1; key <= catalog.count; ++key) {
            std::string name = catalog.folder + std::to_string(key);
            std::optional<engine::Vec2> size = library.Size(name);
            // The size is dereferenced below, so a missing picture has to stop the test here.
            ASSERT_TRUE(size) << name;
            // Stamped at their own size on a plate of about 460 pixels, shown in tiles of 160.
            EXPECT_GE(size->x, 96) << name;
            EXPECT_GE(size->y, 96) << name;
            EXPECT_LE(size->x, 160) << name;
            EXPECT_LE(size->y, 190) << name;
        }
    }
}

TEST(GameArt, EveryScreenPictureIsThere) {
    PictureLibrary library(PictureLibrary::DefaultFolder());
    for (const char* name : {"menu/background",
                             "menu/button_play_big",
                             "cooking/background",
                             "cooking/pan",
                             "cooking/oil_bottle",
                             "cooking/oil_pool",
                             "cooking/fire_switch_off",
                             "cooking/fire_switch_on",
                             "cooking/flame",
                             "cooking/smoke",
                             "cooking/egg_raw",
                             "cooking/egg_cooked",
                             "cooking/bacon_raw",
                             "cooking/bacon_cooked",
                             "cooking/sausage_raw",
                             "cooking/sausage_cooked",
                             "cooking/salt_shaker",
                             "cooking/pepper_shaker",
                             "cooking/salt_grains",
                             "cooking/pepper_grains",
                             "toaster/background",
                             "toaster/toaster",
                             "toaster/lever",
                             "toaster/bread",
                             "toaster/toast_light",
                             "toaster/toast",
                             "plates/background",
                             "plates/selected",
                             "plates/1",
                             "plates/2",
                             "plates/3",
                             "plates/4",
                             "plates/5",
                             "plates/6",
                             "decoration/background",
                             "decoration/item_slot",
                             "decoration/tab_fruits",
                             "decoration/tab_breads",
                             "decoration/tab_drinks",
                             "decoration/tab_extras",
                             "decoration/window_fruits",
                             "decoration/window_breads",
                             "decoration/window_drinks",
                             "decoration/window_extras",
                             "eating/bite",
                             "eating/bite_small",
                             "eating/pattern_crumbs",
                             "eating/pattern_dots",
                             "eating/pattern_stripes",
                             "button_again",
                             "sparkle"}) {
        EXPECT_TRUE(library.Size(name)) << name;
    }
    // Backgrounds fill the 1280x720 screen; pictures that swap for each other keep one size.
    for (const char* name : {"menu/background", "cooking/background", "toaster/background",
                             "plates/background", "decoration/background"})
        EXPECT_EQ(library.Size(name), (engine::Vec2{1280, 720})) << name;
    for (auto [a, b] : {std::pair{"cooking/fire_switch_off", "cooking/fire_switch_on"},
                        std::pair{"cooking/egg_raw", "cooking/egg_cooked"},
                        std::pair{"cooking/bacon_raw", "cooking/bacon_cooked"},
                        std::pair{"cooking/sausage_raw", "cooking/sausage_cooked"},
                        std::pair{"toaster/bread", "toaster/toast"},
                        std::pair{"toaster/bread", "toaster/toast_light"}})
        EXPECT_EQ(library.Size(a), library.Size(b)) << a << " and " << b;
}

// The bite is white where the picture is eaten and transparent elsewhere: the canvas leaves
// pixels of brush alpha 0 alone, so a background in the corners would eat a square.
TEST(GameArt, BiteBrushesAreWhiteBitesOnTransparent) {
    PictureLibrary library(PictureLibrary::DefaultFolder());
    for (auto [name, side] : {std::pair{"eating/bite", 256}, std::pair{"eating/bite_small", 128}}) {
        engine::TexturePtr bite = library.Get(name);
        ASSERT_FALSE(bite->IsPlaceholder()) << name;
        ASSERT_EQ(bite->width(), side) << name;
        ASSERT_EQ(bite->height(), side) << name;
        engine::Color32 centre = bite->GetPixel32(side / 2, side / 2);
        EXPECT_EQ(centre.a, 255) << name;
        // The darkest channel decides, so a tinted centre fails even when its other two channels
        // are at 255.
        EXPECT_GT(std::min({centre.r, centre.g, centre.b}), 250) << name;
        for (auto [x, y] : {std::pair{0, 0}, std::pair{side - 1, 0}, std::pair{0, side - 1},
                            std::pair{side - 1, side - 1}})
            EXPECT_EQ(bite->GetPixel32(x, y).a, 0) << name << " corner " << x << "," << y;
        // Tooth scallops: along the rim, eaten and uneaten pixels take turns.
        int changes = 0;
        bool wasEaten = false;
        for (int step = 0; step <= 360; ++step) {
            double angle = step * 3.14159265358979 / 180;
            // The circle has to cross the teeth, between their tips and the gaps. For side 256 the
            // radius is about 110, so x and y stay between 17 and 238, inside the picture.
            // Redrawing the bite with a deeper or shallower rim may need another factor.
            double r = side * 0.43;
            int x = static_cast<int>(side / 2 + r * std::cos(angle));
            int y = static_cast<int>(side / 2 + r * std::sin(angle));
            bool eaten = bite->GetPixel32(x, y).a > 128;
            // Step 0 has nothing before it and only sets the starting side. Each tooth adds two
            // changes, one going in and one coming out, which is how ten teeth make the 20 asked
            // for below.
            if (step > 0 && eaten != wasEaten) ++changes;
            wasEaten = eaten;
        }
        EXPECT_GE(changes, 20) << name;  // ten teeth or more
    }
}

// The pattern brush reads its picture with the width as the period on both axes.
TEST(GameArt, PatternsAreSquareTiles) {
    PictureLibrary library(PictureLibrary::DefaultFolder());
    for (const char* name :
         {"eating/pattern_crumbs", "eating/pattern_dots", "eating/pattern_stripes"}) {
        std::optional<engine::Vec2> size = library.Size(name);
        ASSERT_TRUE(size) << name;
        EXPECT_EQ(size->x, size->y) << name;
    }
}

struct Wav {
    // Samples per second; the tests below divide it to turn a length of time into a number of
    // samples.
    int rate = 0;
    std::vector<int16_t> samples;
};

// Reads the 16-bit mono WAV files that soundgen writes.
std::optional<Wav> ReadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration. A file that can't be opened leaves the vector empty, which the length check
    // below turns into nullopt.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Builds a little-endian number from its highest byte down, so the result doesn't depend on
    // the machine's byte order. It doesn't check bounds: the caller must know that four bytes
    // exist at that offset.
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
        return v;
    };
    // 44 bytes are the RIFF header, a plain 16-byte format chunk and the header of the data chunk.
    // The check also makes the read at offset 24 valid.
    if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF") return std::nullopt;
    Wav wav;
    // Offset 24 holds the rate only when the format chunk comes first, straight after the 12-byte
    // RIFF header.
    wav.rate = static_cast<int>(u32(24));
    // Walks the chunks by their sizes instead of expecting samples at byte 44, so other chunks may
    // stand before the data.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = u32(at + 4);
        // A data chunk that claims more bytes than the file holds is not accepted, so a truncated
        // file doesn't pass as a shorter sound.
        if (std::string(bytes.data() + at, 4) == "data" && at + 8 + size <= bytes.size()) {
            wav.samples.resize(size / 2);
            // Low byte first, and the cast brings back the sign: bytes FF FE make 0xFEFF, which is
            // -257.
            for (size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] =
                    static_cast<int16_t>(static_cast<uint8_t>(bytes[at + 8 + 2 * i]) |
                                         static_cast<uint8_t>(bytes[at + 9 + 2 * i]) << 8);
            return wav;
        }
        // RIFF pads chunks of odd size to an even length, and the pad byte isn't counted in the
        // size: a chunk of 5 bytes moves on by 14.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

std::filesystem::path SoundFolder() {
    return std::filesystem::path(BREAKFAST_ASSET_DIR) / "sounds";
}

// Root mean square of count samples starting at from: the samples 3 and -4 give the root of 12.5,
// about 3.5. The sum is a double because two full-scale squares already overflow a 32-bit int. The
// count must not be 0 and the range must lie inside the vector; callers check the length first.
double Rms(const std::vector<int16_t>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / count);
}

TEST(GameArt, EverySoundOfTheSoundManagerIsThere) {
    for (const char* name : {"button_click", "salt", "eating", "water", "sparkle", "item_place",
                             "burning_fire", "toaster", "sizzling", "blender", "menu_music",
                             "game_music", "end_game_music", "not_now", "celebration"}) {
        std::optional<Wav> wav = ReadWav(SoundFolder() / (std::string(name) + ".wav"));
        ASSERT_TRUE(wav) << name;
        ASSERT_GT(wav->rate, 0) << name;
        EXPECT_GT(wav->samples.size(), static_cast<size_t>(wav->rate / 20)) << name;
        int16_t peak = 0;
        for (int16_t s : wav->samples) peak = std::max<int16_t>(peak, std::abs(s));
        EXPECT_GT(peak, 3000) << name << " is nearly silent";
    }
}

// The eaten plate's fanfare lasts as long as its burst, about three seconds.
TEST(GameArt, TheCelebrationSoundLastsAboutThreeSeconds) {
    std::optional<Wav> wav = ReadWav(SoundFolder() / "celebration.wav");
    ASSERT_TRUE(wav);
    ASSERT_GT(wav->rate, 0);
    const double seconds = static_cast<double>(wav->samples.size()) / wav->rate;
    EXPECT_GE(seconds, 2.5);
    EXPECT_LE(seconds, 3.5);
}

// Music loops by starting over: a note cut off by the end would click at every repeat.
TEST(GameArt, MusicEndsInSilenceSoItLoopsCleanly) {
    for (const char* name : {"menu_music", "game_music", "end_game_music"}) {
        std::optional<Wav> wav = ReadWav(SoundFolder() / (std::string(name) + ".wav"));
        ASSERT_TRUE(wav) << name;
        // The last 20 milliseconds, 882 samples at a rate of 44100.
        size_t tail = wav->rate / 50;
        // The sizes are unsigned, so for a shorter file the subtraction below would wrap to a huge
        // start index.
        ASSERT_GT(wav->samples.size(), tail);
        EXPECT_LT(Rms(wav->samples, wav->samples.size() - tail, tail), 30) << name;
    }
}

// The cooking loops repeat under the music: no fade at either end, or each repeat would dip.
TEST(GameArt, CookingLoopsKeepTheirLoudnessToTheEnds) {
    for (const char* name : {"sizzling", "blender"}) {
        std::optional<Wav> wav = ReadWav(SoundFolder() / (std::string(name) + ".wav"));
        ASSERT_TRUE(wav) << name;
        size_t edge = wav->rate / 20;
        size_t n = wav->samples.size();
        // Keeps the middle stretch apart from both ends: at exactly four edges it would run from
        // 1.5 to 2.5 edges.
        ASSERT_GT(n, 4 * edge);
        double middle = Rms(wav->samples, n / 2 - edge / 2, edge);
        // Measured against the sound's own middle, so the recording level doesn't matter: with a
        // middle of 5000, each end must be above 3000.
        EXPECT_GT(Rms(wav->samples, 0, edge), 0.6 * middle) << name << " fades in";
        EXPECT_GT(Rms(wav->samples, n - edge, edge), 0.6 * middle) << name << " fades out";
    }
}

}  // namespace
}  // namespace ui
