/*
 * Builds the language options from the translation list, loads a flag for each and delivers the
 * whole list once. The loads share one State, whose counter falls by one as each load ends, and
 * the last to end hands the list over. IndexOf later finds an option by its flag's name.
 */
#include "guild/GuildLangOptions.h"

#include <memory>

#include "core/bundles/AssetBundlesManager.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/errors/ExceptionInfo.h"
#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAsset.h"
#include "rx/CompositeDisposable.h"

rx::Observable<GuildLangOptions::Options> GuildLangOptions::Prepare() {
    return rx::Observable<Options>::Create([](const rx::Observer<Options>& observer) -> rx::Disposable {
        struct State {
            Options options;
            std::size_t waiting = 0;
        };
        auto state = std::make_shared<State>();
        std::vector<std::string> keys;
        for (const SubclassTranslation& entry : WorldConfigCacheService::Instance().Cache().Translation) {
            state->options.push_back({entry.Label, nullptr});
            keys.push_back(entry.Key);
        }
        // Set to the full count before the first load starts: a load that ends at once would
        // otherwise bring it to zero too early. With three entries it goes 3, 2, 1, 0 and the list
        // goes out at 0.
        state->waiting = keys.size();
        if (keys.empty()) {
            observer.OnNext(state->options);
            observer.OnCompleted();
            return rx::Disposable::Empty();
        }
        auto loads = std::make_shared<rx::CompositeDisposable>();
        const auto done = [state, observer] {
            if (--state->waiting > 0) return;
            observer.OnNext(state->options);
            observer.OnCompleted();
        };
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string key = keys[i];
            loads->Add(AssetBundlesManager::Instance()
                           .LoadAssetAsync<engine::SpriteAsset>(FLAGS_PATH + key)
                           .Subscribe(
                               [state, i](const engine::Ref<engine::SpriteAsset>& flag) {
                                   if (flag) state->options[i].image = flag->sprite();
                               },
                               [done, key](std::exception_ptr error) {
                                   engine::Debug::LogWarning(CompositeFormat::Format(
                                       FLAG_FAILED_WARNING, {key, ExceptionInfo::Of(error).Message}));
                                   // A failed load does not complete, so it has to be counted
                                   // here.
                                   done();
                               },
                               done));
        }
        return rx::Disposable::Create([loads] { loads->Dispose(); });
    });
}

int GuildLangOptions::IndexOf(const Options& options, const std::string& key) {
    // An option whose flag failed has no image and is passed over, so its language is not found.
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].image && options[i].image->name() == key) return static_cast<int>(i);
    return -1;
}
