// Builds the four item catalogs. Each builder returns a new catalog (the caller owns it) with
// keys "1" up to the catalog's count in that order, and writes the lock entries through
// BaseItem::SetIsLocked: items 1 and 2 are set unlocked, every higher item locked, which by the
// store's rules only creates missing entries and never re-locks an unlocked item.
// Header-only, like BaseItem.
#pragma once

#include <string>

#include "catalog/BaseItem.h"
#include "catalog/ItemCatalog.h"

namespace catalog {

class DataProvider {
  public:
    static ItemCatalog GetBreakfast_FruitsData() { return Build("breakfast_fruits", 11); }
    static ItemCatalog GetBreakfast_DrinksData() { return Build("breakfast_drink", 9); }
    static ItemCatalog GetBreakfast_ExtrasData() { return Build("breakfast_extra", 11); }
    static ItemCatalog GetBreakfast_BreadsData() { return Build("breakfast_bread", 9); }

  private:
    static ItemCatalog Build(const std::string& itemName, int count) {
        ItemCatalog catalog;
        for (int k = 1; k <= count; ++k) {
            BaseItem item;
            item.id = std::to_string(k);
            item.itemName = itemName;
            item.currencyType = BaseItem::CurrencyType::Default;
            item.price = 0;
            item.SetIsLocked(k > 2);
            catalog.Add(item.id, item);
        }
        return catalog;
    }
};

}  // namespace catalog
