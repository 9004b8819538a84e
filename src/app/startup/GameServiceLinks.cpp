/*
 * Installs the callbacks through which lower layers reach the game's services and views. The
 * lambdas look up their service or view when they are called and not when Connect runs, so Connect
 * can come before the first scene, and a view made later is still found.
 */
#include "app/startup/GameServiceLinks.h"

#include "core/bundles/AssetBundlesManager.h"
#include "core/profile/ProfileService.h"
#include "core/profile/UserDialogs.h"
#include "core/sdk/AttributionService.h"
#include "engine/ui/SpriteAsset.h"
#include "town/QuestsNotificationService.h"
#include "tutorial/WindowTutorials.h"
#include "tutorial/battle/BattleTutorials.h"
#include "tutorial/quests/QuestTutorials.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/hooks/PlayerGuild.h"
#include "ui/items/ItemHelper.h"
#include "ui/loading/VLoadingScreen.h"

void GameServiceLinks::Connect() {
    QuestsNotificationService::InstallCreator();
    WindowTutorials::Install();
    BattleTutorials::Install();
    QuestTutorials::Install();
    PlayerGuild::SetSource([]() -> std::optional<int> {
        const auto& guild = ProfileService::Instance().GuildCache;
        return guild ? std::optional<int>(guild->GuildId) : std::nullopt;
    });
    // Turns true when PreloadPresenter stores the ProfileIsDebug answer, and false again when a
    // new start-up clears it.
    AttributionService::SetUserInformationCheck(
        [] { return ProfileService::Instance().UserInformation.has_value(); });
    ItemHelper::SetSpriteLoader([](const std::string& path, std::function<void(ItemHelper::Sprite)> done) {
        // `done` hears back either way: it gets null for an asset that comes back empty and for a
        // load that fails.
        AssetBundlesManager::Instance().LoadAssetAsync<engine::SpriteAsset>(path).Subscribe(
            [done](const engine::Ref<engine::SpriteAsset>& asset) {
                done(asset ? asset->sprite() : nullptr);
            },
            [done](std::exception_ptr) { done(nullptr); });
    });
    UserDialogs::SetQuestion(
        [](const std::string& description, const std::string& yes, const std::string& no) {
            if (MessageBoxYN* box = MessageBoxYN::Instance()) return box->Setup(description, yes, no);
            return UserDialogs::Unanswered(description);
        });
    UserDialogs::SetNotice([](const std::string& description) {
        if (MessageBoxYN* box = MessageBoxYN::Instance()) return box->Setup(description);
        return UserDialogs::Unanswered(description);
    });
    UserDialogs::SetErrorHandler([](std::exception_ptr error) { ServerRequestChain::ShowFailure(error); });
    UserDialogs::SetLoadingScreen([] {
        if (VLoadingScreen* screen = VLoadingScreen::Instance()) return screen->SetVisible(true);
        // Without a loading screen there is nothing to wait for, so the caller gets its Unit at
        // once and whatever it chained on this goes on.
        return rx::Observable<rx::Unit>::Return(rx::Unit{});
    });
}
