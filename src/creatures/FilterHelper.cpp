/*
 * Decides which inventory items pass the current tag and rarity filter, and puts the remaining
 * ones in order. The filter reads the static Tag and Rarity, so both must be set before
 * ByTagAndRarity runs over the items; the comparison needs neither. Both look up an item's
 * template by id, and the comparison turns to the text order of the ids when the rarities weigh
 * the same.
 */
#include "creatures/FilterHelper.h"

#include <algorithm>
#include <cctype>

#include "creatures/InventoryService.h"

namespace {

// The culture's primary order of one character: punctuation and symbols, then digits,
// then letters without regard to case, then anything beyond ASCII by its byte.
int PrimaryWeight(unsigned char c) {
    // The bases keep the groups apart: symbols stay below 0x80, digits land on 0x130 to 0x139,
    // letters on 0x261 to 0x27A, and other bytes start at 0x380.
    if (c >= 0x80) return 0x300 + c;
    if (std::isalpha(c)) return 0x200 + std::tolower(c);
    if (std::isdigit(c)) return 0x100 + c;
    return c;
}

}  // namespace

bool FilterHelper::ByTagAndRarity(const std::pair<const std::string, std::shared_ptr<InventoryItem>>& pair) {
    static const SubclassConsumableItems unknown;
    const auto* found = InventoryService::FindTemplate(pair.second->Id);
    const auto& item = found ? *found : unknown;
    if (!Tag.empty() && std::find(item.Types.begin(), item.Types.end(), Tag) == item.Types.end())
        return false;
    // An empty Tag skips the type test above, but an empty Rarity list matches nothing, so with no
    // rarity chosen no item passes.
    return std::find(Rarity.begin(), Rarity.end(), item.Rarity) != Rarity.end();
}

int FilterHelper::GetWeight(const std::string& rarity) {
    static const std::pair<const char*, int> weights[] = {{"legendary", 7}, {"unique", 6}, {"epic", 5},
                                                          {"rare", 4},      {"magic", 3},  {"uncommon", 2},
                                                          {"common", 1}};
    for (const auto& [name, weight] : weights)
        if (rarity == name) return weight;
    return 0;
}

int FilterHelper::GetWeight(const SubclassConsumableItems& item) {
    return GetWeight(item.Rarity);
}

int FilterHelper::CompareText(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int wa = PrimaryWeight(static_cast<unsigned char>(a[i]));
        const int wb = PrimaryWeight(static_cast<unsigned char>(b[i]));
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    // Length decides before case does: "AB" comes before "abc", as the first two weights are equal
    // and the shorter text wins.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Equal but for case: lower case first, as the culture orders them.
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return std::islower(static_cast<unsigned char>(a[i])) ? -1 : 1;
    return 0;
}

int FilterHelper::ComparsionItemsByRarity(const std::shared_ptr<InventoryItem>& i1,
                                          const std::shared_ptr<InventoryItem>& i2) {
    const auto weight = [](const std::string& id) {
        const auto* item = InventoryService::FindTemplate(id);
        // An id without a template weighs 0, like an unlisted rarity, and so sorts after "common"
        // with 1.
        return item ? GetWeight(*item) : 0;
    };
    const int w1 = weight(i1->Id);
    const int w2 = weight(i2->Id);
    if (w1 != w2) return w1 > w2 ? -1 : 1;
    return CompareText(i1->Id, i2->Id);
}
