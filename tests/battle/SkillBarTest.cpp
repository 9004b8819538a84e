#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/ButtonsPresenter.h"
#include "battle/SkillBarScene.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/events/IDropHandler.h"
#include "engine/events/PointerEventData.h"
#include "engine/math/Color.h"
#include "engine/physics/BoxCollider.h"
#include "net/api/SubclassTranslation.h"
#include "rx/Disposable.h"
#include "support/TestHost.h"

namespace {

using battle_fixtures::SkillBarScene;
using engine::Input;
using engine::Vector2;
using Log = std::vector<std::string>;

Log& Events() {
    static Log log;
    return log;
}

// A creature on the field as far as a drop goes: it takes the drop and names what was dropped.
class CreatureStandIn : public engine::MonoBehaviour, public engine::IDropHandler {
public:
    void OnDrop(engine::PointerEventData& eventData) override {
        Events().push_back("drop " + (eventData.pointerDrag ? eventData.pointerDrag->name() : std::string("none")));
    }
};

// The bar with three creatures: slot 0 with "fireball" (index 2, 3 mana) and "heal" (index 1,
// 2 mana, disabled this turn), slot 1 with "bite", slot 2 with "roar". The bar's events go
// into the log as "targets <slot> skill <index> simple <0|1>", "mana <cost>" and "used".
class SkillBarTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Events().clear();
        scene.emplace();
        SubclassTranslation translation;
        translation.Key = "en";
        translation.LanguageValues = {{"skill_name", "Fireball"}, {"skill_text", "Burns"}};
        LocalizationService::Instance().SetTranslation(translation);

        ButtonsPresenter& bar = *scene->bar;
        hooks.push_back(bar.OnHighlightTargets().Add([](const std::optional<SubclassSlot>& caster, int skill, bool simple) {
            Events().push_back("targets " + (caster ? std::to_string(caster->SlotId) : std::string("none")) +
                               " skill " + std::to_string(skill) + " simple " + std::to_string(simple ? 1 : 0));
        }));
        hooks.push_back(bar.OnHighlightMana().Add([](int mana) { Events().push_back("mana " + std::to_string(mana)); }));
        hooks.push_back(bar.OnAbilityUsed().Add([] { Events().push_back("used"); }));
    }
    void TearDown() override {
        for (auto& hook : hooks) hook.Dispose();
        scene.reset();
        Events().clear();
        EngineTest::TearDown();
    }

    void Build(bool simpleFireball = false) {
        scene->bar->SetupAbilities({SkillBarScene::Pet(0, {SkillBarScene::Skill("fireball", 2, 3, false, simpleFireball),
                                                           SkillBarScene::Skill("heal", 1, 2)}),
                                    SkillBarScene::Pet(1, {SkillBarScene::Skill("bite", 0, 1)}),
                                    SkillBarScene::Pet(2, {SkillBarScene::Skill("roar", 0, 4)})});
        scene->bar->UpdateButtons({SkillBarScene::State(0, 3, false, false, simpleFireball),
                                   SkillBarScene::State(0, 2, true), SkillBarScene::State(1, 1),
                                   SkillBarScene::State(2, 4)});
    }

    // The log of one frame after moving finger 0 there.
    Log MoveTo(Vector2 position) {
        Events().clear();
        Input::InjectTouchMove(0, position);
        RunFrames(1);
        return Events();
    }
    Log Press(Vector2 position) {
        Events().clear();
        Input::InjectTouchBegin(0, position);
        RunFrames(1);
        return Events();
    }
    Log Release(Vector2 position) {
        Events().clear();
        Input::InjectTouchEnd(0, position);
        RunFrames(1);
        return Events();
    }
    std::vector<bool> Draggable() const {
        std::vector<bool> states;
        for (SkillItem* button : scene->bar->AllButtons()) states.push_back(button->AbilityItem()->IsInteractable);
        return states;
    }

    std::optional<SkillBarScene> scene;
    std::vector<rx::Disposable> hooks;
    const Vector2 fireball = SkillBarScene::Centre(0, 0);
    const Vector2 field{450, 400};
};

TEST_F(SkillBarTest, ADragOutOfThePanelAndBackActivatesAndDeactivatesOnceEach) {
    Build();
    AbilityItem* ability = scene->Button(0, 0)->AbilityItem();

    EXPECT_EQ(Press(fireball), Log{});
    EXPECT_TRUE(scene->orbit->IsLocked);  // touching a skill does not turn the view
    // Past the drag threshold: the shining copy follows the pointer as the canvas's last child.
    EXPECT_EQ(MoveTo({fireball.x + 15, fireball.y}), Log{});
    ShiningItem* copy = ability->DraggableItem();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsDragging);
    EXPECT_EQ(copy->transform()->parent(), scene->canvas->transform());
    EXPECT_EQ(copy->transform()->GetSiblingIndex(), scene->canvas->transform()->childCount() - 1);
    EXPECT_TRUE(copy->gameObject()->activeSelf());
    EXPECT_EQ(copy->transform()->position().x, fireball.x + 15);

    // Out of the panel: the caster and skill to highlight, then the cost; the arc takes over
    // from the copy, the button glows and every other button is greyed.
    EXPECT_EQ(MoveTo({65, 300}), (Log{"targets 0 skill 2 simple 0", "mana 3"}));
    EXPECT_FALSE(copy->gameObject()->activeSelf());
    EXPECT_TRUE(scene->Button(0, 0)->transform()->GetChild(0)->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(Draggable(), (std::vector<bool>{true, false, false, false, false, false, false, false, false}));
    EXPECT_EQ(scene->Button(1, 0)->IconImage()->color(), engine::Color::gray);
    EXPECT_EQ(MoveTo({80, 400}), Log{});

    // Back in: the aim ends and each button gets back what it had (the disabled heal and the
    // empty buttons stay grey).
    EXPECT_EQ(MoveTo({70, 50}), (Log{"mana 0", "targets none skill -2147483648 simple 0"}));
    EXPECT_TRUE(copy->gameObject()->activeSelf());
    EXPECT_FALSE(scene->Button(0, 0)->transform()->GetChild(0)->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(Draggable(), (std::vector<bool>{true, false, false, true, false, false, true, false, false}));
    EXPECT_EQ(scene->Button(1, 0)->IconImage()->color(), engine::Color::white);

    EXPECT_EQ(MoveTo({65, 300}), (Log{"targets 0 skill 2 simple 0", "mana 3"}));
    // A targeted skill released over nothing only ends the aim.
    EXPECT_EQ(Release({80, 400}), (Log{"mana 0", "targets none skill -2147483648 simple 0"}));
    EXPECT_EQ(ability->DraggableItem(), nullptr);
    EXPECT_FALSE(scene->orbit->IsLocked);
}

TEST_F(SkillBarTest, ATargetedSkillDroppedOnACreatureReachesItWhileTheAimStillStands) {
    Build();
    engine::GameObject* creature = engine::GameObject::Create("Creature");
    creature->transform()->SetPosition({0, 0, 5});
    creature->AddComponent<engine::BoxCollider>();
    creature->AddComponent<CreatureStandIn>();
    const Vector2 overCreature(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f);

    Press(fireball);
    MoveTo({fireball.x + 15, fireball.y});
    EXPECT_EQ(MoveTo(overCreature), (Log{"targets 0 skill 2 simple 0", "mana 3"}));
    // The drop comes first, while the caster and the skill reported above are still aimed,
    // then the end of the drag ends the aim; nothing is "used" by the bar itself.
    EXPECT_EQ(Release(overCreature), (Log{"drop Skill0", "mana 0", "targets none skill -2147483648 simple 0"}));
}

TEST_F(SkillBarTest, ASimpleModeSkillIsUsedOnlyWhenReleasedOutsideThePanel) {
    const Log end{"mana 0", "targets none skill -2147483648 simple 0"};
    struct Case {
        const char* name;
        Vector2 release;
        Log atMove;
        Log atRelease;
    };
    Log used{"used"};
    used.insert(used.end(), end.begin(), end.end());
    for (const Case& c : {Case{"outside", {80, 400}, {}, used}, Case{"back inside", {70, 50}, end, {}}}) {
        SCOPED_TRACE(c.name);
        Build(true);
        Press(fireball);
        MoveTo({fireball.x + 15, fireball.y});
        EXPECT_EQ(MoveTo({80, 400}), (Log{"targets 0 skill 2 simple 1", "mana 3"}));
        // Without an arc, the copy stays with the pointer outside the panel.
        EXPECT_TRUE(scene->Button(0, 0)->AbilityItem()->DraggableItem()->gameObject()->activeSelf());
        EXPECT_EQ(MoveTo(c.release), c.atMove);
        EXPECT_EQ(Release(c.release), c.atRelease);
        EXPECT_EQ(scene->Button(0, 0)->AbilityItem()->DraggableItem(), nullptr);
    }
}

TEST_F(SkillBarTest, AButtonThatMayNotBeDraggedNeverStartsADrag) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        int button;
        engine::Color look;
    };
    // The bar's switch keeps the look; the server's disable greys the button, also when the
    // bar was switched on just before the turn's states (as the battle screen does).
    const Case cases[] = {
        {"bar switched off", [this] { Build(); scene->bar->SetCanDrag(false); }, 0,
         engine::Color::white},
        {"disabled by the server", [this] { scene->bar->SetCanDrag(true); Build(); }, 1,
         engine::Color::gray},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        SkillItem* button = scene->Button(0, c.button);
        EXPECT_EQ(button->IconImage()->color(), c.look);
        const Vector2 at = SkillBarScene::Centre(0, c.button);
        Press(at);
        EXPECT_EQ(MoveTo({at.x + 15, at.y}), Log{});
        EXPECT_EQ(MoveTo({at.x, 400}), Log{});
        EXPECT_EQ(button->AbilityItem()->DraggableItem(), nullptr);
        EXPECT_EQ(Release({at.x, 400}), Log{});
        EXPECT_FALSE(scene->orbit->IsLocked);
    }
}

TEST_F(SkillBarTest, PanelsAndButtonsFollowTheCreaturesAndTheTurnStates) {
    scene->bar->SetupAbilities({SkillBarScene::Pet(0, {SkillBarScene::Skill("fireball", 2, 3),
                                                       SkillBarScene::Skill("aura", 3, 0, true)}),
                                SkillBarScene::Pet(2, {SkillBarScene::Skill("roar", 0, 4)})});
    EXPECT_TRUE(scene->Panel(0)->activeSelf());
    EXPECT_FALSE(scene->Panel(1)->activeSelf());
    EXPECT_TRUE(scene->Panel(2)->activeSelf());

    SkillItem* first = scene->Button(0, 0);
    EXPECT_EQ(first->IconImage()->sprite()->name(), "skills/fireball");
    EXPECT_EQ(first->ManaText()->text(), "3");
    EXPECT_TRUE(first->ManaField()->activeSelf());
    // The passive skill takes no button: two empty ones follow.
    for (int j : {1, 2}) {
        SkillItem* empty = scene->Button(0, j);
        EXPECT_EQ(empty->IconImage()->sprite()->name(), "default");
        EXPECT_EQ(empty->ManaText()->text(), "-1");
        EXPECT_FALSE(empty->ManaField()->activeSelf());
        EXPECT_FALSE(empty->IsInteractable());
        EXPECT_FALSE(empty->HintElement()->enabled());
    }

    // This turn only slot 1 has states: the other panels go; its first button gets the
    // state's hint and cost, short of mana.
    SubclassSkills state = SkillBarScene::State(1, 5, false, true);
    state.Description = {SubclassDescription{{"skill_text"}, {}}};
    scene->bar->UpdateButtons({state});
    EXPECT_FALSE(scene->Panel(0)->activeSelf());
    EXPECT_TRUE(scene->Panel(1)->activeSelf());
    EXPECT_FALSE(scene->Panel(2)->activeSelf());
    SkillItem* bite = scene->Button(1, 0);
    EXPECT_TRUE(bite->HintElement()->enabled());
    EXPECT_EQ(bite->HintElement()->HeaderText(), "Fireball");
    EXPECT_EQ(bite->HintElement()->Hint(), std::optional<std::string>("Burns"));
    EXPECT_EQ(bite->HintElement()->DamageType(), "fire");
    EXPECT_EQ(bite->ManaText()->text(), "5");
    EXPECT_EQ(bite->ManaText()->color(), engine::Color::red);
    EXPECT_FALSE(bite->ManaIcon()->gameObject()->activeSelf());
    EXPECT_TRUE(bite->IsInteractable());
}

TEST_F(SkillBarTest, CancellingTheDragsEndsAnAimAndOtherwiseOnlyUnlocksTheOrbit) {
    Build();
    Press(fireball);
    MoveTo({fireball.x + 15, fireball.y});
    MoveTo({65, 300});
    Events().clear();
    scene->bar->RemoveDraggableButtons();
    EXPECT_EQ(Events(), (Log{"mana 0", "targets none skill -2147483648 simple 0"}));
    EXPECT_EQ(scene->Button(0, 0)->AbilityItem()->DraggableItem(), nullptr);
    EXPECT_FALSE(scene->orbit->IsLocked);
    // The end of the turn hides the bar with the cancel; hiding clears the cost highlight
    // (also without an aim), and the finger that goes on moving reaches no button.
    Events().clear();
    scene->bar->SetIsVisible(false);
    EXPECT_FALSE(scene->bar->IsVisible());
    EXPECT_EQ(Events(), Log{"mana 0"});
    EXPECT_EQ(MoveTo({80, 50}), Log{});
    EXPECT_EQ(MoveTo({80, 400}), Log{});
    EXPECT_EQ(Release({80, 400}), Log{});

    scene->orbit->IsLocked = true;
    Events().clear();
    scene->bar->RemoveDraggableButtons();
    EXPECT_EQ(Events(), Log{});
    EXPECT_FALSE(scene->orbit->IsLocked);

    // A restore with nothing saved leaves every button as it is.
    const std::vector<bool> before = Draggable();
    scene->bar->TurnSkillsButtonsOn();
    EXPECT_EQ(Draggable(), before);
}

}  // namespace

namespace {

TEST_F(SkillBarTest, APanelOfNoSizeHoldsNoPointer) {
    Build();
    auto* grid = scene->buttonsGrids[0]->GetComponent<engine::RectTransform>();
    Press(fireball);
    grid->SetSizeDelta(Vector2::zero);
    EXPECT_EQ(MoveTo({fireball.x + 15, fireball.y}), (Log{"targets 0 skill 2 simple 0", "mana 3"}));
    EXPECT_EQ(Release({fireball.x + 15, fireball.y}), (Log{"mana 0", "targets none skill -2147483648 simple 0"}));
}

}  // namespace
