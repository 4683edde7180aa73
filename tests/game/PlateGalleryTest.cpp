// The gallery folder: pictures kept newest first up to the limit, a write that fails keeping the
// older ones, a "gallery" that is a link or a file refused without a byte written anywhere, and
// the quiet keeping (for a thread of its own) that hands back the lines instead of logging them.
#include "game/PlateGallery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "support/TempFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Runs a PlateGallery against fresh temporary folders and checks both what its calls return and
// what is left on disk. Pictures go in through Add or AddQuietly, are listed by Pictures as paths,
// and leave through Remove or the limit. Bytes and Names turn files and paths into plain values to
// compare. The writer given to SetWriter is static state that Add uses, so each test that swaps it
// hands back nullptr straight after the call it is meant for.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Names(const std::vector<fs::path>& paths) {
    std::vector<std::string> names;
    for (const fs::path& path : paths) names.push_back(path.filename().string());
    return names;
}

TEST(PlateGallery, KeepsEachPictureAsTheNewestAndLetsTheOldestGoAtTheLimit) {
    testsupport::TempFolder data;
    const PlateGallery gallery(data.path, 3);
    // Numbers count up from 1, so five pictures at a limit of 3 push out 1 and 2 and leave 3, 4
    // and 5.
    for (const char* picture : {"one", "two", "three", "four", "five"})
        ASSERT_TRUE(gallery.Add(picture)) << picture;
    const fs::path folder = data.path / "gallery";
    EXPECT_EQ(Names(gallery.Pictures()),
              (std::vector<std::string>{"plate-5.png", "plate-4.png", "plate-3.png"}));
    EXPECT_EQ(Bytes(folder / "plate-5.png"), "five");
    EXPECT_EQ(Bytes(folder / "plate-3.png"), "three");
    EXPECT_FALSE(fs::exists(folder / "plate-1.png"));

    // What is not the gallery's own is neither listed nor removed.
    std::ofstream(folder / "notes.txt") << "mine";
    // The leading zero keeps this file out of the numbering. Counted as picture 7, it would move
    // the next picture on to plate-8 instead of plate-6.
    std::ofstream(folder / "plate-07.png") << "not a gallery name";
    ASSERT_TRUE(gallery.Add("six"));
    // The sixth picture pushes out plate-3 alone: the two foreign files take none of the three
    // places.
    EXPECT_EQ(Names(gallery.Pictures()),
              (std::vector<std::string>{"plate-6.png", "plate-5.png", "plate-4.png"}));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_TRUE(fs::exists(folder / "plate-07.png"));

    // A limit of 0 keeps nothing new.
    EXPECT_FALSE(PlateGallery(data.path, 0).Add("seven"));
    EXPECT_EQ(gallery.Pictures().size(), 3u);
}

TEST(PlateGallery, ANameIsOneOfTheGallerysOnlyInItsOwnForm) {
    struct Case {
        const char* name;
        std::optional<uint64_t> number;
    };
    // A number needs at least one digit, no leading zero and nothing between it and the ending.
    // The temporary name fails because text follows ".png", and the run of nines because it is
    // beyond the largest uint64_t, 18446744073709551615.
    for (const Case& c :
         {Case{"plate-1.png", 1}, Case{"plate-123.png", 123}, Case{"plate-01.png", std::nullopt},
          Case{"plate-.png", std::nullopt}, Case{"plate-1.png.9-0.tmp", std::nullopt},
          Case{"plate-1a.png", std::nullopt}, Case{"Plate-1.png", std::nullopt},
          Case{"plate-99999999999999999999.png", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlateGallery::PictureNumber(c.name), c.number);
    }
}

// A writer that touches no file and reports failure, so a full disk can be tested on any machine.
engine::AtomicWriteResult DiskFull(const fs::path&, std::string_view,
                                   const engine::AtomicWriteOptions&) {
    return {false, "No space left on device", ""};
}

TEST(PlateGallery, AWriteThatFailsKeepsTheOlderPicturesAndSaysSoOnce) {
    testsupport::TempFolder data;
    // With a limit of 2 the gallery is already full at the third picture. Making room before the
    // write had succeeded would lose plate-1.
    const PlateGallery gallery(data.path, 2);
    ASSERT_TRUE(gallery.Add("one"));
    ASSERT_TRUE(gallery.Add("two"));
    PlateGallery::SetWriter(&DiskFull);
    engine::LogCapture log;
    EXPECT_FALSE(gallery.Add("three"));
    // Put back before the checks below, with no ASSERT in between: one that failed would leave the
    // test early and DiskFull in place for the tests after it.
    PlateGallery::SetWriter(nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count("No space left on device; the older pictures stay"), 1u);
    EXPECT_EQ(Names(gallery.Pictures()), (std::vector<std::string>{"plate-2.png", "plate-1.png"}));
    EXPECT_EQ(Bytes(data.path / "gallery" / "plate-1.png"), "one");
}

TEST(PlateGallery, AGalleryThatIsALinkOrAFileIsRefusedAndNothingIsWrittenAnywhere) {
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link to a folder elsewhere" : "a file");
        testsupport::TempFolder data, elsewhere;
        const fs::path folder = data.path / "gallery";
        if (link)
            fs::create_directory_symlink(elsewhere.path, folder);
        else
            std::ofstream(folder) << "a file";
        const PlateGallery gallery(data.path, 30);
        engine::LogCapture log;
        EXPECT_FALSE(gallery.Add("picture"));
        EXPECT_TRUE(gallery.Pictures().empty());
        EXPECT_EQ(log.Count("is not a plain folder"), 2u);  // one line a call
        // Stays empty in the link case only if Add did not write through the link.
        EXPECT_TRUE(fs::is_empty(elsewhere.path));
        // symlink_status looks at the link itself, where status would follow it and report a
        // directory.
        EXPECT_EQ(fs::symlink_status(folder).type(),
                  link ? fs::file_type::symlink : fs::file_type::regular);
        if (!link) {
            EXPECT_EQ(Bytes(folder), "a file");
        }
    }
}

TEST(PlateGallery, AQuietKeepingLogsNothingAndHandsBackTheLinesAddLogs) {
    struct Case {
        const char* what;
        bool galleryIsAFile;
        PlateGallery::Writer writer;
        std::string png;
        const char* line;  // none: kept
    };
    // Each case pairs a gallery state and a writer with a part of the one warning expected. A null
    // line marks the case where the picture is kept.
    const Case cases[] = {
        {"kept", false, &engine::WriteFileAtomically, "png", nullptr},
        {"a full disk", false, &DiskFull, "png",
         "No space left on device; the older pictures stay"},
        {"a gallery that is a file", true, &engine::WriteFileAtomically, "png",
         "is not a plain folder"},
        {"a picture too large", false, &engine::WriteFileAtomically,
         std::string(PlateGallery::kMaxPictureBytes + 1, 'x'), "more than a kept plate may hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder data;
        if (c.galleryIsAFile) std::ofstream(data.path / "gallery") << "a file";
        const PlateGallery gallery(data.path, 30);
        engine::LogCapture log;
        // The writer travels as an argument here, so the static one is not involved until Add is
        // called below.
        const PlateGallery::AddOutcome outcome = gallery.AddQuietly(c.png, c.writer);
        EXPECT_TRUE(log.Lines().empty());
        if (!c.line) {
            EXPECT_EQ(outcome.file, data.path / "gallery" / "plate-1.png");
            EXPECT_TRUE(outcome.warnings.empty());
            EXPECT_EQ(Bytes(*outcome.file), "png");
            continue;
        }
        EXPECT_FALSE(outcome.file);
        // An ASSERT, since the next line indexes the first warning.
        ASSERT_EQ(outcome.warnings.size(), 1u);
        EXPECT_NE(outcome.warnings[0].find(c.line), std::string::npos) << outcome.warnings[0];
        // Add logs the same line.
        PlateGallery::SetWriter(c.writer);
        EXPECT_FALSE(gallery.Add(c.png));
        PlateGallery::SetWriter(nullptr);
        // The capture was still empty after AddQuietly, so all its texts come from Add and must
        // equal the returned warnings in full, not just contain the expected part.
        EXPECT_EQ(log.Texts(), outcome.warnings);
    }
}

TEST(PlateGallery, ListsOnlyRegularFilesWithinTheSizeBoundAndLeavesTheRest) {
    testsupport::TempFolder data, elsewhere;
    const PlateGallery gallery(data.path, 30);
    ASSERT_TRUE(gallery.Add("one"));
    const fs::path folder = data.path / "gallery";
    // One byte above the bound under a valid name, so only the size can keep it off the list.
    std::ofstream(folder / "plate-2.png") << std::string(PlateGallery::kMaxPictureBytes + 1, 'x');
    std::ofstream(elsewhere.path / "secret.png") << "outside";
    // The link's target is a regular file of small size, so it is left out for being a link. The
    // directory below has a valid picture name too.
    fs::create_symlink(elsewhere.path / "secret.png", folder / "plate-3.png");
    fs::create_directory(folder / "plate-4.png");
    engine::LogCapture log;
    EXPECT_EQ(Names(gallery.Pictures()), std::vector<std::string>{"plate-1.png"});
    EXPECT_EQ(log.Count("more than the"), 1u);
    EXPECT_TRUE(fs::exists(folder / "plate-2.png"));
    // Removing goes for the gallery's own regular files only.
    EXPECT_FALSE(gallery.Remove(folder / "plate-3.png"));
    // A regular file, but outside the gallery folder, so Remove must refuse it by its place.
    EXPECT_FALSE(gallery.Remove(elsewhere.path / "secret.png"));
    EXPECT_TRUE(fs::exists(elsewhere.path / "secret.png"));
    EXPECT_TRUE(gallery.Remove(folder / "plate-1.png"));
    EXPECT_FALSE(fs::exists(folder / "plate-1.png"));
    // A picture above the bound is not written at all.
    const auto entries = [&] {
        return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    };
    // Counts every directory entry, so a leftover temporary file would show up here though
    // Pictures would not list it.
    const auto before = entries();
    EXPECT_FALSE(gallery.Add(std::string(PlateGallery::kMaxPictureBytes + 1, 'x')));
    EXPECT_EQ(entries(), before);
}

}  // namespace
}  // namespace game
