/*
 * Builds the battle view with its widgets and drives it from both sides: the tests call the hooks
 * it installs on the controller and play atoms on the player it listens to. They then read what
 * the field shows: machines, plates, floating texts, sounds, skill bar and windows. The first
 * fixture builds scene and content, and its field steps must run in order, templates, teams,
 * arena, each after the last has reported. The second adds what a turn needs, input included, and
 * plays the controller's answers. Several events and settings are static, so they are cleared
 * between tests.
 */
#include "battle_view/Battle.h"
#include "battle_view/CreatureBattleCharacterPresenter.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle_view/BattleViewComponentTypes.h"
#include "battle/BattlePresenter.h"
#include "battle/ButtonsPresenter.h"
#include "battle/SkillBarScene.h"
#include "battle/CAnimationSystem.h"
#include "battle/CBattleHistory.h"
#include "battle/MEventsResponse.h"
#include "battle/MHistoryItem.h"
#include "battle_view/PetInfo.h"
#include "battle_view/PetView.h"
#include "battle_view/PetsInfos.h"
#include "battle/SkillItem.h"
#include "battle_view/VSpellBook.h"
#include "battle_view/VSpellBookButton.h"
#include "battle_view/VYourTurn.h"
#include "battle/ChoosingTarget.h"
#include "battle/TargetMarker.h"
#include "core/text/LocalizationService.h"
#include "core/caches/BattleCacheService.h"
#include "core/storage/DataStorageService.h"
#include "battle_view/VReward.h"
#include "ui/dialogs/VDialogs.h"
#include "support/DialogsTemplate.h"
#include "support/SlotRecord.h"
#include "support/UiPrefabs.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/windows/CanvasFinder.h"
#include "core/audio/InterfaceSound.h"
#include "net/api/SubclassSlotExt.h"
#include "engine/core/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/camera/Camera.h"
#include "battle_view/ShowErrorField.h"
#include "battle_view/TurnStatus.h"
#include "battle_view/VBattleHistory.h"
#include "battle_view/VPets.h"
#include "battle_view/VPoppingText.h"
#include "core/audio/AudioService.h"
#include "core/bundles/BundleFixture.h"
#include "app/startup/GameActions.h"
#include "engine/ui/UiTestScene.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmActionRegistry.h"
#include "engine/fsm/FsmArrayValue.h"
#include "engine/fsm/FsmEventData.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/StateMachine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGradient.h"
#include "engine/ui/Toggle.h"
#include "net/api/BattleBattleOnConnectResponse.h"
#include "net/api/RecordJson.h"
#include "net/api/SubclassTranslation.h"
#include "platform/bundles/FileAccess.h"
#include "support/FixturePath.h"
#include "support/NotingMachine.h"
#include "ui/scene/AttachTo3DObject.h"
#include "ui/dialogs/ErrorWindow.h"
#include "ui/widgets/UserPresenter.h"
#include "ui/ViewFields.h"
#include "ui/loading/VLoadingProgressBar.h"
#include "ui/loading/VLoadingScreen.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using test_support::Slot;
using ui_fixtures::SetField;


// The colour fields of the text template, by their names there. The position in this list gives
// each field its test colour, so a new field can be added at any place, as both the template and
// the lookup use the same list.
const std::vector<std::string> kPresets = {"_healing", "_physical", "_light", "_dark", "_lighting",
                                           "_earth",   "_air",      "_fire",  "_water", "_direct"};

// The red channel alone tells the presets apart: index 0 gets 0.05, index 7 (_fire) gets 0.4 and
// index 9 gets 0.5. Past index 19 it would go over 1.
engine::TextGradient Preset(std::size_t index) {
    engine::TextGradient gradient;
    gradient.topLeft = engine::Color(0.05f * static_cast<float>(index + 1), 0.0f, 0.0f, 1.0f);
    return gradient;
}

// Finds which preset a text was given by its red channel. Neighbours differ by 0.05, far more than
// the 0.0001 allowed for rounding, so at most one matches. "none" means no gradient at all and "?"
// one that is not from the list; both show up in the compared line instead of failing here.
std::string LookOf(const engine::Text& text) {
    if (!text.gradient()) return "none";
    for (std::size_t i = 0; i < kPresets.size(); ++i)
        if (std::abs(text.gradient()->topLeft.r - Preset(i).topLeft.r) < 1e-4f) return kPresets[i];
    return "?";
}

// The battle scene's view with its widgets as the scene holds them, the shipped battle
// content with an effects asset for the wolf, the common effects and one scroll effect,
// and the battle controller on an object that never starts: the test plays its part
// through the hooks the view installs on it.
class BattleTest : public BundleTest {
public:
    // The component types and machine actions are registered before any bundle is loaded, since
    // the prefabs in it refer to them by name. The content is then gathered in one folder, packed,
    // copied and initialized, each step using the result of the one before. The scene comes last
    // because it needs the windows registered. Table tests call this again by hand, once for each
    // row.
    void SetUp() override {
        BundleTest::SetUp();
        BattleViewComponentTypes::Register(engine::ComponentTypes::Global());
        StateMachineActions::RegisterGameActions(engine::FsmActionRegistry::Global());
        const auto content = Data() / "battle_content";
        const auto options =
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
        std::filesystem::copy(FixturePath("bundles").parent_path().parent_path().parent_path() / "content", content,
                              options);
        std::filesystem::copy(FixturePath("bundles/battle_field"), content / "battle_field", options);
        Pack(content);
        ASSERT_TRUE(Copy().completed);
        ASSERT_TRUE(Initialize().completed);
        RegisterWindows();
        reply = RecordJson::FromJson<BattleBattleOnConnectResponse>(
            boost::json::parse(platform::FileAccess::ReadAll(FixturePath("battle/battle_on_connect.json"))));
        BuildScene();
    }

    // The builders must be registered before the first use of an instance: the last line asks for
    // the loading screen, which is then made from the builder given here. The screen starts
    // visible, as it is when a battle begins to load, so the tests can see whether it stays or
    // goes.
    void RegisterWindows() {
        test_support::RegisterErrorWindowPrefab();
        engine::Resources::RegisterPrefab(VLoadingScreen::PREFAB_NAME, [](GameObject& root) {
            auto* group = root.AddComponent<engine::CanvasGroup>();
            group->SetAlpha(1.0f);
            auto* screen = root.AddComponent<VLoadingScreen>();
            SetField(*screen, "_canvasGroup", group);
            SetField(*screen, "_progressBar",
                     GameObject::Create("Progress", root.transform())->AddComponent<VLoadingProgressBar>());
        });
        VLoadingScreen::Instance()->SetVisible(true);
    }

    void BuildScene() {
        // Table tests build several scenes within one test object, so notes left from the last
        // scene are dropped first.
        trace.clear();
        auto* audio = GameObject::Create("Audio");
        audio->SetActive(false);
        audio->AddComponent<engine::AudioSource>();
        auto* sounds = audio->AddComponent<AudioService>();
        sounds->Dead = &deadClip;
        sounds->LiveDarknessDead = &darknessClip;
        audio->SetActive(true);

        controller = GameObject::Create("Controller");
        // The controller is left inactive for good. Its own start would run a real battle; this
        // way its hooks and events are there to be used, and the test decides when each is called.
        controller->SetActive(false);
        presenter = controller->AddComponent<BattlePresenter>();

        GameObject* client = GameObject::Create("Client");
        // The view's object stays inactive until the end of this method. Each field has to be set
        // before that, because on activation the view connects itself to the presenter, the player
        // and the widgets it finds in its fields.
        client->SetActive(false);
        battle = client->AddComponent<Battle>();
        player = client->AddComponent<CAnimationSystem>();
        player->BattleView = battle;
        history = client->AddComponent<CBattleHistory>();
        SetField(*battle, "_animationSystem", player);
        SetField(*battle, "_historyModel", history);
        pets = GameObject::Create("Pets")->AddComponent<VPets>();
        SetField(*battle, "_client", presenter);
        SetField(*battle, "_petsContainer", pets);
        SetField(*battle, "_petsInfos", MakePlates());
        SetField(*battle, "_turnStatus", MakeTurnStatus());
        strip = GameObject::Create("History")->AddComponent<VBattleHistory>();
        SetField(*battle, "_history", strip);
        std::vector<Ref<Transform>> own, opponent;
        for (int slot = 0; slot < 3; ++slot) {
            // Slots stand 2 apart along x, the own team at z -4 and the opponents at z 4, so own
            // slot 1 is at (2, 0, -4). The tests compare creature positions with these numbers.
            // There are three places a side but only two creatures, which leaves slot 2 free for
            // the empty-slot case.
            own.emplace_back(Place("own " + std::to_string(slot), {2.0f * slot, 0, -4}));
            opponent.emplace_back(Place("opponent " + std::to_string(slot), {2.0f * slot, 0, 4}));
        }
        SetField(*battle, "_defaultTeammatePositions", own);
        SetField(*battle, "_defaultOpponentPositions", opponent);
        GameObject* templates = GameObject::Create("Templates");
        // Templates live under an inactive parent, so they neither run nor show themselves; only
        // their copies, placed elsewhere, do.
        templates->SetActive(false);
        for (const char* marker : {"_friendlyEffect", "_enemyEffect", "_friendlyEffectSelected", "_enemyEffectSelected"})
            SetField(*battle, marker, GameObject::Create(marker, templates->transform()));
        GameObject* error = GameObject::Create("Refusal", templates->transform());
        error->AddComponent<ShowErrorField>();
        GameObject::Create("Label", error->transform())->AddComponent<engine::Text>();
        SetField(*battle, "_errorTemplate", error);
        SetField(*battle, "_damageTextTemplate", MakeTextTemplate(templates));
        textContainer = GameObject::Create("HpPopping")->transform();
        SetField(*battle, "_hpPoppingCont", textContainer);

        skillBar = std::make_unique<battle_fixtures::SkillBarScene>();
        SetField(*battle, "_buttons", skillBar->bar);
        spellBook = GameObject::Create("SpellBook")->AddComponent<VSpellBook>();
        SetField(*battle, "_spellBook", spellBook);
        // From here on the view is live and its hooks on the presenter can be called. A field set
        // after this line reaches only code that reads it later.
        client->SetActive(true);
    }

    static Transform* Place(const std::string& name, engine::Vector3 at) {
        auto* place = GameObject::Create(name)->transform();
        place->SetPosition(at);
        return place;
    }

    // Makes the container for the health plates together with the two templates it copies: a plate
    // with slider, texts and effects grid, and an effect icon that the plate itself copies. The
    // root is inactive during the wiring and is switched on last, while the templates keep an
    // inactive parent of their own inside it.
    PetsInfos* MakePlates() {
        GameObject* root = GameObject::Create("Plates");
        root->SetActive(false);
        auto* container = GameObject::Create("HealthBars", root->transform())->AddComponent<engine::RectTransform>();
        GameObject* templates = GameObject::Create("Templates", root->transform());
        templates->SetActive(false);
        GameObject* plateObject = GameObject::Create("Plate", templates->transform());
        plateObject->AddComponent<engine::RectTransform>();
        plateObject->AddComponent<AttachTo3DObject>();
        auto* plate = plateObject->AddComponent<PetInfo>();
        SetField(*plate, "_healthSlider",
                 GameObject::Create("Health", plateObject->transform())->AddComponent<engine::Slider>());
        SetField(*plate, "_healthText",
                 GameObject::Create("HealthText", plateObject->transform())->AddComponent<engine::Text>());
        SetField(*plate, "_level", GameObject::Create("Level", plateObject->transform())->AddComponent<engine::Text>());
        SetField(*plate, "_effectsGrid",
                 GameObject::Create("Effects", plateObject->transform())->AddComponent<engine::RectTransform>());
        GameObject* iconObject = GameObject::Create("Icon", templates->transform());
        auto* icon = iconObject->AddComponent<EffectInfo>();
        icon->SetIconImage(GameObject::Create("Picture", iconObject->transform())->AddComponent<engine::Image>());
        icon->SetBorderImage(GameObject::Create("Border", iconObject->transform())->AddComponent<engine::Image>());
        SetField(*plate, "_effectInfoTemplate", icon);
        plates = root->AddComponent<PetsInfos>();
        SetField(*plates, "_healthBarContainer", container);
        SetField(*plates, "_petInfoTemplate", plate);
        root->SetActive(true);
        return plates;
    }

    // The slider needs its fill rectangle and the status needs toggle, slider and label before the
    // root is activated. The label is kept in a field, since the timer row reads its text.
    TurnStatus* MakeTurnStatus() {
        GameObject* root = GameObject::Create("TurnStatus");
        root->SetActive(false);
        auto* slider = GameObject::Create("Slider", root->transform())->AddComponent<engine::Slider>();
        slider->SetFillRect(GameObject::Create("Fill", slider->transform())->AddComponent<engine::RectTransform>());
        timerLabel = GameObject::Create("Label", root->transform())->AddComponent<engine::Text>();
        turnStatus = root->AddComponent<TurnStatus>();
        SetField(*turnStatus, "_toggle", GameObject::Create("Toggle", root->transform())->AddComponent<engine::Toggle>());
        SetField(*turnStatus, "_slider", slider);
        SetField(*turnStatus, "_label", timerLabel);
        root->SetActive(true);
        return turnStatus;
    }

    // Makes the floating text that is copied for each hit. The controller declares the critical
    // trigger, so that the text has one to set, and a single state without a clip, so no animation
    // moves or ends the text while a test reads it. Each colour field gets its own preset, which
    // is how a test can tell which one was picked.
    static VPoppingText* MakeTextTemplate(GameObject* templates) {
        GameObject* text = GameObject::Create("DamageText", templates->transform());
        text->AddComponent<engine::RectTransform>();
        auto controller = std::make_shared<engine::AnimatorController>("popping");
        controller->AddParameter({VPoppingText::IS_CRITICAL, engine::AnimatorControllerParameterType::Trigger});
        controller->AddState({"Pop", nullptr});
        auto* animator = text->AddComponent<engine::Animator>();
        animator->SetController(controller);
        auto* popping = text->AddComponent<VPoppingText>();
        SetField(*popping, "_textField", text->AddComponent<engine::Text>());
        SetField(*popping, "_animator", animator);
        for (std::size_t i = 0; i < kPresets.size(); ++i) SetField(*popping, kPresets[i], Preset(i));
        return popping;
    }

    // A missing team throws rather than returning an empty side, because a wrong reply file would
    // otherwise look like a battle without creatures.
    const SubclassPlayerData& Side(int team) const {
        for (const auto& side : reply.PlayerData)
            if (side.TeamId == team) return side;
        throw std::logic_error("no side");
    }

    // The controller's part of the building, in its order; each step waits for the view's
    // continuation of the one before. False when a step never reports back.
    bool BuildField(const std::vector<std::string>& prefabs, const std::string& arena) {
        // The team is set before anything is built: the view decides by it who is friendly, where
        // a creature stands and whom the skill bar shows.
        battle->TeamId = 1;
        bool preloaded = false, placed = false, mapped = false;
        presenter->OnLoadTemplates.Raise(prefabs, [&] { preloaded = true; });
        if (!Reported(preloaded)) return false;
        // Only the own side's scrolls are passed on; the opponent's play no part in what the view
        // shows.
        presenter->InstantiateTeamsCallback(Side(1).BattleCreatures, Side(2).BattleCreatures,
                                            Side(1).BattleControl->BattleScrolls, [&] { placed = true; });
        if (!Reported(placed)) return false;
        presenter->LoadMapCallback(arena, [&] { mapped = true; });
        return Reported(mapped);
    }

    // A step's report within 2 s of game time; a step that fails never reports.
    bool Reported(const bool& done) {
        // The flag is a reference to the caller's variable, which the view's callback sets during
        // one of these frames. The loop stops at the first frame after that, and a flag already
        // set costs no frame.
        for (int frame = 0; frame < 120 && !done; ++frame) RunFor({1.0 / 60});
        return done;
    }

    // Every machine of the field writes what it gets into the trace.
    void NoteMachines() {
        const std::vector<std::string> petEvents = {"PET / ATTACK2", "PET / 2", "PET / ATTACKbite", "PET / bite",
                                                    "PET / DEAD"};
        // Each creature's machine is replaced by one that notes the listed events, and with each
        // event the array named "bite", where a skill leaves its targets. An event that is not
        // listed leaves no note, so an expected line needs its event here.
        for (const auto& [key, view] : pets->PetsViews)
            view->Fsm->SetFsm(test_support::NotingMachine(trace, key, petEvents, {false, "bite"}));
        const std::vector<std::string> skills = {"SKILL / bite", "SKILL / mend", "SKILL / burn", "SKILL / purge",
                                                 "SKILL / shield"};
        for (const auto& [key, machine] : battle->EffectsFsms())
            machine->SetFsm(test_support::NotingMachine(trace, key, skills));
        for (const auto& [key, machine] : battle->ScrollsFsms())
            machine->SetFsm(test_support::NotingMachine(trace, key, {"SCROLL / START"}));
        // The new machines get one frame to start before the first event is sent to them.
        RunFrames(1);
    }

    // Plays one atom at once, past the queue, so the effect of the event can be read right after
    // the call. The id is the animation id that skills, scrolls and deaths hand to the machines.
    void Play(const std::string& json, int id) {
        auto atoms = MEventsResponse::Parse(std::string_view("[" + json + "]")).AnimationAtoms;
        ASSERT_EQ(atoms.size(), 1u) << json;
        player->PlayAtom(atoms.front(), id);
    }

    // The texts come in the order of the container's children, which is the order in which they
    // were made; the stacking test relies on it.
    std::vector<VPoppingText*> Texts() const {
        std::vector<VPoppingText*> texts;
        for (int i = 0; i < textContainer->childCount(); ++i)
            if (auto* text = textContainer->GetChild(i)->GetComponent<VPoppingText>()) texts.push_back(text);
        return texts;
    }

    std::vector<std::string> TextLines() const {
        std::vector<std::string> lines;
        for (VPoppingText* text : Texts()) {
            const auto* label = text->GetComponent<engine::Text>();
            lines.push_back(label->text() + " line " + std::to_string(text->NumberInLine()) + " " + LookOf(*label) +
                            (text->IsCritical() ? " critical" : ""));
        }
        return lines;
    }

    // Lists the sounds played once since the mixer was last cleared, so a test that wants only its
    // own must clear it after building the field.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> clips;
        for (const auto& shot : engine::AudioMixer::Instance().RecordsOf(engine::AudioRecord::Kind::OneShot))
            clips.push_back(shot.clip);
        return clips;
    }

    // The rows' checks get the test as a plain BattleTest&, and this gives them the log through
    // it.
    bool Logged(std::string_view text) const { return HasLog(text); }

    // The skill bar's shown panels: slot and the first button's icon.
    std::string Bar() const {
        // A panel that does not exist or is hidden is left out, and a button without an icon shows
        // "-". Two shown creatures read as "0:skills/bite 1:skills/howl", and an empty string
        // means that no panel is shown.
        std::string shown;
        for (int panel = 0; panel < ButtonsPresenter::SLOTS_NUM; ++panel) {
            if (!skillBar->bar->HasButtonGroup(panel) || !skillBar->Panel(panel)->activeSelf()) continue;
            const auto* sprite = skillBar->Button(panel, 0)->IconImage()->sprite().get();
            shown += (shown.empty() ? "" : " ") + std::to_string(panel) + ":" + (sprite ? sprite->name() : "-");
        }
        return shown;
    }
    std::vector<std::string> Spells() const {
        std::vector<std::string> ids;
        for (const auto& scroll : spellBook->Spells()) ids.push_back(scroll.ScrollId);
        return ids;
    }

    // The window may not have been made at all, which counts as not shown.
    bool ErrorShown() const {
        ErrorWindow* window = ErrorWindow::Instance();
        return window && window->gameObject()->activeSelf();
    }

    engine::AudioClip deadClip{"dead", 0.5f};
    engine::AudioClip darknessClip{"darkness", 0.5f};
    BattleBattleOnConnectResponse reply;
    // These point into the current scene and are set anew by each BuildScene, so a pointer taken
    // before a rebuild must not be used after it. The engine owns the objects; only the skill
    // bar's helper belongs to the test.
    GameObject* controller = nullptr;
    BattlePresenter* presenter = nullptr;
    Battle* battle = nullptr;
    CAnimationSystem* player = nullptr;
    CBattleHistory* history = nullptr;
    VPets* pets = nullptr;
    PetsInfos* plates = nullptr;
    TurnStatus* turnStatus = nullptr;
    engine::Text* timerLabel = nullptr;
    VBattleHistory* strip = nullptr;
    Transform* textContainer = nullptr;
    std::unique_ptr<battle_fixtures::SkillBarScene> skillBar;
    VSpellBook* spellBook = nullptr;
    std::vector<std::string> trace;
};

TEST_F(BattleTest, BuildsTheFieldFromTheConnectReplyAndShowsIt) {
    ASSERT_TRUE(BuildField(reply.Prefabs, reply.Arena)) << Host().LogText();

    // One step per template, per effects asset, the common effects, the scrolls and the arena.
    VLoadingProgressBar* bar = VLoadingScreen::Instance()->ProgressBar();
    // One template, one effects asset, the common effects, one step for the scrolls together and
    // the arena make 5. The scroll without an asset does not hold the bar below 100 percent.
    EXPECT_EQ(bar->Value(), 5.0f);
    EXPECT_EQ(bar->PercentValue(), 100.0f);
    // Four creatures come from one template, because they share the prefab.
    EXPECT_EQ(battle->PreloadedPets().size(), 1u);
    EXPECT_EQ(battle->EffectsFsms().size(), 2u);
    EXPECT_TRUE(battle->EffectsFsms().contains("c_wolfEffects"));
    EXPECT_TRUE(battle->EffectsFsms().contains("commonEffects"));
    // The scroll without an effect asset is passed over.
    ASSERT_EQ(battle->ScrollsFsms().size(), 1u);
    EXPECT_EQ(battle->ScrollsFsms().begin()->first, "scroll_fire");
    EXPECT_NE(GameObject::Find("arena_forest(Clone)"), nullptr);

    // Both teams at their places, the player's turned to face the opponents.
    ASSERT_EQ(pets->PetsViews.size(), 4u);
    // The keys are "team_slot". The first character alone decides what is expected of a creature:
    // team 1 is friendly and turned by 180 degrees, team 2 is neither.
    const std::vector<std::pair<std::string, engine::Vector3>> places = {
        {"1_0", {0, 0, -4}}, {"1_1", {2, 0, -4}}, {"2_0", {0, 0, 4}}, {"2_1", {2, 0, 4}}};
    for (const auto& [key, at] : places) {
        PetView* view = pets->PetsViews.at(key).Get();
        ASSERT_NE(view, nullptr) << key;
        EXPECT_EQ(view->transform()->position(), at) << key;
        EXPECT_EQ(view->IsFriendly(), key[0] == '1') << key;
        EXPECT_EQ(std::lround(view->transform()->eulerAngles().y), key[0] == '1' ? 180 : 0) << key;
    }
    // Plates for the living, the own creature's effect on it; the creature sent dead is shown dead.
    ASSERT_NE(plates->Info("1_0"), nullptr);
    EXPECT_EQ(plates->Info("1_0")->Health(), 120);
    EXPECT_NE(plates->Info("1_0")->Effect(31), nullptr);
    EXPECT_EQ(plates->Info("1_1")->Health(), 70);
    EXPECT_NE(plates->Info("2_0"), nullptr);
    // The creature sent dead gets no plate, yet it is placed, plays the death sound and stands in
    // Dead.
    EXPECT_EQ(plates->Info("2_1"), nullptr);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"dead"}));
    EXPECT_EQ(pets->PetsViews.at("2_1")->Fsm->ActiveStateName(), "Dead");
    // The skill bar and the spell book get the own team and every battle scroll.
    EXPECT_EQ(Bar(), "0:skills/bite 1:skills/bite");
    EXPECT_EQ(Spells(), (std::vector<std::string>{"scroll_fire", "scroll_ice"}));
    EXPECT_EQ(battle->CurrentBattleCreaturesCharacters().size(), 4u);

    // Hiding the screen is counted and not just flagged, so that a second report would fail the
    // test.
    int hidden = 0;
    battle->OnLoadingScreenHidden.Add([&] { ++hidden; });
    presenter->ShowMapCallback();
    ASSERT_TRUE(presenter->RestartBattleCallback);
    // The screen takes its time to go, so this waits up to 10 s of game time for the report.
    ASSERT_TRUE(RunUntil([&] { return hidden > 0; }, {10.0}));
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(ErrorShown());
}

TEST_F(BattleTest, ATemplateOrArenaThatDoesNotLoadEndsTheBuildingWithTheErrorWindow) {
    struct Case {
        std::vector<std::string> prefabs;
        std::string arena;
    };
    // The first case fails in the first step, as c_ghost is in no bundle; the second gets as far
    // as the arena. Both must end alike, with a build that does not report and an error on the
    // screen.
    for (const Case& c : {Case{{"c_wolf", "c_ghost"}, "arena_forest"}, Case{{"c_wolf"}, "arena_nowhere"}}) {
        SCOPED_TRACE(c.arena);
        // The framework has already set the test up, so that scene is taken down before a new one
        // is made. The last scene is left to the framework's own TearDown.
        TearDown();
        SetUp();
        EXPECT_FALSE(BuildField(c.prefabs, c.arena));
        EXPECT_TRUE(ErrorShown()) << Host().LogText();
        // The loading screen stays up behind the window.
        EXPECT_EQ(VLoadingScreen::Instance()->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    }
}

TEST_F(BattleTest, AReplacedCreatureTakesItsSlotsPlaceAndPlateAndAnOwnOneRebuildsTheSkillBar) {
    ASSERT_TRUE(BuildField(reply.Prefabs, reply.Arena));
    // These references turn false when their object is destroyed. The view must be gone after the
    // swap, while the plate must be the same object with new numbers.
    const Ref<PetView> old = pets->PetsViews.at("1_1");
    const Ref<PetInfo> plate = plates->Info("1_1");

    Play(R"({"atom":"CreatureReplace","creature":{"id":"c_wolf","name":"creature_wolf","level":5,"health":50,
        "base_health":80,"slot":{"team_id":1,"slot_id":1},"activeSkills":[{"id":"howl","skill_index":0}],
        "status_effects":[]}})",
         3);
    RunFrames(1);
    EXPECT_FALSE(old);
    PetView* fresh = pets->PetsViews.at("1_1").Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->transform()->position(), engine::Vector3(2, 0, -4));
    EXPECT_TRUE(fresh->IsFriendly());
    EXPECT_EQ(plates->Info("1_1"), plate.Get());
    EXPECT_EQ(plate->Health(), 50);
    EXPECT_EQ(plate->MaxHealth(), 80);
    EXPECT_EQ(Bar(), "0:skills/bite 1:skills/howl");
    // The stored team is updated as well, not just the view; a later refresh or rebuild of the bar
    // works from it.
    EXPECT_EQ(battle->SelfTeam().at(1).Level, 5);

    // An opponent's replacement leaves the skill bar alone.
    Play(R"({"atom":"CreatureReplace","creature":{"id":"c_wolf","level":4,"health":40,"base_health":40,
        "slot":{"team_id":2,"slot_id":0},"status_effects":[]}})",
         4);
    EXPECT_EQ(Bar(), "0:skills/bite 1:skills/howl");
    EXPECT_EQ(pets->PetsViews.at("2_0")->transform()->position(), engine::Vector3(0, 0, 4));

    // The controller's refresh after it: effects back on the plates, the dead shown dead once.
    Battle::Creatures own = battle->SelfTeam();
    Battle::Creatures opponent = Side(2).BattleCreatures;
    // The creature in slot 2_0 is now dead by the numbers alone. The refresh, not an atom, has to
    // notice this and show its death.
    opponent[0].Health = 0;
    // The creature sent dead has played its death and is put away; it is not killed again.
    pets->PetsViews.at("2_1")->gameObject()->SetActive(false);
    RunFrames(1);
    // The noting machines go in only now, so the trace holds what the refresh sends and nothing
    // from the replacements before it.
    NoteMachines();
    presenter->OnUpdatePets.Raise(own, opponent);
    EXPECT_NE(plates->Info("1_0")->Effect(31), nullptr);
    EXPECT_FALSE(plates->Info("2_0")->gameObject()->activeSelf());
    // The refresh puts effect 31 back and tells both effect machines of it as newly added. Then
    // comes the one death of 2_0, with 0 because no atom's animation stands behind it. 2_1 is
    // missing from the list since its object is inactive.
    EXPECT_EQ(trace, (std::vector<std::string>{"c_wolfEffects SKILL / shield int=31 text=add object=1_0",
                                               "commonEffects SKILL / shield int=31 text=add object=1_0",
                                               "2_0 PET / DEAD int=0 bite=[]"}));
}

TEST_F(BattleTest, ARestartClearsTheFieldAndKeepsTheTemplates) {
    ASSERT_TRUE(BuildField(reply.Prefabs, reply.Arena));
    presenter->ShowMapCallback();
    // The turn number is static and outlives the view, so the restart has to put it back to 0
    // itself.
    Battle::TurnNumber = 3;
    // The maps are emptied by the restart, so the machines' objects are remembered beforehand to
    // see that they are destroyed and not just dropped. There are two effect machines and one
    // scroll machine.
    std::vector<Ref<GameObject>> machines;
    for (const auto* kind : {&battle->EffectsFsms(), &battle->ScrollsFsms()})
        for (const auto& [key, machine] : *kind) machines.emplace_back(machine->gameObject());
    ASSERT_EQ(machines.size(), 3u);

    presenter->RestartBattleCallback();
    EXPECT_EQ(Battle::TurnNumber, 0);
    EXPECT_TRUE(pets->PetsViews.empty());
    // 2_1 is not asked for, because it had no plate to begin with.
    for (const char* key : {"1_0", "1_1", "2_0"}) EXPECT_EQ(plates->Info(key), nullptr) << key;
    EXPECT_EQ(Bar(), "");
    EXPECT_TRUE(battle->EffectsFsms().empty());
    EXPECT_TRUE(battle->ScrollsFsms().empty());
    // No frame has run since the restart, so this holds only if the objects go at once. A new
    // field built right after it meets none of the old machines.
    for (const auto& machine : machines) EXPECT_FALSE(machine);
    EXPECT_EQ(battle->PreloadedPets().size(), 1u);
}

TEST_F(BattleTest, ARefusalShowsItsTextOnTheCanvasUntilItsAnimationEnds) {
    presenter->OnServerSideError.Raise("Not enough mana");
    // The refusal is copied onto the canvas the skill bar stands on, and the copy carries the
    // template's name with "(Clone)".
    Transform* under = skillBar->canvas->transform()->Find("Refusal(Clone)");
    ASSERT_NE(under, nullptr);
    GameObject* shown = under->gameObject();
    EXPECT_EQ(shown->GetComponentInChildren<engine::Text>()->text(), "Not enough mana");
    const Ref<GameObject> alive(shown);
    // This is the message the end of the text's animation sends. The copy must go within the call,
    // without waiting for a frame.
    shown->SendMessage("AnimationEndsHandle");
    EXPECT_FALSE(alive);
}

TEST_F(BattleTest, AGoneViewLeavesNoHooksAndHearsNoMoreEvents) {
    ASSERT_TRUE(BuildField(reply.Prefabs, reply.Arena));
    presenter->ShowMapCallback();
    // Only the view's component is destroyed. The player on the same object lives on and still
    // raises its events, so the checks below show that the view has unsubscribed.
    engine::Object::Destroy(battle);
    RunFrames(1);
    EXPECT_FALSE(presenter->InstantiateTeamsCallback);
    EXPECT_FALSE(presenter->LoadMapCallback);
    EXPECT_FALSE(presenter->ShowMapCallback);
    EXPECT_FALSE(presenter->RestartBattleCallback);
    Play(R"({"atom":"Damage","id":"bite","target":{"team_id":2,"slot_id":0},"type":"Fire","value":30})", 5);
    presenter->OnServerSideError.Raise("late");
    EXPECT_TRUE(Texts().empty());
    // The plate still reads 90; a view that went on listening would have taken off the 30.
    EXPECT_EQ(plates->Info("2_0")->Health(), 90);
}

TEST_F(BattleTest, APlayersPlateIsNeverAnNpcsAndASinglePlayerOpponentIs) {
    std::vector<engine::Image*> avatars;
    for (const char* plate : {"_playerInfo", "_opponentInfo"}) {
        GameObject* object = GameObject::Create(plate);
        auto* presenter = object->AddComponent<UserPresenter>();
        avatars.push_back(GameObject::Create("Avatar", object->transform())->AddComponent<engine::Image>());
        presenter->Configure(GameObject::Create("Name", object->transform())->AddComponent<engine::Text>(),
                             avatars.back(), nullptr, nullptr, {});
        SetField(*battle, plate, presenter);
    }
    // Both ids are negative, so the id alone cannot decide who is an NPC. The own player keeps the
    // avatar folder even with -1, and the opponent with -5 gets the creature folder.
    SubclassUser own, opponent;
    own.Uid = -1;
    own.Nick = "Dev";
    own.Avatar = "hero";
    opponent.Uid = -5;
    opponent.Nick = "npc_wolf_pack";
    opponent.Avatar = "wolf";
    // The status is set to the own turn first, so the last check proves that setting up the
    // players takes it back.
    turnStatus->SetIsTurn(true);
    battle->SetupPlayers(own, 12, opponent, 0);
    EXPECT_EQ(avatars[0]->sprite()->name(), "avatars/hero");
    EXPECT_EQ(avatars[1]->sprite()->name(), "creature/wolf");
    EXPECT_FALSE(turnStatus->IsTurn());
}

TEST_F(BattleTest, TheHistoryStripShowsTheModelsEntriesAndPicksThem) {
    auto item = std::make_shared<MHistoryItem>();
    history->AddItem(item);
    // The strip knows entries only by index; the view must turn index 0 into the model's item and
    // set it as hovered.
    strip->OnHoveredItem.Raise(0);
    EXPECT_EQ(history->HoveredItem().Value(), item);
    battle->SetIsPetInfoAllowed(false);
    EXPECT_FALSE(strip->Interacteble);
}

// One atom at a time on a freshly built field: what the machines, the plates, the texts,
// the sounds and the turn timer show after it.
TEST_F(BattleTest, EachEventOfTheAtomPlayerShowsOnTheField) {
    // One event and all that must follow from it. The three lists are compared in full, so an
    // empty list means that nothing of that kind may happen. `check` looks at what lists do not
    // cover, such as plates, and may be null.
    struct Row {
        std::string name;
        std::function<void(BattleTest&)> play;
        std::vector<std::string> machines;
        std::vector<std::string> texts;
        std::function<void(BattleTest&)> check;
        std::vector<std::string> sounds;
    };
    // The JSON is copied into the returned function, as the row outlives the call that made it.
    // Each of these atoms plays with id 42, which then shows in the trace only where the animation
    // id is passed on.
    auto atom = [](std::string json) { return [json](BattleTest& t) { t.Play(json, 42); }; };
    // The numbers follow from the connect reply: 2_0 starts at 90, so 30 damage leaves 60, and 1_1
    // starts at 70, so a heal of 20 makes 90. The first row's target list takes only hits with the
    // skill's own id: "bite" at 2_0 and 2_1 is in it, "claw" at 1_1 is not.
    const std::vector<Row> rows = {
        {"skill with its bite's targets",
         atom(R"({"atom":"Skill","attacker":{"team_id":1,"slot_id":0},"skill_id":"bite","skill_index":2,
             "skill_target":{"team_id":2,"slot_id":0},"sub":[
               {"atom":"Damage","action":"Damage","id":"bite","target":{"team_id":2,"slot_id":0},"value":9},
               {"atom":"Damage","action":"Damage","id":"bite","target":{"team_id":2,"slot_id":1},"value":9},
               {"atom":"Damage","action":"Damage","id":"claw","target":{"team_id":1,"slot_id":1},"value":9}]})"),
         {"1_0 PET / ATTACK2 int=42 bite=[2_0,2_1]", "1_0 PET / 2 int=42 bite=[2_0,2_1]",
          "1_0 PET / ATTACKbite int=42 bite=[2_0,2_1]", "1_0 PET / bite int=42 bite=[2_0,2_1]"},
         {},
         nullptr,
         {}},
        {"critical fire damage",
         atom(R"({"atom":"Damage","id":"bite","target":{"team_id":2,"slot_id":0},"type":"Fire","value":30,
             "value_text":"","is_critical":true})"),
         {"c_wolfEffects SKILL / bite int=0 object=2_0", "commonEffects SKILL / bite int=0 object=2_0"},
         {"30 line 1 _fire critical"},
         [](BattleTest& t) { EXPECT_EQ(t.plates->Info("2_0")->Health(), 60); },
         {}},
        {"heal",
         atom(R"({"atom":"Heal","id":"mend","target":{"team_id":1,"slot_id":1},"value":20})"),
         {"c_wolfEffects SKILL / mend int=0 object=1_1", "commonEffects SKILL / mend int=0 object=1_1"},
         {"20 line 1 _healing"},
         [](BattleTest& t) { EXPECT_EQ(t.plates->Info("1_1")->Health(), 90); },
         {}},
        {"miss",
         atom(R"({"atom":"Miss","id":"bite","target":{"team_id":2,"slot_id":0},"message":"Missed"})"),
         {},
         {"Missed line 1 _physical"},
         nullptr,
         {}},
        {"effect added",
         atom(R"({"atom":"EffectAdd","id":"burn","target":{"team_id":2,"slot_id":0},"unique_id":7,"type":"debuff",
             "count":1,"turns":2,"icon":"burn","is_skill":true})"),
         {"c_wolfEffects SKILL / burn int=7 text=add object=2_0", "commonEffects SKILL / burn int=7 text=add object=2_0"},
         {},
         [](BattleTest& t) { EXPECT_NE(t.plates->Info("2_0")->Effect(7), nullptr); },
         {}},
        {"effect modified without stacking",
         atom(R"({"atom":"EffectModify","id":"shield","target":{"team_id":1,"slot_id":0},"unique_id":31,
             "count":3,"turns":1,"stacked":false})"),
         {},
         {},
         [](BattleTest& t) { EXPECT_NE(t.plates->Info("1_0")->Effect(31), nullptr); },
         {}},
        {"effect stacked",
         atom(R"({"atom":"EffectModify","id":"shield","target":{"team_id":1,"slot_id":0},"unique_id":31,
             "count":3,"turns":1,"stacked":true})"),
         {"c_wolfEffects SKILL / shield int=31 text=modify object=1_0",
          "commonEffects SKILL / shield int=31 text=modify object=1_0"},
         {},
         nullptr,
         {}},
        {"effect ended",
         atom(R"({"atom":"EffectEnd","target":{"team_id":1,"slot_id":0},"uid":31})"),
         {},
         {},
         [](BattleTest& t) { EXPECT_EQ(t.plates->Info("1_0")->Effect(31), nullptr); },
         {}},
        {"death",
         atom(R"({"atom":"CreatureDead","target":{"team_id":2,"slot_id":0}})"),
         {"2_0 PET / DEAD int=42 bite=[]"},
         {},
         [](BattleTest& t) { EXPECT_FALSE(t.plates->Info("2_0")->gameObject()->activeSelf()); },
         {"dead"}},
        {"dispel",
         atom(R"({"atom":"Dispel","id":"purge","target":{"team_id":1,"slot_id":0}})"),
         {"c_wolfEffects SKILL / purge int=0 object=1_0", "commonEffects SKILL / purge int=0 object=1_0"},
         {},
         nullptr,
         {}},
        {"scroll with an effect, then one without",
         [](BattleTest& t) {
             t.Play(R"({"atom":"Scroll","scroll_id":"scroll_fire","scroll_index":0,
                 "scroll_target":{"team_id":2,"slot_id":0}})",
                    11);
             t.Play(R"({"atom":"Scroll","scroll_id":"scroll_ice","scroll_index":1,
                 "scroll_target":{"team_id":2,"slot_id":0}})",
                    12);
         },
         {"scroll_fire SCROLL / START int=11 object=2_0"},
         {},
         nullptr,
         {}},
        {"turn timer",
         [](BattleTest& t) { t.player->OnMultiplayerTurnTimer.Raise(20, 60); },
         {},
         {},
         [](BattleTest& t) {
             EXPECT_TRUE(t.timerLabel->gameObject()->activeSelf());
             // The event gives the time passed and the length of the turn, and the label shows
             // what is left: 60 - 20 = 40.
             EXPECT_EQ(t.timerLabel->text(), "40");
         },
         {}},
        {"characteristics",
         [](BattleTest& t) { t.player->OnChangeBattleCreaturesCharacters.Raise(t.Side(2).BattleCreatures); },
         {},
         {},
         [](BattleTest& t) { EXPECT_EQ(t.battle->CurrentBattleCreaturesCharacters().size(), 2u); },
         {}},
        {"a slot with no creature",
         atom(R"({"atom":"Miss","id":"bite","target":{"team_id":2,"slot_id":2},"message":"Missed"})"),
         {},
         {},
         [](BattleTest& t) { EXPECT_TRUE(t.Logged("no pet view in slot 2_2 for a miss text")); },
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(BuildField(reply.Prefabs, reply.Arena));
        NoteMachines();
        // The death sound of the creature sent dead has ended.
        RunFor({1.0});
        // Building the field has played the death sound already. Without clearing the records,
        // that sound would be in each row's list.
        engine::AudioMixer::Instance().Clear();
        row.play(*this);
        EXPECT_EQ(trace, row.machines);
        EXPECT_EQ(TextLines(), row.texts);
        EXPECT_EQ(Sounds(), row.sounds);
        if (row.check) row.check(*this);
    }
}

TEST_F(BattleTest, QuickTextsAtOneCreatureStackAndAPauseStartsAgain) {
    ASSERT_TRUE(BuildField(reply.Prefabs, reply.Arena));
    for (double wait : {0.0, 0.4, 0.4, 1.2}) {
        RunFor({wait});
        Play(R"({"atom":"Damage","id":"bite","target":{"team_id":2,"slot_id":0},"type":"Physical","value":1})", 5);
    }
    Play(R"({"atom":"Miss","id":"bite","target":{"team_id":1,"slot_id":0},"message":"Missed"})", 6);
    std::vector<int> lines;
    for (VPoppingText* text : Texts()) lines.push_back(text->NumberInLine());
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 1, 1}));
}

// The field built, the skill bar and the book button as the scene holds them, the banner and
// marker templates, and the controller's part played by the test: it highlights a picked-up
// skill's targets (its handler runs after the view's), offers a chosen scroll's targets and
// answers the end of the turn when the test says so.
class BattleTurnTest : public BattleTest {
public:
    // The field is built before the turn's parts are added, because the colliders go onto its
    // creatures. A failure in here keeps the test body from running.
    void SetUp() override {
        BattleTest::SetUp();
        ASSERT_TRUE(BuildField(reply.Prefabs, reply.Arena)) << Host().LogText();
        GameObject* templates = GameObject::Create("TurnTemplates");
        templates->SetActive(false);
        GameObject* banner = GameObject::Create("YourTurn", templates->transform());
        banner->AddComponent<VYourTurn>();
        SetField(*battle, "_yourTurnTemplate", banner);
        // The marker is one live object that moves to the creature pointed at, so it stands in the
        // scene, hidden, and not among the templates.
        marker = GameObject::Create("Marker");
        marker->AddComponent<TargetMarker>();
        marker->SetActive(false);
        SetField(*battle, "_targetMarker", marker);
        GameObject* arcObject = GameObject::Create("Arc");
        arcObject->SetActive(false);
        arc = arcObject->AddComponent<ChoosingTarget>();
        SetField(*battle, "_lineRenderer", arc);
        bookButton = GameObject::Create("BookButton")->AddComponent<VSpellBookButton>();
        SetField(*battle, "_spellBookButton", bookButton);
        GameObject* hint = GameObject::Create("EndTurnHint", turnStatus->transform());
        hint->SetActive(false);
        SetField(*turnStatus, "_endTurnAnimation", hint->AddComponent<engine::Animation>());
        // The creatures can be hit by the pointer.
        for (const auto& [key, view] : pets->PetsViews) view->gameObject()->AddComponent<engine::BoxCollider>();

        skillBar->bar->OnHighlightTargets().Add(
            [this](const std::optional<SubclassSlot>& caster, int index, bool simple) {
                // No caster means that the drag has ended. The targets are taken down and an empty
                // highlight resets the rest, which is what the drag test checks after letting go.
                if (!caster) {
                    battle->DisableTargets();
                    battle->HighlightTargets({}, std::nullopt, false);
                    return;
                }
                // The caster's slot and the skill's index together pick the skill. The team is not
                // compared, as the list holds only the own team's skills. If none matches, nothing
                // is highlighted.
                for (const SubclassSkills& skill : skills)
                    if (skill.Slot.SlotId == caster->SlotId && skill.SkillIndex == index)
                        battle->HighlightTargets(skill.Targets, caster, simple);
            });
        battle->OnAbilityWithTargetUsed.Add(
            [this](const SubclassSlot& target) { used.push_back(SubclassSlotExt::ToSlotString(target)); });
        // Whatever scroll is picked, the creature in 2_0 is offered as its one target, so a tap
        // elsewhere must not count.
        battle->ScrollPressedCallback = [this](const std::string& id) {
            chosenScrolls.push_back(id);
            battle->ChooseScrollTarget({Slot(2, 0)});
        };
        battle->ScrollTargetPressedCallback = [this](const SubclassSlot& target) {
            scrollTargets.push_back(SubclassSlotExt::ToSlotString(target));
        };
        // The answer is kept and not given, so a test can look at the view while the request is
        // under way and then accept it, refuse it or answer twice.
        battle->EndTurnRequestCallback = [this](std::function<void(bool)> answer) {
            endTurnAnswers.push_back(std::move(answer));
        };
        battle->ShowCharactersCallback = [this](const SubclassBattleCreatures& creature) {
            details.push_back(SubclassSlotExt::ToSlotString(*creature.Slot));
        };
        // The event is static and may hold a handler from before, so it is cleared before this one
        // is added.
        Battle::OnTutorialTurn.Clear();
        Battle::OnTutorialTurn.Add([this](int turn, const std::string& mission) {
            // Both the turn passed in and the static number at that moment are noted, which shows
            // whether the count goes up before or after the event.
            tutorialTurns.push_back(std::to_string(turn) + " " + mission + " now " + std::to_string(Battle::TurnNumber));
        });
        Battle::MissionId = "m_1";
        // The sounds go into a list instead of the audio. The function holds this test, so
        // TearDown has to take it out again.
        InterfaceSound::SetPlayer([this](const std::string& sound) { interfaceSounds.push_back(sound); });
        RunFrames(1);
    }

    // The static event, mission and sound player would outlive this object and hold on to it, so
    // they are reset before the base class takes the scene down.
    void TearDown() override {
        Battle::OnTutorialTurn.Clear();
        Battle::MissionId.clear();
        InterfaceSound::SetPlayer(nullptr);
        BattleTest::TearDown();
    }

    // The controls of an own turn, as the controller passes them.
    void Controls(std::vector<SubclassBattleScrolls> scrolls, std::vector<SubclassSkills> skillStates) {
        // The skills are stored first, because the highlight handler looks in this list when a
        // drag starts, and the controls may react as soon as they are updated.
        skills = std::move(skillStates);
        battle->SetAbilitiesActive(true);
        battle->UpdateControls(scrolls, skills);
    }
    static SubclassBattleScrolls Scroll(const std::string& id, bool disable) {
        SubclassBattleScrolls scroll;
        scroll.ScrollId = id;
        scroll.Count = 1;
        scroll.Disable = disable;
        return scroll;
    }
    // A skill of the creature in slot 0 whose one allowed target is the opponent in 2_0.
    SubclassSkills Bite(bool disable = false) const {
        SubclassSkills state = battle_fixtures::SkillBarScene::State(0, 2, disable);
        state.Targets = {Slot(2, 0)};
        return state;
    }

    // An own turn that has started: the banner's animation has ended.
    void OwnTurn() {
        // Announces the turn, gives the banner a frame to appear, reports its animation as ended
        // and gives the view a frame to start the turn. A banner template has to be set, or there
        // is nothing to end.
        presenter->TurnCallback(true);
        RunFrames(1);
        Banner()->ReadyToDestroy();
        RunFrames(1);
    }
    // Looks for the banner under the default canvas, where the view puts it, and returns null when
    // there is no canvas or no banner.
    VYourTurn* Banner() const {
        auto* canvas = CanvasFinder::DefaultCanvas();
        return canvas ? canvas->gameObject()->GetComponentInChildren<VYourTurn>() : nullptr;
    }

    engine::Vector2 ScreenOf(const std::string& key) const {
        return engine::Camera::main()->WorldToScreenPoint(pets->PetsViews.at(key)->transform()->position());
    }
    // Input is read once a frame, so each step gets a frame of its own. Two steps in one frame
    // could hide the first from the code that reads them.
    void Frame(std::function<void()> inject) {
        inject();
        RunFrames(1);
    }
    // Finger 0 drags the first skill button of panel 0 out of the bar to `to`.
    void DragSkillTo(engine::Vector2 to) {
        const engine::Vector2 from = battle_fixtures::SkillBarScene::Centre(0, 0);
        // The finger goes down on the button, moves 20 each way, leaves the bar upwards to y 400
        // and only then goes to the goal, so the button sees a drag and not a jump. It stays down
        // afterwards: the test has to end the touch itself.
        Frame([&] { engine::Input::InjectTouchBegin(0, from); });
        Frame([&] { engine::Input::InjectTouchMove(0, {from.x + 20, from.y + 20}); });
        Frame([&] { engine::Input::InjectTouchMove(0, {from.x + 20, 400}); });
        Frame([&] { engine::Input::InjectTouchMove(0, to); });
    }
    // A tap of the mouse on a creature.
    void Tap(const std::string& key) {
        const engine::Vector2 at = ScreenOf(key);
        Frame([&] { engine::Input::InjectMousePosition({at.x, at.y, 0}); });
        Frame([] { engine::Input::InjectMouseButtonDown(0); });
        Frame([] { engine::Input::InjectMouseButtonUp(0); });
        // The pointer is moved to the corner at the end, so that it does not rest on the creature
        // and affect the next step.
        Frame([] { engine::Input::InjectMousePosition({5, 5, 0}); });
    }
    bool Marked(const std::string& key) const {
        // Inactive children are searched as well, so this tells whether a marker hangs on the
        // creature, not whether it is visible.
        return pets->PetsViews.at(key)->GetComponentInChildren<TargetMarker>(true) != nullptr;
    }
    bool Highlighted(const std::string& key) const {
        const PetView* view = pets->PetsViews.at(key).Get();
        // Either selected effect counts, the enemy's or the friend's. One that has not been made
        // for this creature is null and counts as off.
        return (view->EnemySelected() && view->EnemySelected()->activeSelf()) ||
               (view->FriendSelected() && view->FriendSelected()->activeSelf());
    }
    bool BarDraggable() const { return skillBar->Button(0, 0)->AbilityItem()->IsInteractable; }

    GameObject* marker = nullptr;
    ChoosingTarget* arc = nullptr;
    VSpellBookButton* bookButton = nullptr;
    std::vector<SubclassSkills> skills;
    std::vector<std::string> used, chosenScrolls, scrollTargets, details, tutorialTurns, interfaceSounds;
    std::vector<std::function<void(bool)>> endTurnAnswers;
};

TEST_F(BattleTurnTest, AnOwnTurnStartsWhenItsBannerIsGoneAndCountsTheTutorialTurns) {
    // Two turns in a row show that the end of a turn resets what the next banner needs, and that
    // the count goes on.
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        presenter->TurnCallback(true);
        RunFrames(1);
        ASSERT_NE(Banner(), nullptr);
        EXPECT_FALSE(skillBar->bar->IsVisible());
        EXPECT_FALSE(turnStatus->IsTurn());
        // While the banner is up, only the earlier turns have been announced: 0 in the first round
        // and 1 in the second.
        EXPECT_EQ(tutorialTurns.size(), static_cast<std::size_t>(turn));
        Banner()->ReadyToDestroy();
        RunFrames(1);
        EXPECT_TRUE(skillBar->bar->IsVisible());
        EXPECT_TRUE(turnStatus->IsTurn());
        presenter->TurnCallback(false);
        EXPECT_FALSE(skillBar->bar->IsVisible());
        EXPECT_FALSE(turnStatus->IsTurn());
    }
    // The event passes the number before counting, while the static number has already gone up: 0
    // with 1, then 1 with 2.
    EXPECT_EQ(tutorialTurns, (std::vector<std::string>{"0 m_1 now 1", "1 m_1 now 2"}));
    EXPECT_EQ(interfaceSounds, (std::vector<std::string>{"KestromAudio / Turn", "KestromAudio / Turn"}));
}

TEST_F(BattleTurnTest, TheControlsPrepareTheBookButtonAndTheEndTurnHint) {
    struct Row {
        const char* name;
        std::vector<SubclassBattleScrolls> scrolls;
        bool skillsDisabled;
        SpellBookState state;
        bool onlyEndTurn;
    };
    // The hint shows only when nothing else can be done. In the first row the skill is disabled
    // but a scroll can be used, so there is no hint; in the second both are out, so there is. In
    // the third there are no scrolls, but the skill works.
    const std::vector<Row> rows = {
        {"usable scroll", {Scroll("scroll_fire", false), Scroll("scroll_ice", true)}, true, SpellBookState::Enable, false},
        {"both scrolls disabled", {Scroll("scroll_fire", true), Scroll("scroll_ice", true)}, true,
         SpellBookState::NoManas, true},
        {"no scrolls", {}, false, SpellBookState::NoScrolls, false},
    };
    OwnTurn();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from the enabled state, so a state left by the row before cannot pass
        // for this one's result.
        bookButton->SetCurrentState(SpellBookState::Enable);
        Controls(row.scrolls, {Bite(row.skillsDisabled)});
        EXPECT_EQ(bookButton->CurrentState(), row.state);
        EXPECT_EQ(turnStatus->IsHintShowing(), row.onlyEndTurn);
        EXPECT_EQ(spellBook->Spells().size(), row.scrolls.size());
    }
    // During the other side's turn the prepared state waits for the own turn's banner to end.
    bookButton->SetCurrentState(SpellBookState::OtherPlayerTurn);
    Controls({Scroll("scroll_fire", false)}, {Bite()});
    // The controls have arrived, but the button must not open the book yet. It holds the other
    // side's state through the banner and takes the prepared one when the turn starts.
    EXPECT_EQ(bookButton->CurrentState(), SpellBookState::OtherPlayerTurn);
    presenter->TurnCallback(true);
    RunFrames(1);
    EXPECT_EQ(bookButton->CurrentState(), SpellBookState::OtherPlayerTurn);
    Banner()->ReadyToDestroy();
    RunFrames(1);
    EXPECT_EQ(bookButton->CurrentState(), SpellBookState::Enable);
    // Off stays off.
    battle->SetSpellBookVisible(false);
    Controls({Scroll("scroll_fire", false)}, {Bite()});
    EXPECT_EQ(bookButton->CurrentState(), SpellBookState::Off);
}

TEST_F(BattleTurnTest, ASkillDraggedOntoACreatureHighlightsMarksAndIsUsedOnIt) {
    OwnTurn();
    Controls({}, {Bite()});
    DragSkillTo(ScreenOf("2_0"));
    // The target and the caster highlighted, the marker on the creature under the pointer.
    EXPECT_TRUE(Highlighted("2_0"));
    EXPECT_TRUE(Highlighted("1_0"));
    // The own creature in 1_1 is neither caster nor target and stays plain.
    EXPECT_FALSE(Highlighted("1_1"));
    EXPECT_TRUE(Marked("2_0"));
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_EQ(pets->CurrentPossibleTargets().size(), 1u);
    // The arc from the caster to the creature under the pointer.
    EXPECT_TRUE(arc->gameObject()->activeSelf());
    EXPECT_EQ(arc->transform()->position(), pets->PetsViews.at("1_0")->transform()->position());
    EXPECT_EQ(arc->Target(), pets->PetsViews.at("2_0")->transform());

    // Letting go over the creature uses the skill on it. The frame after that lets the end of the
    // drag clear the field.
    Frame([&] { engine::Input::InjectTouchEnd(0, ScreenOf("2_0")); });
    RunFrames(1);
    EXPECT_EQ(used, (std::vector<std::string>{"2_0"}));
    // The drag's end took the highlighting and the markers away.
    EXPECT_FALSE(Highlighted("2_0"));
    EXPECT_FALSE(Marked("2_0"));
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(arc->gameObject()->activeSelf());
}

TEST_F(BattleTurnTest, ASimpleSkillMarksEveryTargetAtItsOwnSizeAndTapsOutsideTheTurnShowNothing) {
    // The creature is scaled so that a marker hung on it would be stretched too. To keep its size
    // the marker gets the inverse: 1/2 = 0.5 and 1/4 = 0.25. The z axis is 0 and has no inverse,
    // so it stays 1.
    pets->PetsViews.at("1_1")->transform()->SetLocalScale({2.0f, 4.0f, 0.0f});
    // The last argument asks for the simple way: both targets get a marker at once, while the
    // caster gets none and no effect is switched on.
    battle->HighlightTargets({Slot(2, 0), Slot(1, 1)}, Slot(1, 0), true);
    EXPECT_TRUE(Marked("2_0"));
    EXPECT_TRUE(Marked("1_1"));
    EXPECT_FALSE(Marked("1_0"));
    EXPECT_FALSE(Highlighted("2_0"));
    // The arc and the possible targets stay as they were.
    EXPECT_FALSE(arc->gameObject()->activeSelf());
    EXPECT_TRUE(pets->CurrentPossibleTargets().empty());
    auto* copy = pets->PetsViews.at("1_1")->GetComponentInChildren<TargetMarker>(true);
    EXPECT_TRUE(copy->IsSelectedCreature());
    EXPECT_TRUE(copy->gameObject()->activeSelf());
    // A zero axis keeps the marker's own size rather than dividing by zero.
    EXPECT_EQ(copy->transform()->localScale(), engine::Vector3(0.5f, 0.25f, 1.0f));
    battle->DisableTargets();
    EXPECT_FALSE(Marked("2_0"));
    EXPECT_FALSE(Marked("1_1"));

    // A tap is first tried while details are not allowed and then the same tap while they are, so
    // the empty list is not just a tap that missed.
    battle->SetIsPetInfoAllowed(false);
    Tap("2_0");
    EXPECT_TRUE(details.empty());
    battle->SetIsPetInfoAllowed(true);
    Tap("2_0");
    EXPECT_EQ(details, (std::vector<std::string>{"2_0"}));
}

TEST_F(BattleTurnTest, ARefusedSkillUseGivesTheButtonsBackAsTheControlsLeftThem) {
    OwnTurn();
    // One skill can be used and one cannot. Giving the controls back must restore this difference
    // and not simply switch on both.
    Controls({}, {Bite(), battle_fixtures::SkillBarScene::State(1, 1, true)});
    // The controller stops the drags while the use is on its way; the server refuses.
    battle->SetAbilitiesActive(false);
    ASSERT_FALSE(BarDraggable());
    presenter->OnServerSideError.Raise("Not now");
    RunFrames(1);
    EXPECT_TRUE(BarDraggable());
    EXPECT_FALSE(skillBar->Button(1, 0)->AbilityItem()->IsInteractable);
    // The player can aim again.
    DragSkillTo(ScreenOf("2_0"));
    Frame([&] { engine::Input::InjectTouchEnd(0, ScreenOf("2_0")); });
    RunFrames(1);
    EXPECT_EQ(used, (std::vector<std::string>{"2_0"}));
}

TEST_F(BattleTurnTest, AChosenScrollTakesTheNextTapOnATargetAndADragCancelsIt) {
    OwnTurn();
    Controls({Scroll("scroll_fire", false)}, {Bite()});
    int raised = 0;
    // The event is static, so this handler, which holds a local variable, is disposed of at the
    // end of the test.
    auto counting = Battle::OnScrollChoosed.Add([&] { ++raised; });
    // Picked twice before a target: taps are redirected once.
    battle->ScrollChoosedHandle("scroll_fire");
    battle->ScrollChoosedHandle("scroll_fire");
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(chosenScrolls, (std::vector<std::string>{"scroll_fire", "scroll_fire"}));
    EXPECT_TRUE(battle->ScrollChoosingMode());
    EXPECT_TRUE(Highlighted("2_0"));
    // A creature that is no target is neither the scroll's nor shown.
    Tap("2_1");
    EXPECT_TRUE(scrollTargets.empty());
    EXPECT_TRUE(details.empty());
    Tap("2_0");
    EXPECT_EQ(scrollTargets, (std::vector<std::string>{"2_0"}));
    EXPECT_TRUE(details.empty());
    EXPECT_FALSE(battle->ScrollChoosingMode());
    // Both the redirected tap and the filter on targets must end with the choice, or later taps
    // would go to a scroll already used.
    EXPECT_FALSE(pets->FilterTargetsOnPress);
    EXPECT_FALSE(Highlighted("2_0"));
    // Taps show the creatures' details again.
    Tap("2_0");
    EXPECT_EQ(details, (std::vector<std::string>{"2_0"}));

    // Dragging a skill out while a scroll's target is chosen cancels the scroll.
    battle->ScrollChoosedHandle("scroll_fire");
    ASSERT_TRUE(battle->ScrollChoosingMode());
    // The drag goes to an empty place, so that it cancels the scroll without using the skill on
    // anyone.
    DragSkillTo({700, 600});
    EXPECT_FALSE(battle->ScrollChoosingMode());
    Frame([&] { engine::Input::InjectTouchEnd(0, {700, 600}); });
    details.clear();
    Tap("2_0");
    // The count stays at the one use from before: the cancelled scroll does not take this tap, and
    // the creature's details open instead.
    EXPECT_EQ(scrollTargets.size(), 1u);
    EXPECT_EQ(details, (std::vector<std::string>{"2_0"}));
    counting.Dispose();
}

TEST_F(BattleTurnTest, ARefusedEndOfTurnGivesTheControlsBackAndARetryEndsIt) {
    OwnTurn();
    Controls({Scroll("scroll_fire", false)}, {Bite()});
    bookButton->SetCurrentState(SpellBookState::Enable);
    turnStatus->EmulatePressed();
    ASSERT_EQ(endTurnAnswers.size(), 1u);
    // The bar goes as soon as the turn's end is asked for, before the answer, so that no skill can
    // be used in between.
    EXPECT_FALSE(skillBar->bar->IsVisible());
    endTurnAnswers[0](false);
    EXPECT_TRUE(skillBar->bar->IsVisible());
    EXPECT_TRUE(turnStatus->IsTurn());
    // A second answer to the same request changes nothing.
    endTurnAnswers[0](true);
    EXPECT_TRUE(skillBar->bar->IsVisible());

    turnStatus->EmulatePressed();
    ASSERT_EQ(endTurnAnswers.size(), 2u);
    endTurnAnswers[1](true);
    EXPECT_FALSE(skillBar->bar->IsVisible());
    EXPECT_EQ(bookButton->CurrentState(), SpellBookState::OtherPlayerTurn);
    EXPECT_TRUE(pets->CurrentPossibleTargets().empty());

    // In a replay the press asks nothing.
    BattleCacheService::Instance().IsReplay = true;
    OwnTurn();
    turnStatus->EmulatePressed();
    // The flag sits in a shared instance and is put back right after the press, before the check
    // can fail, so later tests do not run as a replay.
    BattleCacheService::Instance().IsReplay = false;
    EXPECT_EQ(endTurnAnswers.size(), 2u);
}

TEST_F(BattleTurnTest, TheBookButtonOpensTheBookOnlyWhenEnabled) {
    int activated = 0;
    auto counting = Battle::OnSpellBookActivated.Add([&] { ++activated; });
    bookButton->SetCurrentState(SpellBookState::Off);
    battle->SpellsBookPressedHandle();
    // Off is the one state in which a press is logged, as the button should not be there to press.
    // The other three refuse it quietly, and none of the four raises the event.
    EXPECT_TRUE(HasLog("Spellbook is off, but click"));
    for (SpellBookState state : {SpellBookState::NoManas, SpellBookState::NoScrolls, SpellBookState::OtherPlayerTurn}) {
        bookButton->SetCurrentState(state);
        battle->SpellsBookPressedHandle();
    }
    EXPECT_EQ(activated, 0);
    bookButton->SetCurrentState(SpellBookState::Enable);
    battle->SpellsBookPressedHandle();
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(interfaceSounds, (std::vector<std::string>{"KestromAudio / SpellBookOpen"}));
    counting.Dispose();
}

TEST_F(BattleTurnTest, DialogsWithoutLinesEndAtOnceWithTheBookEnabled) {
    OwnTurn();
    bookButton->SetCurrentState(SpellBookState::Off);
    // No list and an empty list must act alike, so both go through the same checks.
    for (const auto& lines : {std::optional<std::vector<SubclassDialogs>>{}, std::optional(std::vector<SubclassDialogs>{})}) {
        int called = 0, values = 0;
        bool completed = false;
        // Asking for the routine only describes it; the subscription starts it. With no lines it
        // then calls back, gives one value and completes within the subscribing call, without a
        // frame.
        rx::Observable<rx::Unit> routine = battle->ShowDialogsRoutine(lines, [&] { ++called; });
        // Nothing happens before the subscription.
        EXPECT_TRUE(skillBar->bar->IsVisible());
        EXPECT_EQ(called, 0);
        auto subscription = routine.Subscribe([&](rx::Unit) { ++values; }, nullptr, [&] { completed = true; });
        EXPECT_EQ(called, 1);
        EXPECT_EQ(values, 1);
        EXPECT_TRUE(completed);
        EXPECT_FALSE(skillBar->bar->IsVisible());
        EXPECT_EQ(bookButton->CurrentState(), SpellBookState::Enable);
        // The button and the bar are put back, so that the second round sees them change too.
        bookButton->SetCurrentState(SpellBookState::Off);
        skillBar->bar->SetIsVisible(true);
    }
}

TEST_F(BattleTurnTest, TheResultWindowIsMadeOverTheCanvasWithItsCloseCallback) {
    GameObject* templates = GameObject::Create("ResultTemplates");
    templates->SetActive(false);
    // The window's template needs a rectangle, as its copy is placed on the canvas among other
    // interface elements.
    auto* root = engine::testing::MakeRect("Result", templates->transform(), engine::Rect(0, 0, 100, 100));
    root->gameObject()->AddComponent<VReward>();
    SetField(*battle, "_rewardTemplate", root->gameObject());
    int closed = 0;
    VReward* window = battle->CreateRewardWindow(true, [&] { ++closed; });
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->transform()->parent(), CanvasFinder::DefaultCanvas()->transform());
    ASSERT_TRUE(window->OnClosePressedCallback);
    window->OnClosePressedCallback();
    EXPECT_EQ(closed, 1);
    // A won single-player battle leaves the rate-us flag alone.
    EXPECT_FALSE(DataStorageService::Instance().HasKey(Battle::RATE_US_PVP_WON, false));
}

TEST_F(BattleTurnTest, DialogLinesPlayInTheirWindowWhichGoesWhenTheyAreDone) {
    // The list is shared with the loader function, which outlives this scope, so the sprites last
    // as long as the loader that hands out references to them.
    auto assets = std::make_shared<std::vector<std::unique_ptr<engine::SpriteAsset>>>();
    InterfaceIcons::SetSpriteLoader([assets](const std::string& icon) {
        assets->push_back(std::make_unique<engine::SpriteAsset>(engine::Sprite::Create(icon, engine::Vector2{8, 8})));
        return rx::Observable<engine::Ref<engine::SpriteAsset>>::Return(engine::Ref<engine::SpriteAsset>(assets->back().get()));
    });
    GameObject* templates = GameObject::Create("DialogTemplates");
    templates->SetActive(false);
    SetField(*battle, "_dialogsTemplate", test_support::MakeDialogsTemplate(templates->transform()));

    OwnTurn();
    SubclassDialogs line;
    line.Side = 1;
    line.Character = "elder";
    line.Text = "line_text";
    line.Icon = "npc/elder";
    int called = 0, values = 0;
    bool completed = false;
    auto subscription = battle->ShowDialogsRoutine(std::vector<SubclassDialogs>{line}, [&] { ++called; })
                            .Subscribe([&](rx::Unit) { ++values; }, nullptr, [&] { completed = true; });
    RunFrames(2);
    EXPECT_FALSE(skillBar->bar->IsVisible());
    // While the lines play, the book is off and the bar hidden, unlike the case without lines,
    // where the book is enabled at once.
    EXPECT_EQ(bookButton->CurrentState(), SpellBookState::Off);
    auto* shown = CanvasFinder::DefaultCanvas()->gameObject()->GetComponentInChildren<VDialogs>();
    ASSERT_NE(shown, nullptr);
    // This reference turns false when the window is destroyed, which the last checks ask for.
    const Ref<GameObject> window(shown->gameObject());
    EXPECT_TRUE(window->activeSelf());
    shown->NextPressedHandle();
    RunFor({0.2});
    // The only line is done, but the window is still hiding: the callback must wait for the hide
    // delay, which the next step runs past by 0.1 s.
    EXPECT_EQ(called, 0);
    RunFor({VDialogs::HIDE_DELAY + 0.1});
    EXPECT_EQ(called, 1);
    EXPECT_EQ(values, 1);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(window);
    EXPECT_EQ(bookButton->CurrentState(), SpellBookState::Enable);
    // The bar waits for the controller's next turn.
    EXPECT_FALSE(skillBar->bar->IsVisible());
}

TEST_F(BattleTurnTest, TheControllersTurnActionsReachTheViewThroughTheHooksItSets) {
    presenter->TurnCallback(true);
    RunFrames(1);
    Banner()->ReadyToDestroy();
    RunFrames(1);
    ASSERT_TRUE(skillBar->bar->IsVisible());

    presenter->ChangeSpellBookStateHandle(true);
    EXPECT_EQ(bookButton->CurrentState(), SpellBookState::Enable);
    presenter->ChangeSpellBookStateHandle(false);
    EXPECT_EQ(bookButton->CurrentState(), SpellBookState::Off);

    presenter->PlayerTurnEndHandle("5");  // any player's turn end
    // The end of a turn also stops the creatures' details from opening, besides hiding the bar.
    EXPECT_FALSE(battle->IsPetInfoAllowed());
    EXPECT_FALSE(skillBar->bar->IsVisible());

    // Gone with the view: the controller's calls reach nothing.
    engine::Object::Destroy(battle->gameObject());
    RunFrames(1);
    EXPECT_FALSE(presenter->PlayerTurnEndCallback);
    EXPECT_FALSE(presenter->UpdateControlsCallback);
}

TEST_F(BattleTurnTest, ATapOpensTheScenesCharacteristicsPanelWithTheCreature) {
    GameObject* panelObject = GameObject::Create("Characteristics");
    panelObject->SetActive(false);
    auto* name = GameObject::Create("Name", panelObject->transform())->AddComponent<engine::Text>();
    auto* panel = panelObject->AddComponent<CreatureBattleCharacterPresenter>();
    SetField(*panel, "_creatureName", name);
    SetField(*battle, "_charatecterPresenter", panel);
    // The fixture's callback would take the tap and note it; without it the view opens its own
    // panel.
    battle->ShowCharactersCallback = nullptr;
    battle->SetIsPetInfoAllowed(true);
    std::string expected;
    // The key is taken from the reply and not written out, and the check below makes sure that one
    // was found; an empty name would make the translation prove nothing.
    for (const auto& creature : Side(2).BattleCreatures)
        if (creature.Slot->SlotId == 0) expected = creature.Name;
    ASSERT_FALSE(expected.empty());
    // The name translated, so the panel shows the translation and not the key.
    SubclassTranslation english;
    english.Key = "en";
    english.LanguageValues = {{expected, "Grey wolf"}};
    LocalizationService::Instance().SetTranslation(english);
    Tap("2_0");
    EXPECT_TRUE(panelObject->activeSelf());
    EXPECT_EQ(name->text(), "Grey wolf");
}

}  // namespace
