// The item catalogs and the lock entries they keep in the preference store.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalog/DataProvider.h"
#include "support/HeadlessWorld.h"

namespace catalog {
namespace {

// Builds the four breakfast catalogs against a fresh preference store and checks both the items
// and the "<id>_<itemName>" entries they leave there. The store holds the lock state: building a
// catalog writes entries, and isLocked reads them back at the time of the call. An unlock
// overwrites what is stored, while a lock is written only where no entry exists. The table of
// builders below drives both the first-run and the later-run tests.
struct CatalogCase {
    ItemCatalog (*build)();
    const char* itemName;
    int count;
};

const CatalogCase kCatalogs[] = {
    {&DataProvider::GetBreakfast_FruitsData, "breakfast_fruits", 11},
    {&DataProvider::GetBreakfast_ExtrasData, "breakfast_extra", 11},
    {&DataProvider::GetBreakfast_BreadsData, "breakfast_bread", 9},
    {&DataProvider::GetBreakfast_DrinksData, "breakfast_drink", 9},
};

TEST(ItemCatalogs, FirstRunWritesEightUnlockedAndThirtyTwoLockedEntries) {
    // Must exist before a catalog is built: the builders take no store as an argument, yet their
    // entries appear in this world's preferences.
    testsupport::HeadlessWorld world;
    int locked = 0, unlocked = 0;
    for (const CatalogCase& catalogCase : kCatalogs) {
        SCOPED_TRACE(catalogCase.itemName);
        ItemCatalog catalog = catalogCase.build();
        ASSERT_EQ(catalog.size(), static_cast<size_t>(catalogCase.count));
        int k = 1;
        for (const ItemCatalog::Entry& entry : catalog) {  // insertion order: 1, 2, ..., 10, 11
            const std::string id = std::to_string(k);
            EXPECT_EQ(entry.key, id);
            EXPECT_EQ(entry.item.id, id);
            EXPECT_EQ(entry.item.itemName, catalogCase.itemName);
            EXPECT_EQ(entry.item.currencyType, BaseItem::CurrencyType::Default);
            EXPECT_EQ(entry.item.price, 0.0f);
            EXPECT_EQ(world.preferences.GetString(id + "_" + catalogCase.itemName),
                      k <= 2 ? "False" : "True");
            (entry.item.isLocked() ? locked : unlocked)++;
            ++k;
        }
    }
    // Two unlocked items in each of four catalogs make 8; the other 32 of the 11 + 11 + 9 + 9 = 40
    // are locked.
    EXPECT_EQ(unlocked, 8);
    EXPECT_EQ(locked, 32);
}

struct LaterRunCase {
    const char* name;
    std::string key;
    std::optional<std::string> before;  // none: no entry
    std::string after;
    bool locked;
};

class ItemCatalogLaterRun : public ::testing::TestWithParam<LaterRunCase> {};

TEST_P(ItemCatalogLaterRun, ABuildNeverRelocksAndAlwaysUnlocksTheFirstTwo) {
    const LaterRunCase& c = GetParam();
    testsupport::HeadlessWorld world;
    for (const CatalogCase& catalogCase : kCatalogs) catalogCase.build();  // the first run
    // Puts one entry into the state under test after the first build, so the second build meets a
    // store that is complete except for this change.
    if (c.before)
        world.preferences.SetString(c.key, *c.before);
    else
        world.preferences.DeleteKey(c.key);
    for (const CatalogCase& catalogCase : kCatalogs) catalogCase.build();  // a later run
    EXPECT_EQ(world.preferences.GetString(c.key, "<absent>"), c.after);
    // Splits at the first underscore because the item names contain underscores too:
    // "5_breakfast_fruits" gives the id "5" and the name "breakfast_fruits".
    const size_t underscore = c.key.find('_');
    BaseItem item;
    item.id = c.key.substr(0, underscore);
    item.itemName = c.key.substr(underscore + 1);
    EXPECT_EQ(item.isLocked(), c.locked);
}

// Only the exact text "True" reads as locked. That is why "true" counts as unlocked, and it
// survives the second build because a lock does not replace an existing entry. The parameter names
// become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Decoration, ItemCatalogLaterRun,
    ::testing::Values(
        LaterRunCase{"UnlockedFruitStaysUnlocked", "5_breakfast_fruits", "False", "False", false},
        LaterRunCase{"LockedDrinkTwoIsUnlocked", "2_breakfast_drink", "True", "False", false},
        LaterRunCase{"DeletedEntryIsLockedAgain", "11_breakfast_extra", std::nullopt, "True", true},
        LaterRunCase{"DeletedFirstItemIsUnlockedAgain", "1_breakfast_bread", std::nullopt, "False",
                     false},
        LaterRunCase{"LowerCaseTrueCountsAsUnlockedAndIsKept", "3_breakfast_fruits", "true", "true",
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BaseItem, LockStateLivesOnlyInTheStore) {
    testsupport::HeadlessWorld world;
    // The store has no entry for this item yet, so the constructor's lock is written.
    BaseItem item("4", "breakfast_fruits", BaseItem::CurrencyType::Coins, 2.5f, true);
    EXPECT_EQ(world.preferences.GetString("4_breakfast_fruits"), "True");
    EXPECT_TRUE(item.isLocked());
    world.preferences.SetString("4_breakfast_fruits", "False");  // unlocked by someone else
    EXPECT_FALSE(item.isLocked());
    item.SetIsLocked(true);  // never relocks
    EXPECT_EQ(world.preferences.GetString("4_breakfast_fruits"), "False");
    world.preferences.DeleteKey("4_breakfast_fruits");
    EXPECT_TRUE(item.isLocked());  // an absent entry reads as locked
    // Reading the lock state of an absent entry must not create one.
    EXPECT_FALSE(world.preferences.HasKey("4_breakfast_fruits"));
}

TEST(ItemCatalog, KeysAreUniqueAndFoundByText) {
    testsupport::HeadlessWorld world;
    ItemCatalog catalog = DataProvider::GetBreakfast_FruitsData();
    // A duplicate key is refused and the first item stays, as the unchanged size shows.
    EXPECT_FALSE(catalog.Add("3", BaseItem{}));
    EXPECT_EQ(catalog.size(), 11u);
    ASSERT_NE(catalog.Find("10"), nullptr);
    EXPECT_EQ(catalog.Find("10")->id, "10");
    EXPECT_EQ(catalog.Find("12"), nullptr);
    // Position 9 holds the tenth item added. Keys sorted as text would run "1", "10", "11", "2"
    // and put "10" at position 1.
    EXPECT_EQ(catalog[9].key, "10");
}

}  // namespace
}  // namespace catalog
