/*
 * Links an account that already has another user behind it and follows the answer through the
 * message box to a restart. The link reply fills the question, a yes sends account_change with the
 * other user's id, and its success loads scene 0 behind the loading screen. The fixture supplies
 * the scenes, the box, the loading screen and a harness with prepared answers, so both replies
 * must be set before Link is called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/startup/GameServiceLinks.h"
#include "core/social/AuthenticatorService.h"
#include "core/text/LocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "support/ServerHarness.h"
#include "support/TestHost.h"
#include "ui/DialogFixtures.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/loading/VLoadingScreen.h"

namespace {

using engine::GameObject;

// Account linking with the scene's own message box and the loading screen, as the client
// connects them at boot.
class AuthenticatorDialogsTest : public engine::testing::EngineTest {
protected:
    // The base set-up comes first because the steps after it use the host and the engine's
    // registries. The scenes and the prefab must be registered before Town is loaded, and that
    // load creates the message box the test relies on.
    void SetUp() override {
        EngineTest::SetUp();
        GameServiceLinks::Connect();
        Host().SetFrameStep(0.05);
        SubclassTranslation english;
        english.Key = "en";
        english.LanguageValues = {
            {"alternative_message", "Switch to {0} ({1})?"}, {"button_yes", "Yes"}, {"button_no", "No"}};
        LocalizationService::Instance().SetTranslation(english);
        // Index 0 makes this the scene a restart loads. It only counts, so no start-up sequence
        // runs here.
        engine::SceneManager::RegisterScene(
            "Boot", [this] { ++bootLoads; }, 0);
        engine::SceneManager::RegisterScene("Town", [] { ui_fixtures::MakeBox<MessageBoxYN>("MessageBox"); });
        // The screen starts inactive and fully transparent, so finding it active at the end shows
        // that the restart raised it.
        engine::Resources::RegisterPrefab(VLoadingScreen::PREFAB_NAME, [](GameObject& root) {
            auto* group = root.AddComponent<engine::CanvasGroup>();
            group->SetAlpha(0.0f);
            ui_fixtures::SetField(*root.AddComponent<VLoadingScreen>(), "_canvasGroup", group);
            root.SetActive(false);
        });
        engine::SceneManager::LoadScene("Town");
        RunFrames(1);
        // Counting starts here, after the set-up's own scene load, so a later value of 1 stands
        // for one restart.
        bootLoads = 0;
        _server = std::make_unique<ServerHarness>(Host());
    }
    void TearDown() override {
        // The harness was built on the host, so it is released before the base class tears the
        // engine down.
        _server.reset();
        EngineTest::TearDown();
    }

    ServerHarness& Server() { return *_server; }
    std::string BoxText() {
        return MessageBoxYN::Instance()
            ->transform()
            ->Find("Description")
            ->gameObject()
            ->GetComponent<engine::Text>()
            ->text();
    }

    int bootLoads = 0;

private:
    std::unique_ptr<ServerHarness> _server;
};

TEST_F(AuthenticatorDialogsTest, TheMessageBoxAsksAndAYesRestartsBehindTheLoadingScreen) {
    // The name and the level fill {0} and {1} of the translated question: "Bob" and "12" give
    // "Switch to Bob (12)?".
    Server().Answer(
        "link",
        R"({"code":0,"alternative_exists":true,"alternative_uid":"u-5","alternative_user_name":"Bob","max_pet_level":"12"})");
    Server().Answer("account_change", R"({"code":0})");
    SocialUserInformation identity;
    identity.DeviceId = "device-1";
    identity.UserGuid = "guid-1";
    AuthenticatorService::Instance().Link(identity);
    ASSERT_TRUE(Server().WaitFor([] { return MessageBoxYN::Instance()->gameObject()->activeSelf(); }));
    EXPECT_EQ(BoxText(), "Switch to Bob (12)?");

    // The yes button answers and closes the box.
    MessageBoxYN* box = MessageBoxYN::Instance();
    box->OnClickYes();
    box->GetComponent<VWindowAnimation>()->CloseHandle();
    // The answer counts once the box has closed; then the server is asked (virtual time
    // still until its answer is in), the loading screen fades in, and scene 0 loads.
    ASSERT_TRUE(RunUntil([&] { return !box->gameObject()->activeSelf(); }));
    ASSERT_TRUE(Server().WaitForCalls("account_change", 1));
    ASSERT_TRUE(Server().Sync());
    ASSERT_TRUE(RunUntil([&] { return bootLoads == 1; }));
    ASSERT_EQ(Server().Calls("account_change").size(), 1u);
    // The id sent must be the one from the link reply, not the "guid-1" of the identity that was
    // passed in.
    EXPECT_EQ(Server().Calls("account_change")[0].at("alternative_uid"), "u-5");
    ASSERT_NE(VLoadingScreen::Instance(), nullptr);
    EXPECT_TRUE(VLoadingScreen::Instance()->gameObject()->activeSelf());
}

}  // namespace
