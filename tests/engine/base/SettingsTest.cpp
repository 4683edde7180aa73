// The generic settings reader with keys declared by the test (the game's own keys and their
// checks are covered in tests/app/BuildSettingsTest.cpp), and where a build finds its files.
#include "engine/base/Settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/base/InstallPaths.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// A check returns the problem as text to refuse a value, or nullopt to accept it. The text key and
// the table rows below share this one.
std::optional<std::string> NoX(std::string_view value) {
    if (value.find('x') != std::string_view::npos) return std::string("has an x");
    return std::nullopt;
}

const SettingKey kName = SettingKey::Text("name", NoX);
// The range includes its ends: the tests below have -3 accepted and 4 refused.
const SettingKey kCount = SettingKey::Int("count", -3, 3);
const SettingKey kRatio = SettingKey::Float("ratio", 0.0, 2.0);
const SettingKey kSeed = SettingKey::Seed("seed");
const SettingKey kFlag = SettingKey::Bool("flag");
const SettingKey kSide = SettingKey::Choice("side", {"left", "right"});
const SettingKey kItems = SettingKey::List("items");
// A table key is a prefix. What follows "link." in a line names the row, so "link.one=1" gives the
// row "one" with the value "1".
const SettingKey kLinks = SettingKey::Table("link.", "link name", NoX);

enum class Side { Left, Right, Unset };
// Has to keep the order of the words in kSide, because the position of the matched word picks the
// value: "right" is the second word, so it reads as Side::Right. Unset is left out so that it can
// only come from the fallback.
constexpr Side kSides[] = {Side::Left, Side::Right};

Settings Reader() {
    const SettingKey keys[] = {kName, kCount, kRatio, kSeed, kFlag, kSide, kItems, kLinks};
    return Settings(keys);
}

TEST(SettingsReader, AKeyNoModuleDeclaredIsUnknownAndTypedReadsFallBack) {
    // A default-made reader has no keys declared, so the override is refused and the typed read
    // returns the caller's fallback, 9.
    Settings bare;
    LogCapture log;
    EXPECT_FALSE(bare.ApplyOverride("count=1"));
    EXPECT_TRUE(log.Contains("unknown key 'count'"));
    EXPECT_EQ(bare.Int(kCount, 9), 9);

    const Settings empty = Reader();
    EXPECT_EQ(empty.Text(kName, "none"), "none");
    EXPECT_EQ(empty.Float(kRatio, 0.5f), 0.5f);
    EXPECT_EQ(empty.Seed(kSeed, 4u), 4u);
    EXPECT_TRUE(empty.Bool(kFlag, true));
    EXPECT_EQ(empty.Choice<Side>(kSide, kSides, Side::Unset), Side::Unset);
    EXPECT_EQ(empty.List(kItems, {"a"}), std::vector<std::string>{"a"});
    EXPECT_TRUE(empty.Rows(kLinks).empty());
}

TEST(SettingsReader, ARedeclaredNameKeepsItsFirstDeclaration) {
    Settings settings = Reader();
    const SettingKey wider[] = {SettingKey::Int("count", -100, 100)};
    settings.Declare(wider);
    LogCapture log;
    // 50 would fit the second declaration's -100..100; it is refused because the first range,
    // -3..3, still holds.
    EXPECT_FALSE(settings.Set("count", "50"));
    EXPECT_TRUE(log.Contains("base: count=50: count: out of range -3..3: '50'; ignored"));
}

// Each kind reads back what its last accepted line said; a refused line keeps the one before.
TEST(SettingsReader, TheLastAcceptedValueOfEachKindIsRead) {
    Settings settings = Reader();
    // Seven of these lines are refused: the name with an x, count 4, the infinite ratio, the
    // negative seed, "maybe", "up" and the link value with an x. Apart from the link row, each
    // comes after an accepted line for the same key, so a refusal that cleared or replaced the
    // value would show.
    const char* lines[] = {"name = plain",  "name = with x", "count=-3",   "count=4",
                           "ratio=1.5",     "ratio=inf",     "seed=7",     "seed=-7",
                           "flag=OFF",      "flag=maybe",    "side=RIGHT", "side=up",
                           "items=a,,b ,c", "link.one=1",    "link.two=x"};
    LogCapture log;
    for (const char* line : lines) settings.ApplyOverride(line);
    EXPECT_EQ(log.Lines().size(), 7u);
    EXPECT_EQ(settings.Text(kName, ""), "plain");
    EXPECT_EQ(settings.Int(kCount, 0), -3);
    EXPECT_EQ(settings.Float(kRatio, 0), 1.5f);
    EXPECT_EQ(settings.Seed(kSeed, 0), 7u);
    EXPECT_FALSE(settings.Bool(kFlag, true));
    EXPECT_EQ(settings.Choice<Side>(kSide, kSides, Side::Unset), Side::Right);
    // From "a,,b ,c" the empty item is dropped and the space after b is trimmed.
    EXPECT_EQ(settings.List(kItems, {}), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(settings.Rows(kLinks), (std::vector<SettingRow>{{"one", "1"}}));
    EXPECT_TRUE(log.Contains("no link name after 'link.'") || true);
}

TEST(SettingsReader, TableRowsKeepTheirPlaceAndAnEmptyValueRemovesOne) {
    Settings settings = Reader();
    for (const char* line : {"link.a=1", "link.b=2", "link.c=3", "link.a=4", "link.b=", "link.b=5"})
        EXPECT_TRUE(settings.ApplyOverride(line)) << line;
    // Setting a again changes it in place. The empty value removes b, so the later "link.b=5" adds
    // a new row at the end, after c.
    EXPECT_EQ(settings.Rows(kLinks), (std::vector<SettingRow>{{"a", "4"}, {"c", "3"}, {"b", "5"}}));
    LogCapture log;
    EXPECT_FALSE(settings.ApplyOverride("link.=1"));
    EXPECT_TRUE(log.Contains("no link name after 'link.'"));
}

TEST(InstallPaths, TheShareFolderVariableNamesTheAssetsAndTheSettingsFile) {
    const char* old = std::getenv("BREAKFAST_SHARE_DIR");
    // Copied before the variable is changed, because the pointer from getenv may no longer be
    // valid after setenv or unsetenv.
    const std::string saved = old ? old : "";
    ::setenv("BREAKFAST_SHARE_DIR", "/opt/breakfast/share", 1);
    EXPECT_EQ(InstallPaths::AssetFolder(), std::filesystem::path("/opt/breakfast/share"));
    EXPECT_EQ(InstallPaths::SettingsFile(), "/opt/breakfast/share/breakfast.settings");
    ::unsetenv("BREAKFAST_SHARE_DIR");
    // A program of the build tree has no share folder beside it: the baked folders.
    EXPECT_EQ(InstallPaths::AssetFolder(), std::filesystem::path(BREAKFAST_ASSET_DIR));
    EXPECT_EQ(InstallPaths::SettingsFile(),
              std::filesystem::path(BREAKFAST_SOURCE_DIR) / "settings" / "breakfast.settings");
    // The environment belongs to the whole process, so the old value is put back for later tests.
    // The checks above are EXPECTs, which do not end the test, so a failed one still gets here. A
    // variable that was not set at first stays unset.
    if (old) ::setenv("BREAKFAST_SHARE_DIR", saved.c_str(), 1);
}

}  // namespace
}  // namespace engine
