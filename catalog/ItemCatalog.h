// A catalog: text key to BaseItem, enumerated in insertion order (the builders insert "1", "2",
// ..., "10", "11", and the decoration screen pairs the n-th entry with its n-th item button).
// Keys are unique: adding a key that is present changes nothing and returns false.
// Header-only, like BaseItem.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/BaseItem.h"

namespace catalog {

class ItemCatalog {
  public:
    struct Entry {
        std::string key;
        BaseItem item;
    };

    bool Add(std::string key, BaseItem item) {
        if (Find(key)) return false;
        entries.push_back({std::move(key), std::move(item)});
        return true;
    }
    BaseItem* Find(std::string_view key) {
        for (Entry& e : entries)
            if (e.key == key) return &e.item;
        return nullptr;
    }
    const BaseItem* Find(std::string_view key) const {
        return const_cast<ItemCatalog*>(this)->Find(key);
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    const Entry& operator[](size_t index) const { return entries[index]; }

    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

  private:
    std::vector<Entry> entries;
};

}  // namespace catalog
