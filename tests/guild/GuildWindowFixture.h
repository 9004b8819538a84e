#pragma once

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/InterfaceSound.h"
#include "core/bundles/BundleFixture.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/text/LocalizationService.h"
#include "devserver/DevServer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "guild/GuildContent.h"
#include "guild/GuildPresenter.h"
#include "net/MainServerService.h"
#include "net/api/BaseResponse.h"
#include "net/api/ProfileGetInfoResponse.h"
#include "net/api/RecordJsonStream.h"
#include "net/api/SubclassTranslation.h"
#include "net/api/WorldConfigResponse.h"
#include "support/MainServerStart.h"
#include "support/RoundTrip.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/VWarning.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/windows/SceneUi.h"

// The town hall's guild window alone, with the shipped content (flags, emblems), against the
// stand-in game server over a real socket. A test sets the server's answers and switches,
// connects, then opens the window for the profile the server gives.
class GuildWindowFixture : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        // The content directory lies three levels above the bundle fixtures' path, so moving those
        // fixtures changes where it is looked for.
        const auto root = FixturePath("bundles").parent_path().parent_path().parent_path();
        Pack(root / "content");
        ASSERT_TRUE(Copy().completed);
        ASSERT_TRUE(Initialize().completed);
        fixtures = std::make_unique<devserver::Fixtures>(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA));
        // Sounds are recorded by name in place of being played, so a test can check which ones
        // were asked for and in what order.
        InterfaceSound::SetPlayer([this](const std::string& sound) { sounds.push_back(sound); });
        WorldConfigCacheService::Instance().SetCache(
            RecordJson::FromJsonText<WorldConfigResponse>(fixtures->WorldText()));
        Locale("en");
        // The town is absent here, so its chat hook is replaced by a counter.
        GuildPresenter::TownHooks hooks;
        hooks.ShowChat = [this] { ++chatShown; };
        GuildPresenter::SetTownHooks(std::move(hooks));
    }
    void TearDown() override {
        // The base is torn down while the server still exists; GuildWindowServerTest does it in
        // the opposite order.
        BundleTest::TearDown();
        server.reset();
    }

    // Replaces the translation with the same English texts under the given language key, so a test
    // can switch language without the expected texts changing. {0} and {1} are filled in when a
    // message is shown.
    static void Locale(const std::string& key) {
        SubclassTranslation translation;
        translation.Key = key;
        translation.LanguageValues = {{"err_msg_no_more_item_ex", "Not enough {0}: {1} more"},
                                      {"item_gold", "Gold"},
                                      {"guild_is_full", "The guild is full"},
                                      {"guild_guildname_exists", "The name is taken"}};
        LocalizationService::Instance().SetTranslation(translation);
    }

    // Takes the bare record and wraps it in the one-element list that answers have. Text that is
    // not valid JSON throws here, in the test, and not later in the client.
    void Answer(const std::string& procedure, const std::string& record) {
        fixtures->SetAnswer(procedure, boost::json::array{boost::json::parse(record)});
    }

    // The server started with the switches; the profile it gives held, its pushes followed.
    void Connect() {
        server = std::make_unique<devserver::DevServer>(*fixtures);
        // Switches are handed over here, so a test sets them before calling Connect.
        server->SetSwitches(switches);
        MainServerService::SetTicket(R"({"device_id":"dev-1","user_guid":"g-1"})");
        ASSERT_TRUE(test_support::StartMainServer(Host(), server->WebSocketUrl()));
        // The profile is taken from the server's data directly, without a call over the socket, so
        // it does not appear among the received calls.
        const auto profile =
            BaseResponse::Parse<ProfileGetInfoResponse>(*server->Data().Answer("profile.get_info"));
        ProfileService::Instance().ProfileCache = profile;
        // Membership is written over the parsed profile, so the client agrees with the server's
        // switch whatever the profile data says.
        if (switches.GuildMember) {
            ProfileService::Instance().ProfileCache->GuildId = 7;
            ProfileService::Instance().ProfileCache->GuildRankId = 10;
        }
        // Comes after the cache is filled, so a push finds a profile to work on.
        ProfileService::Instance().Subscribe();
        ASSERT_TRUE(test_support::RoundTrip(Host()));
    }

    // The window built in a scene of its own, arranged and shown, its language options ready.
    void Open() {
        // The canvas is made here and not in SetUp, so before Open there is no window and the path
        // helpers have nothing to search.
        engine::Canvas* canvas = SceneUi::MakeCanvas("Canvas", true, 0);
        SceneUi::MakeSceneViews(canvas->transform());
        engine::GameObject* windows = SceneUi::Ui("Windows Container", canvas->transform());
        window = GuildContent::Build(windows->transform());
        window->Setup();
        window->gameObject()->SetActive(true);
        // The language options arrive some frames after the window is shown; reading the dropdown
        // earlier would find them missing.
        ASSERT_TRUE(RunUntil([this] { return window->LangDropdownOption().has_value(); }));
        RunFrames(2);
    }

    // Paths are relative to the "Window" child, so "Tabs/Join" means "Window/Tabs/Join" under the
    // presenter.
    engine::Transform* Find(const std::string& path) const {
        return window->transform()->Find("Window/" + path);
    }
    template <class T>
    T* Part(const std::string& path) const {
        engine::Transform* found = Find(path);
        return found ? found->GetComponent<T>() : nullptr;
    }
    // Looks at the object's own active flag, not its parents', and treats a missing object as not
    // shown.
    bool Shown(const std::string& path) const {
        engine::Transform* found = Find(path);
        return found && found->gameObject()->activeSelf();
    }
    // The tab buttons shown, the one that is on marked.
    std::string Tabs() const {
        std::string shown;
        for (const char* name : {"Join", "Create", "Guild", "Bosses", "Leaderboard", "Requests"}) {
            auto* toggle = Part<engine::Toggle>(std::string("Tabs/") + name);
            if (!toggle->gameObject()->activeSelf()) continue;
            shown += std::string(shown.empty() ? "" : " ") + name + (toggle->isOn() ? "*" : "");
        }
        return shown;
    }
    void Press(const std::string& path) const { Part<engine::Button>(path)->onClick().Invoke(); }

    // Every answer to what the client sent so far has been handled, and a frame played.
    void Settle() {
        ASSERT_TRUE(test_support::RoundTrip(Host()));
        RunFrames(2);
    }

    std::vector<devserver::ReceivedCall> Calls(const std::string& procedure) const {
        std::vector<devserver::ReceivedCall> calls;
        for (const auto& call : server->Calls())
            if (call.Procedure == procedure) calls.push_back(call);
        return calls;
    }
    // The commands of the batches sent from the call with that index on.
    std::vector<std::string> BatchedSince(std::size_t from) const {
        std::vector<std::string> names;
        const std::vector<devserver::ReceivedCall> calls = server->Calls();
        for (std::size_t i = from; i < calls.size(); ++i)
            if (calls[i].InBatch) names.push_back(calls[i].Procedure);
        return names;
    }
    // A missing argument and one that is not a text both read as "-", so the number 7 gives "-"
    // and not "7".
    static std::string Text(const boost::json::object& arguments, const char* key) {
        const boost::json::value* value = arguments.if_contains(key);
        return value && value->is_string() ? std::string(value->get_string()) : std::string("-");
    }

    static bool BoxShown() {
        return MessageBoxYN::Instance() && MessageBoxYN::Instance()->gameObject()->activeSelf();
    }
    // Reads the box without a null check, so BoxShown should hold before this is called.
    static std::string BoxText() {
        return MessageBoxYN::Instance()
            ->transform()
            ->Find("Description")
            ->GetComponent<engine::Text>()
            ->text();
    }
    static std::string WarningText() {
        return VWarning::Instance()->transform()->Find("Label")->GetComponent<engine::Text>()->text();
    }
    static bool Busy() { return VLoadingOverlay::Instance() && VLoadingOverlay::Instance()->IsVisible(); }

    // Declared ahead of the server and so destroyed after it.
    std::unique_ptr<devserver::Fixtures> fixtures;
    devserver::Switches switches;
    std::unique_ptr<devserver::DevServer> server;
    // Not owned here: the scene holds the window, and this stays null until Open.
    GuildPresenter* window = nullptr;
    std::vector<std::string> sounds;
    int chatShown = 0;
};
