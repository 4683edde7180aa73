/*
 * Checks how a picture library reads sizes, loads, lets go and decodes ahead, with real pictures
 * from the default folder and small hand-made files in a temporary one. WriteFile and PngHead
 * build those files byte by byte, so a test controls just how far a file is valid. Decodes ahead
 * finish in their own time, so the tests collect them through TakeAhead, which polls the library
 * until something arrives or nothing is pending.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "support/TempFolder.h"
#include "ui/PictureLibrary.h"

namespace ui {
namespace {

// The picture once its decode ahead is taken in; none when it never arrives.
engine::TexturePtr TakeAhead(PictureLibrary& library) {
    // Polls for at most 2000 waits of 5 ms, about ten seconds, so a decode that never ends fails
    // the test instead of hanging it. A null result means either that time ran out or that
    // decoding ended with nothing handed over; IsDecoding tells the two apart.
    for (int tries = 0; tries < 2000 && library.IsDecoding(); ++tries) {
        std::vector<engine::TexturePtr> taken = library.TakeDecoded();
        if (!taken.empty()) return taken.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The signature and a header chunk of the given size, nothing after it.
std::vector<uint8_t> PngHead(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                  0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // PNG stores its numbers with the high byte first: a width of 300 (0x12C) is pushed as 0, 0,
    // 1, 0x2C.
    for (uint32_t side : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(side >> shift));
    // Two sides of 4 bytes and the first five bytes here make up the 13 announced in the chunk
    // length. The last four zeros fill the checksum's place without being computed, so Size has to
    // answer from a header whose checksum is not right.
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // depth, RGBA, ..., checksum
    return bytes;
}

TEST(PictureLibrary, SizeComesFromTheHeaderWithoutADecode) {
    PictureLibrary library(PictureLibrary::DefaultFolder());
    EXPECT_EQ(library.Size("menu/background"), (engine::Vec2{1280, 720}));
    // Shows that asking for the size did not load the picture as a side effect.
    EXPECT_FALSE(library.IsLoaded("menu/background"));

    testsupport::TempFolder folder;
    WriteFile(folder.path / "head.png", PngHead(300, 200));
    // This header is as well formed as the one of head.png; only the width of 5000 sets it apart,
    // and no size is expected for it.
    WriteFile(folder.path / "huge.png", PngHead(5000, 10));
    WriteFile(folder.path / "flat.png", PngHead(0, 10));
    WriteFile(folder.path / "short.png", {0x89, 'P', 'N', 'G'});
    // Long enough to hold a whole header, so it is the wrong signature and not the length that
    // must rule it out.
    WriteFile(folder.path / "text.png", std::vector<uint8_t>(64, 'x'));
    PictureLibrary files(folder.path);
    struct Case {
        const char* name;
        std::optional<engine::Vec2> size;
    };
    for (const Case& c :
         {Case{"head", engine::Vec2{300, 200}}, Case{"huge", std::nullopt},
          Case{"flat", std::nullopt}, Case{"short", std::nullopt}, Case{"text", std::nullopt},
          Case{"missing", std::nullopt}, Case{"../head", std::nullopt}})
        EXPECT_EQ(files.Size(c.name), c.size) << c.name;
}

TEST(PictureLibrary, APictureLetGoComesBackTheSame) {
    PictureLibrary library(PictureLibrary::DefaultFolder());
    engine::TexturePtr first = library.Get("test/red_square");
    const std::vector<engine::Color32> pixels = first->GetPixels32();
    // A weak pointer sees whether the texture still lives without keeping it alive. The test's own
    // reference must go before KeepOnly, or the texture could not be freed.
    std::weak_ptr<engine::Texture> firstCopy = first;
    first.reset();
    library.KeepOnly({"button_play"});
    EXPECT_TRUE(firstCopy.expired());  // freed: no one else held it
    EXPECT_FALSE(library.IsLoaded("test/red_square"));
    engine::TexturePtr again = library.Get("test/red_square");
    EXPECT_EQ(again->GetPixels32(), pixels);
    EXPECT_EQ(again->name, "test/red_square");

    // Still shown by someone when let go: the same texture, not a second decode.
    library.KeepOnly({});
    EXPECT_TRUE(library.IsLoaded("test/red_square"));
    EXPECT_EQ(library.Get("test/red_square"), again);

    // Kept by name: stays.
    engine::TexturePtr kept = library.Get("button_play");
    std::weak_ptr<engine::Texture> keptCopy = kept;
    kept.reset();
    library.KeepOnly({"button_play"});
    EXPECT_FALSE(keptCopy.expired());
}

TEST(PictureLibrary, AMissingOrBrokenPictureLogsOnceEvenWhenLetGo) {
    testsupport::TempFolder folder;
    std::vector<uint8_t> broken = PngHead(4, 4);
    // PngHead gives 33 bytes, so the file becomes 53: the header reads as 4 x 4, but decoding the
    // picture fails.
    broken.resize(broken.size() + 20, 0xAB);  // a header, then no valid chunk
    WriteFile(folder.path / "broken.png", broken);
    // Each round has a new library and a new log capture, so the count of one message starts
    // afresh for loading on request and for decoding ahead.
    for (bool ahead : {false, true}) {
        PictureLibrary library(folder.path);
        engine::LogCapture log;
        for (const char* name : {"broken", "missing"}) {
            // When DecodeAhead declines the name there is nothing to wait for, so the picture is
            // fetched with Get as in the first round.
            engine::TexturePtr shown =
                ahead && library.DecodeAhead(name) ? TakeAhead(library) : library.Get(name);
            ASSERT_TRUE(shown) << name;
            EXPECT_TRUE(shown->IsPlaceholder()) << name;
            library.KeepOnly({});
            // The failure has to be remembered after KeepOnly lets everything go: Get gives a
            // placeholder again, DecodeAhead declines, and the log still holds a single line
            // naming the file.
            EXPECT_TRUE(library.Get(name)->IsPlaceholder()) << name;
            EXPECT_FALSE(library.DecodeAhead(name)) << name;
            EXPECT_EQ(log.Count(std::string(name) + ".png"), 1u) << name << " ahead " << ahead;
        }
    }
}

TEST(PictureLibrary, APictureDecodedAheadIsTheFilesPicture) {
    PictureLibrary reference(PictureLibrary::DefaultFolder());
    const std::vector<engine::Color32> pixels = reference.Get("test/red_square")->GetPixels32();
    {
        PictureLibrary library(PictureLibrary::DefaultFolder());
        EXPECT_TRUE(library.DecodeAhead("test/red_square"));
        EXPECT_FALSE(library.DecodeAhead("test/red_square"));  // on its way
        engine::TexturePtr taken = TakeAhead(library);
        ASSERT_TRUE(taken);
        EXPECT_TRUE(library.IsLoaded("test/red_square"));
        EXPECT_EQ(library.Get("test/red_square"), taken);
        EXPECT_EQ(taken->GetPixels32(), pixels);
        EXPECT_FALSE(library.DecodeAhead("test/red_square"));  // at hand
    }
    // Asked for before the decode is taken in: given at once, and the decode ahead, once done,
    // does not replace it.
    PictureLibrary library(PictureLibrary::DefaultFolder());
    library.DecodeAhead("test/red_square");
    engine::TexturePtr now = library.Get("test/red_square");
    EXPECT_EQ(now->GetPixels32(), pixels);
    EXPECT_EQ(now->PixelFile(), (PictureLibrary::DefaultFolder() / "test/red_square.png").string());
    // Waits the pending decode out. Null is expected because Get already supplied the picture, and
    // the next check rules out that the wait merely ran out of time.
    EXPECT_EQ(TakeAhead(library), nullptr);
    EXPECT_FALSE(library.IsDecoding());
    EXPECT_EQ(library.Get("test/red_square"), now);
}

}  // namespace
}  // namespace ui
