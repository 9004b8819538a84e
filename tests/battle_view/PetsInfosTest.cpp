/*
 * Drives the registry of creature plates through its public calls, with records filled as the
 * server would fill them, and checks what the texts, images, animators and pips then show. The
 * fixture builds the whole scene by hand: a plate template, an icon template and two mana rows,
 * wired into the fields that the components read. Plates are looked up by a key of team and slot,
 * effects by their unique id within a plate. Some of the helpers reset what they read, so the
 * order of the checks inside a test matters.
 */
#include "battle_view/PetsInfos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle_view/EffectIconTemplate.h"
#include "battle_view/EffectInfo.h"
#include "battle_view/HelthbarChangeEffect.h"
#include "battle_view/ManaPipCount.h"
#include "battle_view/PetInfo.h"
#include "battle_view/VPointsProgress.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/TestHost.h"
#include "ui/ViewFields.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/scene/AttachTo3DObject.h"

namespace {

using engine::GameObject;
using ui_fixtures::SetField;
using State = VPointsProgress::State;

std::shared_ptr<engine::Sprite> Sprite(const std::string& name) {
    return battle_view_fixtures::NamedSprite(name);
}

// Count and turns are fixed at 2 and 3. They differ so that a test would notice the two texts
// being swapped.
SubclassStatusEffects Status(int uid, std::string icon, bool isSkill, std::string category,
                             std::string type) {
    SubclassStatusEffects effect;
    effect.Id = "burn";
    effect.UniqueId = uid;
    effect.Icon = std::move(icon);
    effect.IsSkill = isSkill;
    effect.Category = std::move(category);
    effect.Type = std::move(type);
    effect.Count = 2;
    effect.Turns = 3;
    return effect;
}

// The team comes first here, as it does in the plate keys: Creature(1, 0, ...) gets the key "1_0".
// The braces SubclassSlot{2, 0} in the tests below have the slot first, and mean team 0, slot 2,
// which is the key "0_2".
SubclassBattleCreatures Creature(int team, int slot, int health, int baseHealth,
                                 std::vector<SubclassStatusEffects> effects = {}) {
    SubclassBattleCreatures pet;
    pet.Slot->TeamId = team;
    pet.Slot->SlotId = slot;
    pet.Health = health;
    pet.BaseHealth = baseHealth;
    pet.Level = 7;
    *pet.StatusEffects = std::move(effects);
    return pet;
}

// The plates' container with a plate template (bar with its trail, texts, the health clip,
// an effect icon template with its two badges, animator and mask) and two rows of pips.
class PetsInfosTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // In place of a real picture, the image gets a sprite named after the path it was asked to
        // load. The tests can then read the path from the sprite, for example "skills/burn". The
        // loader is static and not part of the scene, so every test's set-up installs it anew.
        InterfaceIcons::SetLoader([](engine::Image* image, const std::string& icon) {
            if (image) image->SetSprite(Sprite(icon));
        });
        GameObject* root = GameObject::Create("Battle");
        // The root stays inactive while its components are added and their fields filled, so that
        // they wake with everything in place when it is switched on below.
        root->SetActive(false);
        auto* container =
            GameObject::Create("HealthBars", root->transform())->AddComponent<engine::RectTransform>();
        infos = root->AddComponent<PetsInfos>();
        SetField(*infos, "_healthBarContainer", container);
        // This call also creates the `templates` object, so it has to come before the templates
        // are switched on.
        SetField(*infos, "_petInfoTemplate", MakePlateTemplate(root));
        SetField(*infos, "_selfMana", MakeRow(root, "SelfMana"));
        SetField(*infos, "_opponentMana", MakeRow(root, "OpponentMana"));
        root->SetActive(true);
        templates->SetActive(true);
        // Lies outside the battle's hierarchy; a plate has to follow it through its target and not
        // through a parent.
        point = GameObject::Create("UIPointOpponent")->transform();
    }

    PetInfo* MakePlateTemplate(GameObject* root) {
        templates = GameObject::Create("Templates", root->transform());
        // The templates have a switch of their own: off while the plate and the icon are being
        // wired, and on again after the root has been activated.
        templates->SetActive(false);
        GameObject* plateObject = GameObject::Create("Plate", templates->transform());
        plateObject->AddComponent<engine::RectTransform>();
        plateObject->AddComponent<AttachTo3DObject>();
        auto* plate = plateObject->AddComponent<PetInfo>();
        auto* slider = GameObject::Create("Health", plateObject->transform())->AddComponent<engine::Slider>();
        auto* trailObject = GameObject::Create("Trail", slider->transform());
        // The trail needs a rectangle with anchors, because the stretch of the bar it covers is
        // expressed through them.
        trailObject->AddComponent<engine::RectTransform>();
        auto* trail = trailObject->AddComponent<engine::Image>();
        auto* effect = slider->gameObject()->AddComponent<HelthbarChangeEffect>();
        SetField(*effect, "_healthSlider", slider);
        SetField(*effect, "_effectImage", trail);
        auto* animation = plateObject->AddComponent<engine::Animation>();
        // Without this a plate could start a clip by itself, and ClipPlayed could no longer tell
        // that the health change was what started one.
        animation->SetPlayAutomatically(false);
        animation->AddClip(std::make_shared<engine::AnimationClip>("Idle", 1.0f));
        animation->AddClip(std::make_shared<engine::AnimationClip>(PetInfo::HEALTH_CLIP, 0.5f));
        auto* grid =
            GameObject::Create("Effects", plateObject->transform())->AddComponent<engine::RectTransform>();
        SetField(*plate, "_healthSlider", slider);
        SetField(*plate, "_healthText",
                 GameObject::Create("HealthText", plateObject->transform())->AddComponent<engine::Text>());
        SetField(*plate, "_level",
                 GameObject::Create("Level", plateObject->transform())->AddComponent<engine::Text>());
        SetField(*plate, "_animation", animation);
        SetField(*plate, "_effectsGrid", grid);
        SetField(*plate, "_effectInfoTemplate", MakeIconTemplate(templates));
        // Each sprite is named after the field it goes into, so the test of the icon's look can
        // name the field it expects.
        for (const char* sprite : {"_border_buff", "_border_debuff", "_border_tactic", "_border_complex_buff",
                                   "_border_complex_debuff", "_mask_complex"})
            SetField(*plate, sprite, Sprite(sprite));
        return plate;
    }

    static EffectInfo* MakeIconTemplate(GameObject* parent) {
        return battle_view_fixtures::MakeEffectIconTemplate(parent);
    }

    // The grid starts with a single pip, which is why a row reads as one point that is off before
    // its mana is first set. That pip's own sprite is the picture of a filled point; the picture
    // of an empty one is a field of the row.
    static VPointsProgress* MakeRow(GameObject* root, const std::string& name) {
        GameObject* object = GameObject::Create(name, root->transform());
        GameObject* grid = GameObject::Create("Grid", object->transform());
        GameObject* pip = GameObject::Create("Pip", grid->transform());
        pip->AddComponent<engine::Image>()->SetSprite(Sprite("filled"));
        pip->AddComponent<engine::Toggle>();
        auto* row = object->AddComponent<VPointsProgress>();
        SetField(*row, "_grid", grid->transform());
        SetField(*row, "_emptyMana", Sprite("empty"));
        return row;
    }

    // Reading resets the triggers. Some tests call this just to discard what has been fired so
    // far.
    static std::vector<std::string> Triggers(const EffectInfo* icon) {
        return battle_view_fixtures::FiredTriggers(icon);
    }
    // Asks the badge, which is the text's parent, for its own flag. The answer does not change
    // when the plate above it is hidden.
    static bool BadgeShown(const engine::Text* text) {
        return text->transform()->parent()->gameObject()->activeSelf();
    }
    static std::string HealthText(const PetInfo* plate) {
        return plate->gameObject()->transform()->Find("HealthText")->GetComponent<engine::Text>()->text();
    }
    // Stops the animation after looking, so that the next call reports a clip started since this
    // one. No frame may run between the health change and this call, or the clip of half a second
    // could come to its end unseen.
    static bool ClipPlayed(PetInfo* plate) {
        auto* animation = plate->gameObject()->GetComponent<engine::Animation>();
        const bool playing = animation->IsPlaying(PetInfo::HEALTH_CLIP);
        animation->Stop();
        return playing;
    }
    static std::vector<State> Row(bool self) {
        GameObject* row = GameObject::Find(self ? "Battle/SelfMana" : "Battle/OpponentMana");
        return row->GetComponent<VPointsProgress>()->Points();
    }

    PetsInfos* infos = nullptr;
    GameObject* templates = nullptr;
    engine::Transform* point = nullptr;
};

TEST_F(PetsInfosTest, APlateShowsTheCreatureAndFollowsItsAnchorAndHealthStaysWithinItsBounds) {
    infos->AddPetInfo(Creature(1, 0, 0, 100), point);
    EXPECT_EQ(infos->Info("1_0"), nullptr);  // dead creatures get no plate
    // There is no plate under this key, and these calls must simply do nothing. Getting past them
    // is the whole check.
    infos->PetHeal("1_0", 10);
    infos->PetDamage("1_0", 10);
    infos->SetPetInfoVisibility("1_0", false);

    infos->AddPetInfo(Creature(1, 1, 80, 120), point);
    PetInfo* plate = infos->Info("1_1");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->Health(), 80);
    EXPECT_EQ(plate->MaxHealth(), 120);
    EXPECT_EQ(HealthText(plate), "80/120");
    EXPECT_FALSE(ClipPlayed(plate));  // the first health of a new plate
    EXPECT_EQ(plate->gameObject()->GetComponent<AttachTo3DObject>()->Target.Get(), point);

    struct Step {
        bool heal;
        int value;
        int health;
        bool clip;
    };
    // The steps build on each other, starting from 80 of 120: damage 30 gives 50, healing 0 keeps
    // 50, healing 100 would give 150 and stops at 120, damage 120 gives 0, and damage 5 stays at
    // 0. The last step heals from 0 to 7 and plays no clip although the value changed.
    for (const Step& s : {Step{false, 30, 50, true}, Step{true, 0, 50, false}, Step{true, 100, 120, true},
                          Step{false, 120, 0, true}, Step{false, 5, 0, false}, Step{true, 7, 7, false}}) {
        SCOPED_TRACE(std::to_string(s.value) + (s.heal ? " healed" : " damage"));
        if (s.heal)
            infos->PetHeal("1_1", s.value);
        else
            infos->PetDamage("1_1", s.value);
        EXPECT_EQ(plate->Health(), s.health);
        EXPECT_EQ(HealthText(plate), std::to_string(s.health) + "/120");
        EXPECT_EQ(ClipPlayed(plate), s.clip);  // never from 0, never for the same value
    }

    // A refresh keeps the one plate; a restart's clear destroys it.
    infos->ChangePetInfo(Creature(1, 1, 90, 150), point);
    EXPECT_EQ(infos->Info("1_1"), plate);
    EXPECT_EQ(HealthText(plate), "90/150");
    // The reference turns false when the object is destroyed. As no frame runs before the check,
    // it also shows that Clear destroys the plate at once.
    engine::Ref<GameObject> object(plate->gameObject());
    infos->Clear();
    EXPECT_FALSE(object);
    EXPECT_EQ(infos->Info("1_1"), nullptr);
}

constexpr int kIntMax = 2147483647;
// Written as a subtraction because 2147483648 does not fit an int, so its negation would not be an
// int literal.
constexpr int kIntMin = -2147483647 - 1;

// Health, maximum and amounts from the server at the ends of int's range.
struct HostileHealthCase {
    // Becomes the last part of the test's name, so it may hold letters and digits but no spaces.
    const char* name;
    int health;
    int baseHealth;
    bool heal;
    int value;
    int shownHealth;
    int shownMax;
};

// Takes over the whole scene of the plate tests and adds one case as a parameter; a fresh scene is
// built for each case.
class PetsInfosHostileHealthTest : public PetsInfosTest,
                                   public ::testing::WithParamInterface<HostileHealthCase> {};

TEST_P(PetsInfosHostileHealthTest, HealthStaysBetweenZeroAndThePositiveMaximum) {
    const HostileHealthCase& c = GetParam();
    // The record's own health and maximum are already at the extremes in some cases, so creating
    // the plate is tested along with the change that follows.
    infos->AddPetInfo(Creature(1, 0, c.health, c.baseHealth), point);
    PetInfo* plate = infos->Info("1_0");
    ASSERT_NE(plate, nullptr);
    if (c.heal)
        infos->PetHeal("1_0", c.value);
    else
        infos->PetDamage("1_0", c.value);
    EXPECT_EQ(plate->Health(), c.shownHealth);
    EXPECT_EQ(plate->MaxHealth(), c.shownMax);
    EXPECT_EQ(HealthText(plate), std::to_string(c.shownHealth) + "/" + std::to_string(c.shownMax));
}

// The sums leave int's range before they are bounded: 80 + 2147483647 is too large for an int, yet
// the plate must show 120. Damage of a negative amount acts as healing, so 80 minus the smallest
// int also ends at 120. With a maximum of the largest int, 100 minus the smallest int must stop at
// that maximum, and damage equal to full health must end at exactly 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PetsInfosHostileHealthTest,
    ::testing::Values(HostileHealthCase{"HealOfIntMax", 80, 120, true, kIntMax, 120, 120},
                      HostileHealthCase{"DamageOfIntMin", 80, 120, false, kIntMin, 120, 120},
                      HostileHealthCase{"BaseHealthOfIntMax", 100, kIntMax, true, 0, 100, kIntMax},
                      HostileHealthCase{"HealOfIntMaxOnAFullBarOfIntMax", kIntMax, kIntMax, true, kIntMax,
                                        kIntMax, kIntMax},
                      HostileHealthCase{"DamageOfIntMinUnderAMaximumOfIntMax", 100, kIntMax, false, kIntMin,
                                        kIntMax, kIntMax},
                      HostileHealthCase{"DamageOfIntMaxOnAFullBarOfIntMax", kIntMax, kIntMax, false, kIntMax,
                                        0, kIntMax}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PetsInfosTest, AnEffectIconGoesThroughAddModifyAndRemoveAndHidingClearsTheIconsSilently) {
    // The effect comes inside the creature's record and not through AddEffect, and still gets an
    // icon with the "Add" trigger.
    infos->AddPetInfo(Creature(0, 2, 50, 50, {Status(7, "burn", true, "simple", "debuff")}), point);
    PetInfo* plate = infos->Info("0_2");
    ASSERT_NE(plate, nullptr);
    EffectInfo* icon = plate->Effect(7);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Triggers(icon), std::vector<std::string>{"Add"});
    // The folder depends on the skill flag: "skills/" here, where it is set, and "tree/" for the
    // shield further down, where it is not.
    EXPECT_EQ(icon->IconImage()->sprite()->name(), "skills/burn");
    EXPECT_EQ(icon->CountText()->text(), "2");
    EXPECT_EQ(icon->DurationText()->text(), "3");

    // The same unique id again, from an atom or a refresh: one icon, modified.
    auto again = PetsInfos::EffectRecord(SubclassSlot{2, 0}, Status(7, "burn", true, "simple", "debuff"));
    again.Count = -1;
    // An id that already has an icon turns the addition into a change. The explicit change and the
    // refresh of the creature below must end the same way, and the count of 1 shows that none of
    // the three made a second icon.
    infos->AddEffect(again);
    EXPECT_EQ(Triggers(icon), std::vector<std::string>{"Modify"});
    infos->ModifyEffect(again);
    EXPECT_EQ(Triggers(icon), std::vector<std::string>{"Modify"});
    infos->ChangePetInfo(Creature(0, 2, 50, 50, {Status(7, "burn", true, "simple", "debuff")}), point);
    EXPECT_EQ(Triggers(icon), std::vector<std::string>{"Modify"});
    EXPECT_EQ(plate->EffectCount(), 1);
    icon->SetExitTrigger();
    EXPECT_EQ(Triggers(icon), std::vector<std::string>{"Exit"});

    // Count and turns of -1 hide their badges.
    again.Turns = -1;
    // Count was set to -1 earlier, so with this call both badges have to go.
    infos->AddEffect(again);
    EXPECT_FALSE(BadgeShown(icon->CountText()));
    EXPECT_FALSE(BadgeShown(icon->DurationText()));
    Triggers(icon);

    // The end: the remove animation, whose end destroys the icon.
    engine::Ref<GameObject> iconObject(icon->gameObject());
    // The icon leaves the plate's list right away, but its object lives on to play the animation.
    // That is why `icon` can still be read just below.
    infos->DelEffect({SubclassSlot{2, 0}, 7});
    EXPECT_EQ(plate->Effect(7), nullptr);
    EXPECT_EQ(Triggers(icon), std::vector<std::string>{"Remove"});
    infos->DelEffect({SubclassSlot{2, 0}, 7});  // a second end finds nothing
    // The test sends the message that ends the remove animation, since it does not play the
    // animation itself. The object is destroyed at once, and `icon` must not be used after this.
    iconObject->SendMessage("AnimEventCallback_Destroy");
    EXPECT_FALSE(iconObject);

    // Death hides the plate and its icons at once, without animation.
    infos->AddEffect(
        PetsInfos::EffectRecord(SubclassSlot{2, 0}, Status(8, "shield", false, "talent", "buff")));
    EffectInfo* shield = plate->Effect(8);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->IconImage()->sprite()->name(), "tree/shield");
    // Discards the "Add" trigger, so that the empty list below proves that hiding fired nothing.
    Triggers(shield);
    infos->SetPetInfoVisibility("0_2", false);
    EXPECT_FALSE(plate->gameObject()->activeSelf());
    // The icon's object is switched off and not destroyed, while the plate already counts no
    // effects.
    EXPECT_FALSE(shield->gameObject()->activeSelf());
    EXPECT_TRUE(Triggers(shield).empty());
    EXPECT_EQ(plate->EffectCount(), 0);
    // Showing the plate again does not bring the old icons back.
    infos->SetPetInfoVisibility("0_2", true);
    EXPECT_TRUE(plate->gameObject()->activeSelf());
    EXPECT_FALSE(shield->gameObject()->activeSelf());
}

TEST_F(PetsInfosTest, TheIconLookFollowsCategoryAndType) {
    infos->AddPetInfo(Creature(0, 0, 50, 50), point);
    struct Case {
        const char* category;
        const char* type;
        const char* border;               // "own border": unchanged
        std::optional<const char*> mask;  // none: the mask image's own sprite
    };
    // The category is looked at first. "complex" sets the complex mask and has borders for buff
    // and debuff, so with "tactic" the border stays as it was. "talent" gives the tactic border
    // even for a debuff. For the other categories here, the empty one included, the type picks the
    // border, and the unknown type "aura" changes nothing.
    const std::vector<Case> cases = {
        {"complex", "buff", "_border_complex_buff", "_mask_complex"},
        {"complex", "debuff", "_border_complex_debuff", "_mask_complex"},
        {"complex", "tactic", "own border", "_mask_complex"},
        {"talent", "debuff", "_border_tactic", std::nullopt},
        {"simple", "buff", "_border_buff", std::nullopt},
        {"", "debuff", "_border_debuff", std::nullopt},
        {"simple", "tactic", "_border_tactic", std::nullopt},
        {"simple", "aura", "own border", std::nullopt},
    };
    int uid = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " " + c.type);
        // A new id per case, from 101 to 108, gives a new icon per case. With a repeated id the
        // icon would be reused and could still show the border of the case before.
        infos->AddEffect(
            PetsInfos::EffectRecord(SubclassSlot{0, 0}, Status(++uid, "x", true, c.category, c.type)));
        const EffectInfo* icon = infos->Info("0_0")->Effect(uid);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->BorderImage()->sprite()->name(), c.border);
        // The complex mask is laid over the image as an override, and null means that the image's
        // own sprite shows.
        const auto& mask = icon->MaskImage()->overrideSprite();
        // Both sides become optional strings, so that the names are compared by their text and not
        // by the address of a literal.
        EXPECT_EQ(mask ? std::optional<std::string>(mask->name()) : std::nullopt,
                  c.mask ? std::optional<std::string>(*c.mask) : std::nullopt);
    }
}

TEST_F(PetsInfosTest, AHealthChangeDrawsAFadingTrailTowardTheNewValue) {
    infos->AddPetInfo(Creature(0, 0, 100, 100), point);
    PetInfo* plate = infos->Info("0_0");
    RunFor({3.0});  // the first health set after the plate was made has faded
    auto* trail = plate->gameObject()->transform()->Find("Health/Trail")->GetComponent<engine::Image>();
    auto* rect = dynamic_cast<engine::RectTransform*>(trail->transform());
    EXPECT_FALSE(trail->gameObject()->activeSelf());

    infos->PetDamage("0_0", 40);
    RunFrames(1);
    ASSERT_TRUE(trail->gameObject()->activeSelf());
    // The trail covers the part of the bar that was lost: from 60 of 100 to 100 of 100, which is
    // 0.6 to 1.0.
    EXPECT_FLOAT_EQ(rect->anchorMin().x, 0.6f);
    EXPECT_FLOAT_EQ(rect->anchorMax().x, 1.0f);
    // The fill shrinks toward the end where the new value lies. After damage that is the lower
    // end, origin 0; after the healing below it is the upper end, origin 1.
    EXPECT_EQ(trail->fillOrigin(), 0);
    RunFor({0.4});
    EXPECT_FLOAT_EQ(trail->fillAmount(), 1.0f);  // held for half a second
    // The time limit makes a trail that does not fade fail the test instead of keeping it waiting.
    EXPECT_TRUE(RunUntil([&] { return !trail->gameObject()->activeSelf(); }, {3.0}));
    EXPECT_LE(trail->fillAmount(), 0.001f);

    infos->PetHeal("0_0", 20);
    RunFrames(1);
    EXPECT_TRUE(trail->gameObject()->activeSelf());
    // Healing from 60 to 80 covers the part gained, 0.6 to 0.8.
    EXPECT_FLOAT_EQ(rect->anchorMin().x, 0.6f);
    EXPECT_FLOAT_EQ(rect->anchorMax().x, 0.8f);
    EXPECT_EQ(trail->fillOrigin(), 1);
}

TEST_F(PetsInfosTest, TheManaRowsShowFilledAndHighlightedPips) {
    const State O = State::Off, N = State::On, H = State::Highlight;
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<State> self;
    };
    // The steps run on one row and continue from each other. A cost highlights the last filled
    // points: with 5 filled, a cost of 2 marks the fourth and fifth. A cost of 9 with 3 filled
    // marks those 3 and does not reach into the empty ones. Setting the mana removes the
    // highlight, and a negative maximum leaves no points at all.
    const std::vector<Step> steps = {
        {"start", [] {}, {O}},
        {"3 of 5", [&] { infos->SetMana(3, 5, true); }, {N, N, N, O, O}},
        {"a new maximum", [&] { infos->SetMana(3, 7, true); }, {N, N, N, O, O, O, O}},
        {"5 of 7", [&] { infos->SetMana(5, 7, true); }, {N, N, N, N, N, O, O}},
        {"cost 2", [&] { infos->HighlightMana(2); }, {N, N, N, H, H, O, O}},
        {"cost 0", [&] { infos->HighlightMana(0); }, {N, N, N, N, N, O, O}},
        {"3 filled", [&] { infos->SetMana(3, 7, true); }, {N, N, N, O, O, O, O}},
        {"cost 9", [&] { infos->HighlightMana(9); }, {H, H, H, O, O, O, O}},
        {"a new value", [&] { infos->SetMana(4, 7, true); }, {N, N, N, N, O, O, O}},
        {"a negative maximum is none", [&] { infos->SetMana(4, -1, true); }, {}},
        {"back", [&] { infos->SetMana(4, 7, true); }, {N, N, N, N, O, O, O}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(Row(true), s.self);
    }
    // The last argument picks the row; false is the opponent's.
    infos->SetMana(2, 3, false);
    EXPECT_EQ(Row(false), (std::vector<State>{N, N, O}));

    // The pips drawn: the filled sprite for every point not off, the toggle for highlights.
    infos->HighlightMana(1);
    GameObject* grid = GameObject::Find("Battle/SelfMana/Grid");
    // The own row still stands at 4 of 7, untouched by the opponent's call, so a cost of 1
    // highlights the fourth pip.
    ASSERT_EQ(grid->transform()->childCount(), 7);
    std::vector<std::string> drawn;
    for (int i = 0; i < 7; ++i) {
        GameObject* pip = grid->transform()->GetChild(i)->gameObject();
        // Writes a pip as its sprite's name, with a "+" when its toggle is on.
        drawn.push_back(pip->GetComponent<engine::Image>()->sprite()->name() +
                        (pip->GetComponent<engine::Toggle>()->isOn() ? "+" : ""));
    }
    EXPECT_EQ(drawn,
              (std::vector<std::string>{"filled", "filled", "filled", "filled+", "empty", "empty", "empty"}));
    // With a maximum of 2, the pip at index 2 is the first surplus one.
    infos->SetMana(1, 2, true);
    EXPECT_FALSE(grid->transform()->GetChild(2)->gameObject()->activeSelf());  // surplus pips hidden
}

// The server's mana maximum against the row's room: a larger one is drawn as a full row, with
// one warning per value rather than one per turn.
TEST_F(PetsInfosTest, AManaMaximumBeyondTheRowsRoomIsDrawnAsAFullRowAndWarnedOnce) {
    const int room = ManaPipCount::MAX_PIPS;
    struct Case {
        const char* name;
        int energy;
        int maximum;
        int points;
        const char* warned;  // the text of the value's warning
        int warnings;
    };
    // The cases share one row and one log, so the warnings add up: the second 20000 still expects
    // 1 because it must not add another. The space at the end of the text keeps a value from
    // matching a longer number that starts with the same digits. The row's own limit is spelled
    // out as 30 in its text and has to follow MAX_PIPS.
    for (const Case& c : {Case{"20000", 5, 20000, room, "maximum 20000 ", 1},
                          Case{"20000 at the next turn", 6, 20000, room, "maximum 20000 ", 1},
                          Case{"int max", 7, kIntMax, room, "maximum 2147483647 ", 1},
                          Case{"the row's room", 3, room, room, "maximum 30 ", 0},
                          Case{"back to 10", 3, 10, 10, "maximum 10 ", 0}}) {
        SCOPED_TRACE(c.name);
        infos->SetMana(c.energy, c.maximum, true);
        // The energy's points come first and are on, the rest are off. For 5 of 20000 that is 5 on
        // and the remaining pips of a full row off.
        std::vector<State> expected(static_cast<std::size_t>(c.points), State::Off);
        std::fill_n(expected.begin(), c.energy, State::On);
        EXPECT_EQ(Row(true), expected);
        // The grid keeps its full set of pips in the last case too, where the maximum falls to 10:
        // surplus pips are kept and not destroyed.
        EXPECT_EQ(GameObject::Find("Battle/SelfMana/Grid")->transform()->childCount(), room);
        EXPECT_EQ(Host().CountLog(c.warned, engine::LogType::Warning), c.warnings) << Host().LogText();
    }
    // Each row warns on its own.
    infos->SetMana(1, 20000, false);
    EXPECT_EQ(Row(false).size(), static_cast<std::size_t>(room));
    // Two in total: one from the own row above and one from the opponent's row, which has its own
    // memory of what it has warned about.
    EXPECT_EQ(Host().CountLog("maximum 20000 ", engine::LogType::Warning), 2);
}

}  // namespace
