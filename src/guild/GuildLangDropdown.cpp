/*
 * Fills a language dropdown once the window has its options and turns an option index into a
 * language key. Both rely on option i standing for translation entry i.
 */
#include "guild/GuildLangDropdown.h"

#include <memory>

#include "core/caches/WorldConfigCacheService.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Ref.h"
#include "guild/GuildLangOptions.h"
#include "guild/GuildPresenter.h"
#include "rx/MainThreadScheduler.h"

rx::Disposable GuildLangDropdown::FillWhenReady(GuildPresenter& window, engine::Dropdown& dropdown) {
    const engine::Ref<GuildPresenter> from(&window);
    const engine::Ref<engine::Dropdown> to(&dropdown);
    auto done = std::make_shared<bool>(false);
    return rx::MainThread().EveryUpdate([from, to, done] {
        if (*done) return;
        if (!from || !to) {
            *done = true;
            return;
        }
        const std::optional<GuildLangOptions::Options>& options = from->LangDropdownOption();
        // Still loading: the next update looks again.
        if (!options) return;
        *done = true;
        to->SetOptions(*options);
        // A dropdown filled before keeps the player's choice; at -1 the locale is looked up
        // instead, and done is already set, so no later update repeats it.
        if (to->value() >= 0) return;
        const int locale = GuildLangOptions::IndexOf(*options, LocalizationService::Instance().Locale());
        if (locale >= 0) to->SetValue(locale);
    });
}

std::optional<std::string> GuildLangDropdown::KeyAt(int index) {
    const auto& translations = WorldConfigCacheService::Instance().Cache().Translation;
    if (index < 0 || static_cast<std::size_t>(index) >= translations.size()) return std::nullopt;
    return translations[static_cast<std::size_t>(index)].Key;
}
