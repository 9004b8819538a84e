/*
 * Exercises the battle history strip together with its model, from tile presses through to the
 * detail panel. A pressed tile raises OnHoveredItem with its index, the fixture passes that to
 * CBattleHistory, and the hovered item which the strip received at Setup drives the panel. The
 * tests read back sprite names, texts and sizes, and step game time to check the delays before the
 * panel hides. Entries have to be added and Setup called before any tile can be pressed, which
 * ThreeEntries does.
 */
#include "battle_view/VBattleHistory.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/CBattleHistory.h"
#include "battle/MHistoryItem.h"
#include "battle/MReaction.h"
#include "battle_view/PointerEnterExitRelay.h"
#include "battle_view/VDetailHistoryInfo.h"
#include "battle_view/VHistoryElement.h"
#include "battle_view/VHistoryListItem.h"
#include "core/audio/AudioService.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGradient.h"
#include "engine/ui/UiTestScene.h"
#include "support/TestHost.h"
#include "ui/ViewFields.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/items/ListItem.h"
#include "ui/widgets/EngineHelper.h"

namespace {

using engine::GameObject;
using ui_fixtures::SetField;
using ItemPtr = std::shared_ptr<MHistoryItem>;

// The name is what matters here: the tests identify a picture by its sprite's name and the size is
// arbitrary.
std::shared_ptr<engine::Sprite> Sprite(const std::string& name) {
    return engine::Sprite::Create(name, {10, 10});
}
// A missing image or sprite gives "(none)", so a failed expectation prints a readable mismatch and
// does not dereference null.
std::string SpriteOf(const engine::Image* image) {
    return image && image->sprite() ? image->sprite()->name() : std::string("(none)");
}

engine::RectTransform* Rect(const std::string& name, engine::Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
}

// Gives the tile the icon and border images it draws into, and returns the same pointer so that
// the call can wrap the expression creating it.
ListItem* Tile(ListItem* tile) {
    tile->SetIconImage(Rect("Icon", tile->transform())->gameObject()->AddComponent<engine::Image>());
    tile->SetBorderImage(Rect("Border", tile->transform())->gameObject()->AddComponent<engine::Image>());
    return tile;
}

// Damage is passed as a positive amount for hits and heals alike; the sign appears in the view,
// where 30 damage reads "-30" and 12 healed reads "+12". The fixed health values are the source of
// the "90 / 120" text expected later.
MReaction Reaction(ReactionType type, const std::string& id, bool friendly, int damage, std::string damageType = {}) {
    MReaction reaction(type, id, damage);
    reaction.IsFriendly = friendly;
    reaction.Damage = damage;
    reaction.DamageType = std::move(damageType);
    reaction.WasPetHealth = 90;
    reaction.MaxPetHealth = 120;
    return reaction;
}

// Automatic attacks share one fixed Id, while other entries use their icon path. The reactions are
// keyed by slot in an ordered map, so "0_1" comes before "1_0" whatever order the caller lists
// them in.
ItemPtr Entry(const std::string& icon, HistoryItem type, bool yours, std::map<std::string, MReaction> reactions) {
    auto item = std::make_shared<MHistoryItem>();
    item->Id = type == HistoryItem::AutoAttack ? "AutoAttack" : icon;
    item->IconPath = icon;
    item->Type = type;
    item->IsYourTeam = yours;
    item->Reactions = std::move(reactions);
    return item;
}

// The strip on a default canvas: folded list with its template tile, the detail area with
// its box, panel, reaction line template and effect icon template; and the history model.
class VBattleHistoryTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Replaces icon loading with a sprite named after the requested path, which lets the tests
        // compare an icon with the entry's IconPath. The lambda captures nothing, so it stays
        // valid after the fixture is gone.
        InterfaceIcons::SetLoader([](engine::Image* image, const std::string& icon) {
            if (image) image->SetSprite(Sprite(icon));
        });
        engine::Canvas* canvas = engine::testing::MakeCanvas();
        canvas->gameObject()->SetTag("Canvas");
        GameObject* root = Rect("History", canvas->transform())->gameObject();
        // Kept inactive until the references are set, so that the strip does not become active
        // half wired.
        root->SetActive(false);
        strip = root->AddComponent<VBattleHistory>();

        actionZone = Rect("ActionZone", root->transform())->gameObject();
        // The list starts folded and the detail area hidden, so a later visible state has to come
        // from the strip.
        actionZone->SetActive(false);
        engine::RectTransform* content = Rect("Content", actionZone->transform());
        auto* tile = Rect("Tile", content)->gameObject()->AddComponent<VHistoryListItem>();
        Tile(tile);
        tile->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredWidth(100.0f);
        background = Rect("Block", root->transform())->gameObject();
        background->SetActive(false);
        arrow = Rect("Arrow", root->transform())->gameObject();
        lastAction = Rect("LastAction", root->transform())->gameObject()->AddComponent<engine::Image>();

        detailArea = Rect("DetailArea", root->transform())->gameObject();
        detailArea->SetActive(false);
        box = Rect("InfoBox", detailArea->transform())->gameObject();
        auto* detail = Rect("Detail", box->transform())->gameObject()->AddComponent<VDetailHistoryInfo>();
        detail->gameObject()->AddComponent<engine::LayoutElement>();
        auto* element = Tile(Rect("Element", detail->transform())->gameObject()->AddComponent<ListItem>());
        engine::RectTransform* reactions = Rect("Reactions", detail->transform());
        MakeLine(reactions);
        SetField(*detail, "_historyElement", element);
        SetField(*detail, "_reactionList", static_cast<engine::Transform*>(reactions));
        // Named after their meaning so that the tests can see which one was picked: the first two
        // appear as a line's damage or heal picture, the last two as borders, with "debuff" also
        // marking a miss.
        SetField(*detail, "_rectionSprite",
                 std::vector<std::shared_ptr<engine::Sprite>>{Sprite("damage"), Sprite("heal"), Sprite("debuff"),
                                                              Sprite("buff")});

        SetField(*strip, "_detailInfo", detail);
        SetField(*strip, "_detailInfoArea", detailArea);
        SetField(*strip, "_actionZone", actionZone);
        // The own team's border comes first and the opponent's second; an entry's IsYourTeam
        // decides between them.
        SetField(*strip, "_historyBorders",
                 std::vector<std::shared_ptr<engine::Sprite>>{Sprite("own"), Sprite("opponent")});
        SetField(*strip, "_historyContainer", static_cast<engine::Transform*>(content));
        SetField(*strip, "_infoBox", box);
        SetField(*strip, "_arrow", arrow);
        SetField(*strip, "_blockBackground", background);
        SetField(*strip, "_lastAction", lastAction);
        root->SetActive(true);

        history = GameObject::Create("Client")->AddComponent<CBattleHistory>();
        // Closes the loop between view and model: the strip reports an index, and the model turns
        // it into the hovered item that the strip displays. Without the forwarded call a press
        // would be recorded but the model would not learn of it.
        strip->OnHoveredItem.Add([this](int index) {
            hovered.push_back(index);
            history->HoveredItemHandle(index);
        });
    }

    // Builds one reaction line under the given container, with an effect tile inside it as the
    // template for effect icons.
    static void MakeLine(engine::Transform* reactions) {
        GameObject* object = Rect("Line", reactions)->gameObject();
        auto* line = object->AddComponent<VHistoryElement>();
        engine::RectTransform* effects = Rect("Effects", object->transform());
        Tile(Rect("Effect", effects)->gameObject()->AddComponent<ListItem>());
        SetField(*line, "_border", Rect("Border", object->transform())->gameObject()->AddComponent<engine::Image>());
        SetField(*line, "_icon", Rect("Icon", object->transform())->gameObject()->AddComponent<engine::Image>());
        SetField(*line, "_damageIcon", Rect("DamageIcon", object->transform())->gameObject()->AddComponent<engine::Image>());
        SetField(*line, "_deathIcon", Rect("Death", object->transform())->gameObject());
        SetField(*line, "_damage", Rect("Damage", object->transform())->gameObject()->AddComponent<engine::Text>());
        SetField(*line, "_healthInfo", Rect("Health", object->transform())->gameObject()->AddComponent<engine::Text>());
        SetField(*line, "_missMessage", Rect("Miss", object->transform())->gameObject()->AddComponent<engine::Text>());
        SetField(*line, "_effectContainer", static_cast<engine::Transform*>(effects));
        // The two gradients differ in their top left colour, which is enough for a test to tell
        // which of them was applied to the damage text.
        engine::TextGradient fire, healing;
        fire.topLeft = engine::Color::red;
        healing.topLeft = engine::Color::green;
        SetField(*line, "_fire", fire);
        SetField(*line, "_healing", healing);
    }

    // Three entries: one bound at Setup, two arriving afterwards at the front.
    void ThreeEntries() {
        // The first entry carries two reactions, and one of them combines the Damage and Dead
        // flags. It ends up as the oldest tile, at index 2, once the two later entries are put in
        // front of it.
        history->AddItem(Entry("skills/bite", HistoryItem::Skill, true,
                               {{"1_0", Reaction(ReactionType::Damage | ReactionType::Dead, "wolf", false, 30, "Fire")},
                                {"0_1", Reaction(ReactionType::Heal, "owl", true, 12)}}));
        strip->Setup(history->LastHistoryItems(), history->HoveredItem());
        history->AddItem(Entry("creature/wolf", HistoryItem::AutoAttack, false,
                               {{"0_0", [] {
                                     MReaction miss = Reaction(ReactionType::Miss, "bear", true, 0);
                                     miss.MissMessage = "dodged";
                                     return miss;
                                 }()}}));
        // An effect reaction has no damage of its own. Each pair holds an icon path and the name
        // of the border expected around it.
        MReaction effects = Reaction(ReactionType::Effect, "wolf", false, 0);
        effects.Effects = {{"skills/burn", "debuff"}, {"tree/shield", "buff"}};
        history->AddItem(Entry("item/fire_scroll", HistoryItem::Scroll, true, {{"1_0", effects}}));
    }

    static void Press(VHistoryListItem* tile) {
        engine::PointerEventData data(nullptr);
        tile->OnPointerDown(data);
    }
    static void Release(VHistoryListItem* tile) {
        engine::PointerEventData data(nullptr);
        tile->OnPointerUp(data);
    }
    // The delta is the pointer's movement as it leaves, and its direction decides how long the
    // panel stays. SetUp puts no relay on the box, so finding one here relies on the code under
    // test having added it.
    void LeaveBox(engine::Vector2 delta) {
        engine::PointerEventData data(nullptr);
        data.delta = delta;
        box->GetComponent<PointerEnterExitRelay>()->OnPointerExit(data);
    }
    // The index counts children of the reaction container, so it follows slot order and must be
    // below the number of lines currently shown.
    VHistoryElement* Line(int index) const {
        return box->transform()->Find("Detail/Reactions")->GetChild(index)->GetComponent<VHistoryElement>();
    }
    float DetailHeight() const {
        return box->transform()->Find("Detail")->GetComponent<engine::LayoutElement>()->preferredHeight();
    }
    const ListItem* DetailEntry() const {
        return box->transform()->Find("Detail/Element")->GetComponent<ListItem>();
    }

    VBattleHistory* strip = nullptr;
    CBattleHistory* history = nullptr;
    GameObject* actionZone = nullptr;
    GameObject* background = nullptr;
    GameObject* arrow = nullptr;
    GameObject* detailArea = nullptr;
    GameObject* box = nullptr;
    engine::Image* lastAction = nullptr;
    std::vector<int> hovered;
};

TEST_F(VBattleHistoryTest, ThreeEntriesShowNewestFirstAndAHeldTileShowsItsEntry) {
    GameObject* audio = GameObject::Create("Audio");
    // The source and the clip are in place before the object is activated, so the service starts
    // complete.
    audio->SetActive(false);
    audio->AddComponent<engine::AudioSource>();
    engine::AudioClip switchClip("switch", 0.1f);
    audio->AddComponent<AudioService>()->Switch = &switchClip;
    audio->SetActive(true);
    ThreeEntries();
    // These pointers are used to the end of the test, which works as long as hovering refills the
    // panel without rebuilding the tiles.
    const std::vector<VHistoryListItem*> tiles = strip->Tiles();
    ASSERT_EQ(tiles.size(), 3u);
    struct Look {
        const char* icon;
        const char* border;
        float height;
    };
    // Newest first, the reverse of the order in which they were added. The automatic attack's tile
    // is 65 high instead of 100, and its border is the opponent's because that entry was made with
    // yours set to false.
    const std::vector<Look> looks = {{"item/fire_scroll", "own", 100.0f},
                                     {"creature/wolf", "opponent", 65.0f},
                                     {"skills/bite", "own", 100.0f}};
    for (std::size_t i = 0; i < looks.size(); ++i) {
        SCOPED_TRACE(looks[i].icon);
        EXPECT_EQ(SpriteOf(tiles[i]->IconImage()), looks[i].icon);
        EXPECT_EQ(SpriteOf(tiles[i]->BorderImage()), looks[i].border);
        EXPECT_FLOAT_EQ(tiles[i]->gameObject()->GetComponent<engine::LayoutElement>()->preferredHeight(),
                        looks[i].height);
        EXPECT_EQ(tiles[i]->transform()->GetSiblingIndex(), static_cast<int>(i));  // drawn in list order
    }
    EXPECT_EQ(SpriteOf(lastAction), "item/fire_scroll");

    // Holding the automatic attack's tile shows that entry: its miss line.
    Press(tiles[1]);
    EXPECT_EQ(hovered, std::vector<int>{1});
    // Exactly one sound is expected for the press, so a second playback caused by the panel
    // opening would fail here.
    const auto shots = engine::AudioMixer::Instance().RecordsOf(engine::AudioRecord::Kind::OneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "switch");
    EXPECT_TRUE(strip->IsDetailShown());
    EXPECT_EQ(SpriteOf(DetailEntry()->IconImage()), "creature/wolf");
    // In the panel the entry's border comes from the reaction sprites, not from the strip's own
    // pair: "debuff" for an opponent's entry and "buff" for one of the own team.
    EXPECT_EQ(SpriteOf(DetailEntry()->BorderImage()), "debuff");
    // One line gives 200 and the two lines of the oldest entry give 350 further down, so the
    // second line adds 150.
    EXPECT_FLOAT_EQ(DetailHeight(), 200.0f);
    EXPECT_EQ(SpriteOf(Line(0)->DamageImage()), "debuff");
    EXPECT_FALSE(Line(0)->DamageText()->gameObject()->activeSelf());
    EXPECT_TRUE(Line(0)->MissText()->gameObject()->activeSelf());
    EXPECT_EQ(Line(0)->MissText()->text(), "dodged");
    EXPECT_EQ(Line(0)->HealthText()->text(), "90 / 120");
    EXPECT_EQ(box->transform()->Find("Detail/Reactions")->childCount(), 1);  // one reaction

    // Released, then the oldest tile pressed before the hide: the panel stays, refilled.
    auto* oldest = dynamic_cast<engine::RectTransform*>(tiles[2]->transform());
    // Moves the tile well away from its place, so that the box has to change height to end up
    // beside it.
    oldest->SetAnchoredPosition({0.0f, -300.0f});
    const float boxX = box->transform()->position().x;
    Release(tiles[1]);
    // 0.05 s is shorter than the 0.1 s hide delay, so the hide is still pending when the next tile
    // is pressed. The press must cancel it; the 0.5 s run below would expose a hide that fires
    // late.
    RunFor({0.05});
    Press(tiles[2]);
    // The box beside the tile: at the height of its left middle point, its x kept.
    EXPECT_FLOAT_EQ(box->transform()->position().y, EngineHelper::GetGuiPositionByPivot(oldest, {0.0f, 0.5f}).y);
    EXPECT_FLOAT_EQ(box->transform()->position().x, boxX);
    RunFor({0.5});
    EXPECT_TRUE(strip->IsDetailShown());
    EXPECT_EQ(hovered, (std::vector<int>{1, 2}));
    EXPECT_EQ(SpriteOf(DetailEntry()->IconImage()), "skills/bite");
    EXPECT_EQ(SpriteOf(DetailEntry()->BorderImage()), "buff");
    EXPECT_FLOAT_EQ(DetailHeight(), 350.0f);
    // Lines in slot order: "0_1" healed, "1_0" damaged to death.
    const VHistoryElement* heal = Line(0);
    EXPECT_EQ(SpriteOf(heal->BorderImage()), "buff");
    EXPECT_EQ(SpriteOf(heal->DamageImage()), "heal");
    EXPECT_EQ(heal->DamageText()->text(), "+12");
    EXPECT_EQ(heal->DamageText()->gradient()->topLeft, engine::Color::green);
    EXPECT_FALSE(heal->DeathIcon()->activeSelf());
    EXPECT_FALSE(heal->MissText()->gameObject()->activeSelf());  // cleared from the miss line
    EXPECT_EQ(heal->HealthText()->text(), "90 / 120");
    const VHistoryElement* dead = Line(1);
    EXPECT_EQ(SpriteOf(dead->BorderImage()), "debuff");
    EXPECT_EQ(SpriteOf(dead->DamageImage()), "damage");
    EXPECT_TRUE(dead->DeathIcon()->activeSelf());
    EXPECT_TRUE(dead->DamageText()->gameObject()->activeSelf());
    EXPECT_EQ(dead->DamageText()->text(), "-30");
    EXPECT_EQ(dead->DamageText()->gradient()->topLeft, engine::Color::red);
    // The reaction does carry 90 of 120 health, but a dead target's line leaves the text empty.
    EXPECT_EQ(dead->HealthText()->text(), "");

    // The scroll's effect line: its effect icons with their borders.
    Press(tiles[0]);
    ASSERT_EQ(history->HoveredItem().Value(), history->LastHistoryItems()[0]);
    engine::Transform* effects = Line(0)->EffectsContainer();
    EXPECT_TRUE(effects->gameObject()->activeSelf());
    // The effect tiles follow the order of the reaction's Effects list, burn before shield, and no
    // template tile is left over among the children.
    ASSERT_EQ(effects->childCount(), 2);
    EXPECT_EQ(SpriteOf(effects->GetChild(0)->GetComponent<ListItem>()->IconImage()), "skills/burn");
    EXPECT_EQ(SpriteOf(effects->GetChild(0)->GetComponent<ListItem>()->BorderImage()), "debuff");
    EXPECT_EQ(SpriteOf(effects->GetChild(1)->GetComponent<ListItem>()->BorderImage()), "buff");
    EXPECT_FALSE(Line(0)->DamageText()->gameObject()->activeSelf());

    Release(tiles[0]);
    // Twice the 0.1 s hide delay, with no other press to cancel it this time.
    RunFor({0.2});
    EXPECT_FALSE(strip->IsDetailShown());
}

TEST_F(VBattleHistoryTest, LeavingTheDetailBoxTowardTheTilesGivesTimeToComeBack) {
    ThreeEntries();
    VHistoryListItem* tile = strip->Tiles()[0];
    struct Case {
        const char* what;
        bool enter;  // back on the box within the release's 0.1 s
        std::optional<engine::Vector2> leave;
        bool shownAfter04;
        bool shownAfter1;
    };
    // Leaving to the left, toward the tiles, keeps the panel at 0.4 s and loses it by 1 s, even
    // with some upward movement in the delta. Leaving straight up grants no such extra time.
    // Staying on the box cancels the hide for good, and a plain release hides on the usual delay.
    const std::vector<Case> cases = {
        {"onto the box and staying", true, std::nullopt, true, true},
        {"leaving to the left", true, engine::Vector2(-10.0f, 8.0f), true, false},
        {"leaving upward", true, engine::Vector2(0.0f, 10.0f), false, false},
        {"released only", false, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves the panel open, so every case begins with a fresh press and does
        // not assume a hidden panel.
        Press(tile);
        Release(tile);
        RunFor({0.05});
        if (c.enter) {
            engine::PointerEventData data(nullptr);
            box->GetComponent<PointerEnterExitRelay>()->OnPointerEnter(data);
        }
        if (c.leave) LeaveBox(*c.leave);
        // Both checks are timed from the moment of leaving: 0.4 s here, and 1 s after the next
        // run.
        RunFor({0.4});
        EXPECT_EQ(strip->IsDetailShown(), c.shownAfter04);
        RunFor({0.6});
        EXPECT_EQ(strip->IsDetailShown(), c.shownAfter1);
    }
}

TEST_F(VBattleHistoryTest, UnfoldingNeedsThePlayerTurnAndFoldingIsAlwaysPossible) {
    ThreeEntries();
    // Interacteble has not been set yet, so this call has to be ignored.
    strip->ChangeShowStateHistory();
    EXPECT_FALSE(strip->IsUnfolded());

    strip->Interacteble = true;
    strip->ChangeShowStateHistory();
    EXPECT_TRUE(strip->IsUnfolded());
    EXPECT_TRUE(background->activeSelf());
    EXPECT_FALSE(lastAction->gameObject()->activeSelf());
    // The arrow is flipped by a negative y scale, and folding has to restore it to 1.
    EXPECT_EQ(arrow->transform()->localScale(), engine::Vector3(1, -1, 1));

    // The list is open when the turn is lost. If folding were also refused now, the list and its
    // blocking background would stay up until the next turn.
    strip->Interacteble = false;
    strip->ChangeShowStateHistory();
    EXPECT_FALSE(strip->IsUnfolded());
    EXPECT_FALSE(background->activeSelf());
    EXPECT_TRUE(lastAction->gameObject()->activeSelf());
    EXPECT_EQ(arrow->transform()->localScale(), engine::Vector3(1, 1, 1));
}

}  // namespace
