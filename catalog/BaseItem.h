// One decoration item of a catalog: its id within the catalog ("1", "2", ...), the catalog's
// name, and a currency and price that nothing reads (always Default and 0).
//
// The lock state is not kept in the object: every read and write of isLocked goes to the
// preference store under "<id>_<itemName>" (for example "3_breakfast_fruits"), text "True" or
// "False". An absent entry reads as locked; any text other than exactly "True" reads as unlocked.
// Writing false always stores "False"; writing true stores "True" only when the entry is absent
// or already "True", so it never locks an item the player has unlocked.
// Without a preference store an item reads as locked and writes change nothing.
//
// Header-only: the catalog module is the three classes of its headers.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/system/PreferenceStore.h"

namespace catalog {

class BaseItem {
  public:
    enum class CurrencyType : int32_t { Default = 0, XP = 1, Coins = 2, Gems = 3 };

    std::string id;
    std::string itemName;
    CurrencyType currencyType = CurrencyType::Default;
    float price = 0;

    BaseItem() = default;
    BaseItem(std::string id_, std::string itemName_, CurrencyType currencyType_, float price_,
             bool locked)
        : id(std::move(id_)),
          itemName(std::move(itemName_)),
          currencyType(currencyType_),
          price(price_) {
        SetIsLocked(locked);
    }

    std::string PreferenceKey() const { return id + "_" + itemName; }

    bool isLocked() const {
        engine::Preferences* store = engine::PreferenceStore();
        const std::string stored = store ? store->GetString(PreferenceKey(), "True") : "True";
        return stored == "True";
    }

    void SetIsLocked(bool value) const {
        engine::Preferences* store = engine::PreferenceStore();
        if (!store) return;
        const std::string key = PreferenceKey();
        if (!value)
            store->SetString(key, "False");
        else if (store->GetString(key, "True") == "True")
            store->SetString(key, "True");
    }
};

}  // namespace catalog
