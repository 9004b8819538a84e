#include "app/startup/GameServiceLinks.h"

#include "core/bundles/AssetBundlesManager.h"
#include "core/profile/ProfileService.h"
#include "core/sdk/AttributionService.h"
#include "engine/ui/SpriteAsset.h"
#include "ui/hooks/PlayerGuild.h"
#include "ui/items/ItemHelper.h"

void GameServiceLinks::Connect() {
    PlayerGuild::SetSource([]() -> std::optional<int> {
        const auto& guild = ProfileService::Instance().GuildCache;
        return guild ? std::optional<int>(guild->GuildId) : std::nullopt;
    });
    AttributionService::SetUserInformationCheck(
        [] { return ProfileService::Instance().UserInformation.has_value(); });
    ItemHelper::SetSpriteLoader([](const std::string& path, std::function<void(ItemHelper::Sprite)> done) {
        AssetBundlesManager::Instance()
            .LoadAssetAsync<engine::SpriteAsset>(path)
            .Subscribe([done](const engine::Ref<engine::SpriteAsset>& asset) { done(asset ? asset->sprite() : nullptr); },
                       [done](std::exception_ptr) { done(nullptr); });
    });
}
