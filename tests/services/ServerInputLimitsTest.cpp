// The limits on what the configuration server can hand the game: the document (1 MiB), a banner
// picture (8 MiB) and a video (64 MiB) are taken at their limit and refused one byte past it,
// and a document's entity declarations are neither fetched nor expanded.
#include <gtest/gtest.h>

#include <cstdint>

#include "ServerFixture.h"
#include "ServerRoot.h"
#include "engine/render/ImageFile.h"
#include "services/NorqAdConfigDocument.h"

namespace services {
namespace {

constexpr size_t kMiB = 1024 * 1024;

// The CRC-32 that PNG chunks carry, computed bit by bit. 0u - (crc & 1u) is all ones when the
// lowest bit is set and zero otherwise, so the polynomial is mixed in only for a set bit.
uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = 0xffffffffu;
    for (char c : bytes) {
        // Without the cast a negative char such as 0x80 would widen to 0xffffff80 and disturb the
        // upper 24 bits.
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers with the highest byte first: 258 becomes the bytes 0, 0, 1, 2. The list
// of four chars keeps zero bytes, which a C string would end at.
std::string BigEndian(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The sample banner grown to exactly `size` bytes by a private chunk that readers skip, placed
// before the closing IEND chunk (the last 12 bytes).
std::string PictureOfSize(size_t size) {
    const std::string png = testing::ServerRoot::Read(configserver::ConfigServer::SampleRoot() /
                                                      "PromoImages" / "promo-banner.png");
    // The new chunk costs 12 bytes besides its data: 4 each for length, type and checksum. The
    // size must be at least the sample's plus 12, or this unsigned subtraction wraps around.
    const size_t padding = size - png.size() - 12;
    const std::string chunk = "prVt" + std::string(padding, 'p');
    // The length counts the padding alone, while the checksum covers the type and the padding, as
    // PNG prescribes.
    return png.substr(0, png.size() - 12) + BigEndian(static_cast<uint32_t>(padding)) + chunk +
           BigEndian(Crc32(chunk)) + png.substr(png.size() - 12);
}

// The sample video with zero bytes after it, `size` bytes in all.
std::string VideoOfSize(size_t size) {
    std::string video = testing::ServerRoot::Read(configserver::ConfigServer::SampleRoot() /
                                                  "PromoVideos" / "promo-video.webm");
    // Growing keeps the sample's bytes at the front; a size below the sample's would cut it short
    // instead.
    video.resize(size, '\0');
    return video;
}

// A whole document with a comment making it exactly `size` bytes.
std::string DocumentOfSize(size_t size) {
    const std::string head =
        "<AdNetwork><interstitialRateGameOver>3</interstitialRateGameOver>"
        "<showCrossPromo>0</showCrossPromo><!--";
    const std::string tail = "--></AdNetwork>";
    // The filler is plain x because two hyphens in a row aren't allowed inside an XML comment. The
    // size must not be smaller than head and tail together, since the subtraction would wrap.
    return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

class ServerInputLimits : public testing::ServerFixture {
  protected:
    // The server has to start first: StartServer stores its address in the settings, and the hub
    // is built from them.
    void Play(testing::ServerRoot& root) {
        StartServer(root.path);
        StartHubFor("test.own");
        RunSeconds(5);  // a banner is placed 4 s after its picture came
    }
    struct Case {
        size_t size;
        bool taken;
    };
};

TEST_F(ServerInputLimits, TheDocumentIsTakenUpToOneMebibyte) {
    for (Case c : {Case{kMiB, true}, Case{kMiB + 1, false}}) {
        SCOPED_TRACE(c.size);
        testing::ServerRoot root(folder / ("server-" + std::to_string(c.size)));
        root.Route("test.own", "own.xml", DocumentOfSize(c.size));
        engine::LogCapture log;
        Play(root);
        // The document sets 3, and 5 is the rate the hub has when no document was applied, so the
        // value tells the two outcomes apart.
        EXPECT_EQ(hub->INTERSTITIALRATE, c.taken ? 3 : 5);
        EXPECT_EQ(log.Contains("ADNETWORK INITIALIZED FROM SUCCESSFUL FETCH"), c.taken);
        EXPECT_EQ(log.Count("response larger than 1048576 bytes"), c.taken ? 0u : 2u)
            << "the web client's line and the configuration's";
        server->Stop();
        // The hub must go before the next round, where a new one would otherwise find it in place
        // and destroy itself.
        world.scene().DestroyImmediate(hub->gameObject());
    }
}

TEST_F(ServerInputLimits, ABannerPictureIsTakenUpToEightMebibytes) {
    for (Case c : {Case{8 * kMiB, true}, Case{8 * kMiB + 1, false}}) {
        SCOPED_TRACE(c.size);
        testing::ServerRoot root(folder / ("server-" + std::to_string(c.size)));
        root.Route("test.own", "own.xml",
                   testing::PromoDocument("BannerTop", "big.png", "promo-video.webm"))
            .Picture("big.png", PictureOfSize(c.size));
        engine::LogCapture log;
        Play(root);
        // One request is for the document and one for the picture. The picture is asked for in
        // both rounds, so the refusal comes from its size and not from a skipped download.
        ASSERT_EQ(server->Requests().size(), 2u);
        EXPECT_EQ(static_cast<bool>(hub->crossPromoImage), c.taken);
        EXPECT_EQ(log.Contains("services: the promotion banner download failed (response larger "
                               "than 8388608 bytes)"),
                  !c.taken);
        if (c.taken) {
            const auto sample = engine::ImageFile::LoadPng(
                configserver::ConfigServer::SampleRoot() / "PromoImages" / "promo-banner.png");
            // Equal pixels show that the padding chunk changed the file's size but not the image.
            EXPECT_EQ(hub->crossPromoImage->GetPixels32(), sample->GetPixels32());
        }
        server->Stop();
        world.scene().DestroyImmediate(hub->gameObject());
    }
}

TEST_F(ServerInputLimits, AVideoIsTakenUpToSixtyFourMebibytes) {
    for (Case c : {Case{64 * kMiB, true}, Case{64 * kMiB + 1, false}}) {
        SCOPED_TRACE(c.size);
        std::error_code ignored;
        // Both rounds use the name big.webm, so a file kept from the first would make the second
        // round's check for its absence fail.
        std::filesystem::remove_all(folder / "promo-cache", ignored);
        testing::ServerRoot root(folder / ("server-" + std::to_string(c.size)));
        root.Route("test.own", "own.xml",
                   testing::PromoDocument("Video", "promo-banner.png", "big.webm"))
            .Video("big.webm", VideoOfSize(c.size));
        engine::LogCapture log;
        Play(root);
        ASSERT_EQ(server->Requests().size(), 2u);
        const auto file = folder / "promo-cache" / "big.webm";
        EXPECT_EQ(std::filesystem::exists(file), c.taken);
        if (c.taken) {
            EXPECT_EQ(std::filesystem::file_size(file), c.size);
        }
        EXPECT_EQ(hub->crossPromoVideoPlayer->IsPlaying(), c.taken);
        EXPECT_EQ(log.Contains("services: the promotion video download failed (response larger "
                               "than 67108864 bytes)"),
                  !c.taken);
        server->Stop();
        world.scene().DestroyImmediate(hub->gameObject());
        // Each round writes a video of about 64 MiB into the server's folder, so it is removed at
        // once instead of piling up on disk.
        std::filesystem::remove_all(root.path, ignored);
    }
}

// Internal entities, one of them the start of an exponential expansion, and external ones that
// name a local file and the configuration server itself.
std::string DocumentWithEntities(const std::string& serverUrl) {
    // Each level repeats the one below ten times, so expanding lol3 would give 100 copies of
    // "lol", or 300 characters. The device list also holds a built-in entity and a character
    // reference, which do have to be read.
    return "<?xml version=\"1.0\"?>\n"
           "<!DOCTYPE AdNetwork [\n"
           "  <!ENTITY rate \"3\">\n"
           "  <!ENTITY name \"Expanded Name\">\n"
           "  <!ENTITY lol \"lol\">\n"
           "  <!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
           "  <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
           "  <!ENTITY file SYSTEM \"file:///etc/hostname\">\n"
           "  <!ENTITY remote SYSTEM \"" +
           serverUrl +
           "ADN/PromoImages/promo-banner.png\">\n"
           "]>\n"
           "<AdNetwork>\n"
           "  <AdmobTestDevices>&lol3;,&file;,&remote;,&amp;&#65;</AdmobTestDevices>\n"
           "  <interstitialRateGameOver>&rate;</interstitialRateGameOver>\n"
           "  <showCrossPromo>0</showCrossPromo>\n"
           "  <crossPromoGameName>&name;</crossPromoGameName>\n"
           "</AdNetwork>\n";
}

TEST(NorqAdConfigDocumentEntities, DeclaredEntitiesStayUnexpandedAndOnlyTheBuiltInOnesAreRead) {
    NorqAdConfigDocument doc;
    ASSERT_TRUE(doc.Load(DocumentWithEntities("http://127.0.0.1:9/GSrvrsControl/")));
    // The built-in &amp; and the character reference &#65; become "&A", while the three declared
    // names stay as they were written.
    EXPECT_EQ(doc.Text("AdmobTestDevices"), "&lol3;,&file;,&remote;,&A");
    EXPECT_EQ(doc.Text("crossPromoGameName"), "&name;");
    EXPECT_EQ(doc.Text("interstitialRateGameOver"), "&rate;");
    // As plain text "&rate;" is no number, so there is no value; an expanded entity would have
    // given 3.
    EXPECT_EQ(doc.Int("interstitialRateGameOver"), std::nullopt);
}

TEST_F(ServerInputLimits, ADocumentsEntitiesAreNeitherFetchedNorExpanded) {
    StartServer();
    testing::ServerRoot root(folder / "server");
    root.Route("test.own", "own.xml", DocumentWithEntities(server->BaseUrl()));
    server->Stop();
    engine::LogCapture log;
    Play(root);
    EXPECT_EQ(RequestedPaths(), (std::vector<std::string>{"/GSrvrsControl/ADN/Seladn.php"}));
    ASSERT_TRUE(hub->ADMOBTESTIDS);
    // The list is split at its commas into four entries, with the unexpanded names kept as
    // ordinary text.
    EXPECT_EQ(*hub->ADMOBTESTIDS, (std::vector<std::string>{"&lol3;", "&file;", "&remote;", "&A"}));
    // The rate is an entity reference, not a number: the document stops there.
    EXPECT_EQ(log.Count("stopped at \"interstitialRateGameOver\""), 1u);
    // The device list comes before the rate in the document and was applied, but reading ended at
    // the rate, which leaves the hub's own 5.
    EXPECT_EQ(hub->INTERSTITIALRATE, 5);
}

}  // namespace
}  // namespace services
