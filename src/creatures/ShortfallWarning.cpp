/*
 * Turns a failed purchase into one localized warning built from the first missing entry alone, and
 * does nothing when the list is empty or no warning view exists.
 */
#include "creatures/ShortfallWarning.h"

#include <cstdint>
#include <string>

#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "ui/dialogs/VWarning.h"

void ShortfallWarning::Show(const BuyException& shortfall) {
    if (shortfall.Items.empty()) return;
    const SubclassSpend& first = shortfall.Items.front();
    const LocalizationService& localization = LocalizationService::Instance();
    // An id with no template is shown as it is, in place of a localized name.
    const SubclassConsumableItems* item = InventoryService::FindTemplate(first.Id);
    const std::string text =
        CompositeFormat::Format(localization.GetValue(NO_MORE_ITEM_KEY),
                                {item ? localization.GetValue(item->Name) : first.Id,
                                 static_cast<std::int64_t>(first.Count)});
    if (VWarning* warning = VWarning::Instance()) warning->Show(text);
}
