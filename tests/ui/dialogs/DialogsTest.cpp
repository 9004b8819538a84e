/*
 * Drives the error window, message boxes, warning toast and server request chain in a small town
 * scene, with simulated frames and keys. A failure passes from the chain to the view that fits it:
 * a server message to the box or toast asked for, other failures to ErrorWindow, whose OK button
 * leads through the loading screen to scene 0. Box answers come through the stream that Setup
 * returns, and only once the closing animation is done. The views are looked up through their
 * Instance functions, so the scene from SetUp must be loaded first.
 */
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/text/LocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/api/ParseException.h"
#include "net/api/ServerErrorException.h"
#include "net/api/ServerMessageException.h"
#include "net/wamp/ConnectionTimeoutException.h"
#include "net/wamp/InternetTimeoutException.h"
#include "net/wamp/ServerTimeoutException.h"
#include "rx/Subject.h"
#include "rx/TimeoutException.h"
#include "support/TestHost.h"
#include "support/UiPrefabs.h"
#include "ui/DialogFixtures.h"
#include "ui/dialogs/ErrorWindow.h"
#include "core/audio/InterfaceSound.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/ProfileAlternativesMessage.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/text/VLocalizationText.h"
#include "ui/dialogs/VWarning.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowsService.h"
#include "ui/ViewFields.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using ui_fixtures::MakeBox;
using ui_fixtures::SetField;

// A failure derived from the server's message type, as a later one might be.
class RefusedTradeException : public ServerMessageException {
public:
    using ServerMessageException::ServerMessageException;
};
// Matches no known failure exactly, so it gets the time-out text only if the type check accepts
// derived types.
class SlowServerException : public Wamp::ServerTimeoutException {
public:
    SlowServerException() : Wamp::ServerTimeoutException("slow") {}
};

SubclassDescription Description(const std::string& key) {
    SubclassDescription description;
    description.Key = {key};
    description.Params = {{}};
    return description;
}

// Scene 0 counts its loads; "Town" holds the scene's dialogs, toast and overlay; the error
// window and the loading screen come from their resources.
class DialogsTest : public engine::testing::EngineTest {
protected:
    // Scenes and prefabs are only registered as builders here; the town's objects come into being
    // at LoadScene. The texts are set before that, so labels localised while the scene is built
    // can find them.
    void SetUp() override {
        EngineTest::SetUp();
        Host().SetFrameStep(0.05);
        SubclassTranslation translation;
        translation.Key = "en";
        translation.LanguageValues = {
            {"errorwin_server_msg", "server"},   {"errorwin_parse_msg", "parse"},
            {"errorwin_timeout_msg", "timeout"}, {"errorwin_server_close_normal_msg", "closed"},
            {"errorwin_default_msg", "default"}, {"mail_full", "Mailbox full."},
            {"no_gold", "No gold."},             {"button_ok", "OK"},
            {"button_yes", "Yes"},               {"button_no", "No"},
        };
        LocalizationService::Instance().SetTranslation(translation);
        InterfaceSound::SetPlayer([this](const std::string& name) { sounds.push_back(name); });

        engine::SceneManager::RegisterScene("Boot", [this] { ++bootLoads; }, 0);
        engine::SceneManager::RegisterScene("Town", [] {
            GameObject::Create("Overlay")->AddComponent<VLoadingOverlay>();
            MakeBox<MessageBoxYN>("MessageBox");
            MakeBox<ProfileAlternativesMessage>("Alternatives");
            GameObject* toast = GameObject::Create("Warning");
            GameObject::Create("Label", toast->transform())->AddComponent<engine::Text>();
            // The alpha of 0.8 matters to the warning test, which expects a fade to be undone to
            // this value and not to 1.
            GameObject::Create("Background", toast->transform())
                ->AddComponent<engine::Image>()
                ->SetColor(engine::Color(0.2f, 0.2f, 0.2f, 0.8f));
            toast->AddComponent<VWarning>();
            GameObject::Create("Presenter");
        });
        test_support::RegisterErrorWindowPrefab();
        engine::Resources::RegisterPrefab(VLoadingScreen::PREFAB_NAME, [](GameObject& root) {
            auto* group = root.AddComponent<engine::CanvasGroup>();
            // Starts transparent and inactive, so the alpha of 1 that a later test finds must come
            // from the screen's own fade-in.
            group->SetAlpha(0.0f);
            SetField(*root.AddComponent<VLoadingScreen>(), "_canvasGroup", group);
            root.SetActive(false);
        });
        engine::SceneManager::LoadScene("Town");
        RunFrames(1);
        bootLoads = 0;
    }

    engine::Text* ErrorText() {
        return ErrorWindow::Instance()->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>();
    }
    engine::Button* OkButton() {
        return ErrorWindow::Instance()->transform()->Find("OK")->gameObject()->GetComponent<engine::Button>();
    }
    MessageBoxYN* Box() { return MessageBoxYN::Instance(); }
    std::string BoxText(MessageBoxBase* box) {
        return box->transform()->Find("Description")->gameObject()->GetComponent<engine::Text>()->text();
    }
    // The key goes down for one frame and is released after it, so the next press of the same key
    // counts as a new one.
    void Press(KeyCode key) {
        Input::InjectKeyDown(key);
        RunFrames(1);
        Input::InjectKeyUp(key);
    }

    int bootLoads = 0;
    std::vector<std::string> sounds;
};

// --- Error window -------------------------------------------------------------------

TEST_F(DialogsTest, TheErrorTextFollowsTheFailuresTypeDerivedTypesIncluded) {
    struct Row {
        const char* name;
        // An exception_ptr keeps the stored object's own type, derived class included, and can
        // also hold an int or nothing, so one column serves all the rows.
        std::exception_ptr failure;
        std::string text;
    };
    // The expected texts show the order of the checks. A server message is prefixed with its own
    // class name and followed by its descriptions, joined without a separator; a ParseException
    // that carries the text of a normal close still counts as a parse failure, because the type
    // decides first. What fits no rule, an int or a null pointer included, gets the default text.
    const Row rows[] = {
        {"server message", std::make_exception_ptr(ServerMessageException("refused", {Description("mail_full"),
                                                                                      Description("no_gold")})),
         "ServerMessageException: Mailbox full.No gold."},
        {"derived server message",
         std::make_exception_ptr(RefusedTradeException("refused", {Description("no_gold")})),
         "RefusedTradeException: No gold."},
        {"server error", std::make_exception_ptr(ServerErrorException("boom")), "server"},
        {"parse", std::make_exception_ptr(ParseException("bad")), "parse"},
        {"plain time-out", std::make_exception_ptr(rx::TimeoutException("Hello")), "timeout"},
        {"internet", std::make_exception_ptr(Wamp::InternetTimeoutException("late")), "timeout"},
        {"server time-out", std::make_exception_ptr(Wamp::ServerTimeoutException("late")), "timeout"},
        {"connection", std::make_exception_ptr(Wamp::ConnectionTimeoutException("late")), "timeout"},
        {"derived time-out", std::make_exception_ptr(SlowServerException()), "timeout"},
        {"normal close", std::make_exception_ptr(std::runtime_error("wamp.close.normal")), "closed"},
        {"a parse failure named like a close", std::make_exception_ptr(ParseException("wamp.close.normal")), "parse"},
        {"anything else", std::make_exception_ptr(std::logic_error("?")), "default"},
        {"not even an exception", std::make_exception_ptr(42), "default"},
        {"no failure at all", std::exception_ptr(), "default"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The window is not closed between rows, so each failure also has to replace the text of
        // the one before.
        ErrorWindow::Instance()->SubscribeHandle(row.failure);
        EXPECT_EQ(ErrorText()->text(), row.text);
        EXPECT_TRUE(ErrorWindow::Instance()->gameObject()->activeSelf());
    }
    EXPECT_TRUE(Host().HasLog("InternetTimeoutException"));  // logged as an exception
}

TEST_F(DialogsTest, TwoFailuresThenOneOkShowTheLoadingScreenOnceAndLoadSceneZeroOnce) {
    ErrorWindow* window = ErrorWindow::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->gameObject()->name(), "ERROR WINDOW(Clone)");
    window->SubscribeHandle(std::make_exception_ptr(ParseException("one")));
    window->SubscribeHandle(std::make_exception_ptr(ServerErrorException("two")));
    EXPECT_EQ(ErrorText()->text(), "server");
    // The second failure must not hook the button up again, or one click would run the return to
    // scene 0 twice.
    EXPECT_EQ(OkButton()->onClick().RuntimeListenerCount(), 1);

    // The second click reaches the button of an already hidden window and must not start another
    // load.
    OkButton()->onClick().Invoke();
    OkButton()->onClick().Invoke();
    EXPECT_FALSE(window->gameObject()->activeSelf());
    // A failure while the game goes back is only logged.
    window->SubscribeHandle(std::make_exception_ptr(ParseException("three")));
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_TRUE(VLoadingScreen::Instance()->gameObject()->activeSelf());
    EXPECT_EQ(bootLoads, 0);  // not before the screen is up
    // Waits for the load itself instead of a fixed time; the next check then sees the alpha at the
    // moment of loading, which must already be full.
    ASSERT_TRUE(RunUntil([&] { return bootLoads > 0; }));
    EXPECT_EQ(VLoadingScreen::Instance()->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    RunFor({1.0});
    EXPECT_EQ(bootLoads, 1);

    // Kept across the load, and ready for the next failure.
    window->SubscribeHandle(std::make_exception_ptr(ParseException("four")));
    EXPECT_TRUE(window->gameObject()->activeSelf());
    EXPECT_EQ(ErrorWindow::Instance(), window);
}

// --- Message boxes ------------------------------------------------------------------

TEST_F(DialogsTest, TheBoxAnswersOnlyAfterItsCloseAndOnlyOnce) {
    std::vector<bool> events;
    // The box reports an answer in two ways, through this event and through the stream from Setup,
    // and each must deliver it exactly once.
    rx::Disposable handler = Box()->OnClick().Add([&](bool answer) { events.push_back(answer); });
    std::vector<bool> answers;
    bool completed = false;
    Box()->Setup("Sell it?", MessageBoxBase::BUTTON_YES, MessageBoxBase::BUTTON_NO)
        .Subscribe([&](bool answer) { answers.push_back(answer); }, nullptr, [&] { completed = true; });
    EXPECT_TRUE(Box()->gameObject()->activeSelf());
    EXPECT_EQ(BoxText(Box()), "Sell it?");
    EXPECT_EQ(sounds, (std::vector<std::string>{"KestromAudio / Window"}));

    // Yes is fixed by the first click. CloseHandle starts the closing, and while it runs the other
    // button and Escape must change nothing.
    Box()->OnClickYes();
    Box()->GetComponent<VWindowAnimation>()->CloseHandle();
    Box()->OnClickNo();  // the other button while closing
    Press(KeyCode::Escape);
    // With the frame used by Press, about 0.3 s have passed and the box is still closing, so no
    // answer may be out yet.
    RunFor({0.25});
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(RunUntil([&] { return completed; }, {1.0}));
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_EQ(events, (std::vector<bool>{true}));
    EXPECT_FALSE(Box()->gameObject()->activeSelf());
    handler.Dispose();
}

TEST_F(DialogsTest, KeysAnswerTheBox) {
    struct Row {
        const char* name;
        bool twoButtons;
        KeyCode key;
        bool answer;
    };
    // Escape takes the No button's answer where there is one. A box with OK alone has nothing to
    // refuse, so there Escape answers true like Return.
    const Row rows[] = {
        {"Escape on yes and no", true, KeyCode::Escape, false},
        {"Escape on OK", false, KeyCode::Escape, true},
        {"Return", true, KeyCode::Return, true},
        {"keypad Enter", true, KeyCode::KeypadEnter, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<bool> answer;
        rx::Observable<bool> asked = row.twoButtons ? Box()->Setup("?", "button_yes", "button_no") : Box()->Setup("!");
        asked.Subscribe([&](bool value) { answer = value; });
        RunFrames(1);
        EXPECT_EQ(Box()->transform()->Find("No")->gameObject()->activeSelf(), row.twoButtons);
        Press(row.key);
        // The answer arrives after the close, so waiting for it also leaves the box ready for the
        // next row.
        ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }, {1.0}));
        EXPECT_EQ(*answer, row.answer);
    }
}

TEST_F(DialogsTest, ASecondSetupEndsTheFirstStreamWithoutAnAnswer) {
    bool firstAnswered = false;
    bool firstEnded = false;
    Box()->Setup("first").Subscribe([&](bool) { firstAnswered = true; }, nullptr, [&] { firstEnded = true; });
    std::optional<bool> second;
    Box()->Setup("second", "button_yes", "button_no").Subscribe([&](bool value) { second = value; });
    // The first stream completes inside the second Setup call, without a value, so a subscriber is
    // not left waiting for ever.
    EXPECT_TRUE(firstEnded);
    EXPECT_EQ(BoxText(Box()), "second");
    Box()->OnClickNo();
    Box()->GetComponent<VWindowAnimation>()->CloseHandle();
    ASSERT_TRUE(RunUntil([&] { return second.has_value(); }, {1.0}));
    EXPECT_FALSE(*second);
    EXPECT_FALSE(firstAnswered);
}

TEST_F(DialogsTest, ASetupDuringTheCloseOpensTheBoxAgainForItsOwnQuestion) {
    std::vector<bool> events;
    rx::Disposable handler = Box()->OnClick().Add([&](bool answer) { events.push_back(answer); });
    bool firstAnswered = false;
    Box()->Setup("first").Subscribe([&](bool) { firstAnswered = true; });
    // Return picks yes for the first question and starts the closing; the second Setup below then
    // arrives in the middle of it.
    Press(KeyCode::Return);
    // Asked again while the box shrinks away.
    std::optional<bool> second;
    Box()->Setup("second", "button_yes", "button_no").Subscribe([&](bool value) { second = value; });
    // The close that was under way still finishes and raises the event with the first answer. Two
    // frames later the box has to be open with the second text.
    ASSERT_TRUE(RunUntil([&] { return !events.empty(); }, {1.0}));
    EXPECT_EQ(events, (std::vector<bool>{true}));  // the first showing's answer
    EXPECT_FALSE(firstAnswered);                    // its stream was replaced
    RunFrames(2);
    EXPECT_TRUE(Box()->gameObject()->activeSelf());
    EXPECT_EQ(BoxText(Box()), "second");
    RunFor({0.5});
    Press(KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return second.has_value(); }, {1.0}));
    EXPECT_FALSE(*second);
    handler.Dispose();
}

TEST_F(DialogsTest, EscapeOnTheBoxDoesNotAlsoCloseTheWindowBelow) {
    GameObject* shop = GameObject::Create("Shop");
    shop->SetActive(false);
    GameObject::Create("Panel", shop->transform());
    shop->AddComponent<VWindowAnimation>();
    // Turns false once the object is destroyed, which is what closing does to the shop. The raw
    // pointer cannot tell that and may be used only while this one is true.
    const engine::Ref<GameObject> shopRef(shop);
    WindowsService::Instance().ShowWindow(shop, WindowsService::FIRST_LEVEL);
    RunFrames(1);
    ASSERT_TRUE(shop->activeSelf());
    std::optional<bool> answer;
    Box()->Setup("?", "button_yes", "button_no").Subscribe([&](bool value) { answer = value; });
    RunFrames(1);
    Press(KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }, {1.0}));
    // Half a second more, in which the shop would have closed if it had taken the same Escape.
    RunFor({0.5});
    EXPECT_TRUE(shopRef && shop->activeSelf());
    // With the box gone, Escape reaches the window.
    Press(KeyCode::Escape);
    EXPECT_TRUE(RunUntil([&] { return !shopRef; }, {1.0}));
}

TEST_F(DialogsTest, TheAlternativesBoxHasTheContractWithoutSoundOrKeys) {
    ProfileAlternativesMessage* box = ProfileAlternativesMessage::Instance();
    ASSERT_NE(box, nullptr);
    std::optional<bool> answer;
    // Return is ignored here and no sound is requested, but the rest is as in the other box: the
    // answer follows OnClickYes and CloseHandle, once the closing is done.
    box->Setup("Battle not ready").Subscribe([&](bool value) { answer = value; });
    Press(KeyCode::Return);
    RunFor({1.0});
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(sounds.empty());
    box->OnClickYes();
    box->GetComponent<VWindowAnimation>()->CloseHandle();
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }, {1.0}));
}

// --- Warning ------------------------------------------------------------------------

TEST_F(DialogsTest, AWarningFadesAfterItsDelayAndANewOneStartsAgain) {
    VWarning* warning = VWarning::Instance();
    ASSERT_NE(warning, nullptr);
    auto* label = warning->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>();
    auto* background = warning->transform()->Find("Background")->gameObject()->GetComponent<engine::Image>();
    warning->Show(std::nullopt);
    EXPECT_FALSE(warning->gameObject()->activeSelf());

    warning->ShowWithLocalization("no_gold");
    EXPECT_EQ(label->text(), "No gold.");
    // After 1.4 s the toast is still opaque and after 2.0 s it is fading, so the delay ends
    // somewhere between the two.
    RunFor({1.4});
    EXPECT_EQ(label->color().a, 1.0f);
    RunFor({0.6});
    EXPECT_LT(label->color().a, 1.0f);
    EXPECT_LT(background->color().a, 0.8f);

    // Shown again while fading: opaque, and its own delay before the fade.
    warning->ShowWithLocalization(std::vector<SubclassDescription>{Description("mail_full")});
    EXPECT_EQ(label->text(), "Mailbox full.");
    // Checked with no frame run in between: showing the toast resets both colours itself, the
    // background to its own alpha of 0.8.
    EXPECT_EQ(label->color().a, 1.0f);
    EXPECT_EQ(background->color(), engine::Color(0.2f, 0.2f, 0.2f, 0.8f));
    RunFor({1.3});
    EXPECT_TRUE(warning->gameObject()->activeSelf());
    EXPECT_EQ(label->color().a, 1.0f);
    // That makes 2.7 s since the second showing, by which time the fade is over and the toast has
    // switched itself off.
    RunFor({1.4});
    EXPECT_FALSE(warning->gameObject()->activeSelf());
}

// --- The error chain ----------------------------------------------------------------

struct Reply {
    int value = 0;
};

class ErrorChainTest : public DialogsTest {
protected:
    // The test answers through the request subject, so it decides when the call ends and how. The
    // tests drop the returned Disposable and the request runs on, so letting go of it does not
    // cancel anything; destroying the owner passed in does.
    rx::Disposable Ask(ServerRequestChain::MessageForm form = ServerRequestChain::MessageForm::MessageBox) {
        return ServerRequestChain::Run<Reply>(
            [this] {
                ++calls;
                EXPECT_TRUE(VLoadingOverlay::Instance()->IsVisible());  // on before the call
                return request.AsObservable();
            },
            *Presenter(), [this](const Reply& reply) { replies.push_back(reply.value); }, form);
    }
    // Looked up by name at each use, since one test destroys the object and creates another under
    // the same name.
    engine::Component* Presenter() { return GameObject::Find("Presenter")->transform(); }
    VLoadingOverlay* Overlay() { return VLoadingOverlay::Instance(); }

    rx::Subject<Reply> request;
    int calls = 0;
    std::vector<int> replies;
};

TEST_F(ErrorChainTest, AnAnswerReachesTheHandlerAndTheOverlayGoesOff) {
    Ask();
    EXPECT_EQ(calls, 1);
    RunFor({0.6});
    EXPECT_TRUE(Overlay()->gameObject()->activeSelf());
    request.OnNext(Reply{7});
    request.OnCompleted();
    EXPECT_EQ(replies, (std::vector<int>{7}));
    EXPECT_FALSE(Overlay()->IsVisible());
    EXPECT_FALSE(Overlay()->gameObject()->activeSelf());
}

TEST_F(ErrorChainTest, AServerMessageGoesToItsViewAndOtherFailuresToTheErrorWindow) {
    struct Row {
        const char* name;
        ServerRequestChain::MessageForm form;
        std::exception_ptr failure;
    };
    using Form = ServerRequestChain::MessageForm;
    const auto refusal = [] { return std::make_exception_ptr(ServerMessageException("x", {Description("no_gold")})); };
    const Row rows[] = {
        {"message box", Form::MessageBox, refusal()},
        {"warning", Form::Warning, refusal()},
        {"alternatives", Form::ProfileAlternatives, refusal()},
        {"other failure", Form::MessageBox, std::make_exception_ptr(ParseException("bad"))},
        // The error text itself is the key; the descriptions are not shown.
        {"error text as key", Form::ErrorKeyMessageBox,
         std::make_exception_ptr(ServerMessageException("no_gold", {Description("x")}))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A subject that has ended passes nothing on, so each row needs a new one before it asks.
        request = rx::Subject<Reply>();
        Ask(row.form);
        request.OnError(row.failure);
        EXPECT_TRUE(replies.empty());
        EXPECT_FALSE(Overlay()->IsVisible());
        switch (row.form) {
            case Form::MessageBox:
                // Two rows use the MessageBox form, and the name tells which view to look at.
                // Renaming the row means changing this text as well.
                if (std::string(row.name) == "other failure") {
                    EXPECT_EQ(ErrorText()->text(), "parse");
                } else {
                    EXPECT_EQ(BoxText(Box()), "No gold.");
                    EXPECT_TRUE(Box()->gameObject()->activeSelf());
                }
                break;
            case Form::Warning:
                EXPECT_TRUE(VWarning::Instance()->gameObject()->activeSelf());
                break;
            case Form::ProfileAlternatives:
                EXPECT_EQ(BoxText(ProfileAlternativesMessage::Instance()), "No gold.");
                break;
            case Form::ErrorKeyMessageBox:
                EXPECT_EQ(BoxText(Box()), "No gold.");
                EXPECT_TRUE(Box()->gameObject()->activeSelf());
                break;
        }
    }
}

TEST_F(ErrorChainTest, TheOwnersEndOrAGoneOverlayEndsTheRequestQuietly) {
    Ask();
    // Destroying the owner ends the request at once: the overlay is off on the next line, and the
    // late answer below reaches no handler.
    engine::Object::Destroy(GameObject::Find("Presenter"));
    EXPECT_FALSE(Overlay()->IsVisible());
    request.OnNext(Reply{1});
    EXPECT_TRUE(replies.empty());

    // The overlay's scene goes while a request runs: its end needs no overlay.
    GameObject::Create("Presenter");
    request = rx::Subject<Reply>();
    Ask();
    // Only the overlay goes here, not the owner, so the answer must still arrive although there is
    // nothing left to switch off.
    engine::Object::Destroy(Overlay()->gameObject());
    RunFrames(1);
    request.OnNext(Reply{2});
    request.OnCompleted();
    EXPECT_EQ(replies, (std::vector<int>{2}));

    // A response handler that fails goes to the error window; the request still ends.
    request = rx::Subject<Reply>();
    // The exception thrown in the handler is a logic_error, which the error window answers with
    // the default text; it must not escape from OnNext into the caller.
    ServerRequestChain::Run<Reply>([this] { return request.AsObservable(); }, *Presenter(),
                                   [](const Reply&) { throw std::logic_error("bad reply"); });
    request.OnNext(Reply{3});
    request.OnCompleted();
    EXPECT_EQ(ErrorText()->text(), "default");

    // A call that throws takes the failure's road.
    ServerRequestChain::Run<Reply>([]() -> rx::Observable<Reply> { throw ServerErrorException("no session"); },
                                   *Presenter(), [](const Reply&) { FAIL(); });
    // The call failed before it gave an observable, so the chain itself has to catch the
    // exception; the handler, which would fail the test, is not run.
    EXPECT_EQ(ErrorText()->text(), "server");
}

}  // namespace
