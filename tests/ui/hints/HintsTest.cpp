/*
 * Checks press-and-hold tooltips by building a small scene in code, calling an element's pointer
 * handlers directly and stepping frames by hand. The fixture puts one hint box on a canvas of
 * scale factor 2; MakeElement adds the thing that is pressed, and the tests read the outcome from
 * the box: its alpha, texts, pivot, position and size. Time passes through RunFrames, so presses,
 * releases and frames can be put in an exact order. Fixed text metrics and a fixed screen size
 * turn the expected positions into plain arithmetic.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiTestScene.h"
#include "net/api/SubclassReward.h"
#include "shop/ItemDetailsPresenter.h"
#include "shop/VItemDetails.h"
#include "support/TestHost.h"
#include "ui/ViewFields.h"
#include "ui/hints/DamageTypeColors.h"
#include "ui/hints/HintBox.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/items/FakeItemTile.h"
#include "ui/items/ItemDetailsFixture.h"
#include "ui/windows/CanvasFinder.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using ui_fixtures::SetField;

engine::Text* MakeText(const std::string& name, engine::Transform* parent) {
    return engine::testing::MakeRect(name, parent, Rect(0, 0, 10, 10))
        ->gameObject()
        ->AddComponent<engine::Text>();
}

// The tooltip of a canvas as the scene authors it: a frame of 100 x 40 units, a header row
// 20 units high with its texts and badge, the hint text and its border.
struct Box {
    HintBox* box = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::HorizontalLayoutGroup* layout = nullptr;
    GameObject* header = nullptr;
    engine::Text* headerText = nullptr;
    engine::Text* headerType = nullptr;
    engine::Image* badge = nullptr;
    engine::Text* subHeader = nullptr;
    engine::Text* hintText = nullptr;
    engine::Image* border = nullptr;
    // Each Box makes sprites of its own, so comparing pointers tells which field an image was
    // filled from, even between two boxes.
    std::shared_ptr<engine::Sprite> fire = std::make_shared<engine::Sprite>("fire", Vector2(8, 8));
    std::shared_ptr<engine::Sprite> water = std::make_shared<engine::Sprite>("water", Vector2(8, 8));
    std::shared_ptr<engine::Sprite> talant = std::make_shared<engine::Sprite>("talant", Vector2(8, 8));
    std::shared_ptr<engine::Sprite> complex = std::make_shared<engine::Sprite>("complex", Vector2(8, 8));

    // Visibility is read from the alpha, since MakeBox leaves the object active while the box is
    // hidden. A value between 0 and 1 counts as not shown.
    bool Shown() const { return group->alpha() == 1.0f; }
    engine::RectTransform* rect() const { return box->GetComponent<engine::RectTransform>(); }
};

// Builds the box's object tree and wires it by field name. `colors` is passed on as a raw pointer
// and must outlive the box; `customCanvas` may be null, which leaves that field alone.
Box MakeBox(engine::Transform* canvasTransform, engine::Canvas* customCanvas, DamageTypeColors* colors) {
    Box b;
    engine::RectTransform* rect = engine::testing::MakeRect("Hint Box", canvasTransform, Rect(0, 0, 100, 40));
    GameObject* object = rect->gameObject();
    // Inactive while components are added and fields are set, so that the activation at the end
    // finds the box complete. Activating earlier would let it start with empty fields.
    object->SetActive(false);
    b.group = object->AddComponent<engine::CanvasGroup>();
    b.group->SetAlpha(0.0f);
    b.box = object->AddComponent<HintBox>();
    engine::testing::MakeRect("Frame", rect, Rect(0, 0, 100, 40));
    GameObject* body = engine::testing::MakeRect("Body", rect, Rect(0, 0, 100, 40))->gameObject();
    b.layout = body->AddComponent<engine::HorizontalLayoutGroup>();
    b.header = engine::testing::MakeRect("Header", rect, Rect(0, 0, 100, 20))->gameObject();
    b.headerText = MakeText("HeaderText", b.header->transform());
    b.headerType = MakeText("HeaderType", b.header->transform());
    b.badge = engine::testing::MakeImage("Badge", b.header->transform(), Rect(0, 0, 8, 8));
    b.subHeader = MakeText("SubHeader", b.header->transform());
    b.hintText = MakeText("HintText", body->transform());
    b.border = engine::testing::MakeImage("Border", rect, Rect(0, 0, 100, 40));
    SetField(*b.box, "_canvasGroup", b.group);
    SetField(*b.box, "_horLayoutGroup", b.layout);
    SetField(*b.box, "_header", b.header);
    SetField(*b.box, "_headerText", static_cast<engine::TextBase*>(b.headerText));
    SetField(*b.box, "_headerType", static_cast<engine::TextBase*>(b.headerType));
    SetField(*b.box, "_headerTypeIcon", b.badge);
    SetField(*b.box, "_headerBufDescr", static_cast<engine::TextBase*>(b.subHeader));
    SetField(*b.box, "_hintText", static_cast<engine::TextBase*>(b.hintText));
    SetField(*b.box, "_textBorder", b.border);
    SetField(*b.box, "_fire", b.fire);
    SetField(*b.box, "_water", b.water);
    SetField(*b.box, "_talantBorder", b.talant);
    SetField(*b.box, "_complexEffectBorder", b.complex);
    SetField(*b.box, "_damageTypeColors", colors);
    if (customCanvas) SetField(*b.box, "_customConvas", customCanvas);
    object->SetActive(true);
    return b;
}

// A screen of 1000 x 800 pixels under a canvas of scale factor 2; every text measures
// 30 x 10 units, whatever it says.
class HintsTest : public engine::testing::EngineTest {
protected:
    // The hook and the screen size are in place before the canvas and the box exist, so nothing
    // here is measured or laid out with other values.
    void SetUp() override {
        EngineTest::SetUp();
        engine::TextMeasurer::SetHook([](std::string_view, int, bool) {
            return engine::TextMetrics{30.0f, 10.0f, 1};
        });
        // At scale factor 2 this leaves 500 x 400 units, the range in which the tests place their
        // elements.
        engine::Screen::SetResolution(1000, 800);
        ui_fixtures::UseTexts({{"hint_header_description_simple", "Simple"},
                               {"hint_header_description_complex", "Complex"},
                               {"fire", "Fire!"},
                               {"sword_name", "Sword"}});
        colors = std::make_unique<DamageTypeColors>();
        colors->Gradients.Fire.topLeft = engine::Color::red;
        canvas = engine::testing::MakeCanvas("Canvas");
        canvas->gameObject()->SetTag(CanvasFinder::CANVAS_TAG);
        canvas->SetScaleFactor(2.0f);
        box = MakeBox(canvas->transform(), nullptr, colors.get());
    }
    // The hook is global state of TextMeasurer: left installed, it would go on giving 30 x 10 to
    // tests outside this fixture.
    void TearDown() override {
        engine::TextMeasurer::SetHook(nullptr);
        EngineTest::TearDown();
    }

    // An element of `size` units at `position` units (lower-left) under `parent`.
    UiElementWithHint* MakeElement(Vector2 position, Vector2 size = Vector2(50, 20),
                                   engine::Transform* parent = nullptr) {
        // Without a parent the element goes on the main canvas. Its hint is set before the first
        // frame, so it starts with a text; tests that need another one set it afterwards.
        engine::RectTransform* rect =
            engine::testing::MakeRect("Element", parent ? parent : canvas->transform(), Rect(position, size));
        auto* element = rect->gameObject()->AddComponent<UiElementWithHint>();
        element->SetHint(std::string("Deals damage."));
        RunFrames(1);  // starts, and the canvas lays out
        return element;
    }
    // The handlers are called straight on the element, so no raycast decides who is pressed.
    void Down(UiElementWithHint* e) { e->OnPointerDown(data); }
    void Up(UiElementWithHint* e) { e->OnPointerUp(data); }

    engine::PointerEventData data{nullptr};
    std::unique_ptr<DamageTypeColors> colors;
    engine::Canvas* canvas = nullptr;
    Box box;
};

TEST_F(HintsTest, TheTooltipShowsOneFrameAfterAPressThatIsStillHeld) {
    UiElementWithHint* element = MakeElement(Vector2(200, 100));
    // The press alone shows nothing: it starts a wait that ends in the next frame, which leaves
    // room for a quick tap to be released first.
    Down(element);
    EXPECT_FALSE(box.Shown());
    RunFrames(1);
    EXPECT_TRUE(box.Shown());
    EXPECT_TRUE(element->IsHintShowed());
    EXPECT_EQ(box.hintText->text(), "Deals damage.");
    RunFrames(5);
    EXPECT_TRUE(box.Shown());  // as long as it is held
    Up(element);
    EXPECT_FALSE(box.Shown());

    Down(element);
    Up(element);  // released within the frame
    // Two frames, one more than a held press needs, so a timer that outlived the release would
    // have had time to show the box.
    RunFrames(2);
    EXPECT_FALSE(box.Shown());
}

TEST_F(HintsTest, ADragStartOrADisableHidesTheTooltipAndADisabledPressShowsNothing) {
    UiElementWithHint* element = MakeElement(Vector2(200, 100));
    Down(element);
    RunFrames(1);
    ASSERT_TRUE(box.Shown());
    element->OnBeginDrag(data);
    EXPECT_FALSE(box.Shown());
    EXPECT_FALSE(element->IsHolded());

    Down(element);
    RunFrames(1);
    ASSERT_TRUE(box.Shown());
    element->SetEnabled(false);
    EXPECT_FALSE(box.Shown());

    // Disabled in the frame of the press: it hears no release, and the pending timer shows
    // nothing.
    element->SetEnabled(true);
    Down(element);
    element->SetEnabled(false);
    RunFrames(2);
    EXPECT_FALSE(box.Shown());
    EXPECT_FALSE(element->IsHintShowed());
}

TEST_F(HintsTest, AnElementWithADetailObjectOpensThePopupOnAClickAndShowsNoTooltip) {
    WorldConfigResponse config;
    config.ConsumableItems.push_back(ui_fixtures::Item("sword", "sword_name", "sword_desc"));
    WorldConfigCacheService::Instance().SetCache(config);
    GameObject* popupObject = GameObject::Create("Item Details", canvas->transform());
    popupObject->SetActive(false);
    popupObject->AddComponent<VWindowAnimation>()->IsDestroyed = false;
    auto* view = popupObject->AddComponent<VItemDetails>();
    auto* popup = popupObject->AddComponent<ItemDetailsPresenter>();
    auto* header = ui_fixtures::FakeItemTile::Make("Header", popupObject->transform());
    SetField(*view, "_fromItem", static_cast<engine::Component*>(header));
    SetField(*popup, "_view", view);
    popupObject->SetActive(true);

    UiElementWithHint* element = MakeElement(Vector2(200, 100));
    // The reward carries 12 of "sword": the id ends up in the tile's itemId and the number in its
    // count, as the string "12".
    element->SetDetailInfo(SubclassReward{12, "sword"});
    Down(element);
    RunFrames(2);
    EXPECT_FALSE(box.Shown());
    Up(element);
    element->OnPointerClick(data);
    EXPECT_EQ(header->itemId, "sword");
    EXPECT_EQ(header->count, "12");
    RunFrames(1);
    EXPECT_TRUE(popupObject->activeSelf());

    // Setting the hint clears header, damage type, kind and detail object.
    element->SetHintWithDamageType("Header", std::string("Text"), "Fire", HintType::ComplexEffect);
    element->SetHint(std::string("Plain"));
    EXPECT_EQ(element->HeaderText(), "");
    EXPECT_EQ(element->DamageType(), "");
    EXPECT_EQ(element->HintType(), HintType::Default);
    EXPECT_FALSE(element->DetailInfo().has_value());
}

TEST_F(HintsTest, TheHeaderBadgeSubHeaderAndBorderFollowTheHintsKind) {
    struct Case {
        const char* name;
        std::string header;
        std::string damageType;
        HintType type;
        bool headerShown;
        int padding;
        bool badgeShown;
        std::shared_ptr<engine::Sprite> badgeSprite;
        std::string typeText;
        bool gradient;
        bool subShown;
        std::string subText;
        std::shared_ptr<engine::Sprite> border;
        engine::ImageType borderType;
    };
    // Without a header the row is hidden and the top padding is 80; with one it is 40. A damage
    // type brings the badge and the type text: "Fire" takes the text stored under "fire", while
    // "Plasma", which has none, shows its own name without sprite or gradient. The sub-header says
    // "Simple" for the default kind without a damage type and "Complex" for a complex effect in
    // spite of one. Talent and complex hints override the border sprite and tile it; the default
    // kind has no override and is sliced.
    const Case cases[] = {
        {"no header", "", "", HintType::Default, false, 80, false, nullptr, "", false, false, "", nullptr,
         engine::ImageType::Sliced},
        {"header, simple", "Strike", "", HintType::Default, true, 40, false, nullptr, "", false, true,
         "Simple", nullptr, engine::ImageType::Sliced},
        {"header, talent", "Strike", "", HintType::Talant, true, 40, false, nullptr, "", false, false, "",
         box.talant, engine::ImageType::Tiled},
        {"fire", "Strike", "Fire", HintType::Default, true, 40, true, box.fire, "Fire!", true, false, "",
         nullptr, engine::ImageType::Sliced},
        {"an unknown element", "Strike", "Plasma", HintType::Default, true, 40, true, nullptr, "Plasma",
         false, false, "", nullptr, engine::ImageType::Sliced},
        {"complex in spite of the element", "Strike", "Fire", HintType::ComplexEffect, true, 40, true,
         box.fire, "Fire!", true, true, "Complex", box.complex, engine::ImageType::Tiled},
    };
    // One element and one box go through all the cases, so the later ones also check that earlier
    // settings are undone: after "Fire", for example, "Plasma" must lose the gradient and the
    // sprite.
    UiElementWithHint* element = MakeElement(Vector2(200, 100));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        element->SetHintWithDamageType(c.header, std::string("Text"), c.damageType, c.type);
        element->Show();
        EXPECT_TRUE(box.Shown());
        EXPECT_EQ(box.header->activeSelf(), c.headerShown);
        EXPECT_EQ(box.layout->padding().top, c.padding);
        // A hidden header hides its children with it, so their own state is not part of the
        // expectation for that case.
        if (c.headerShown) {
            EXPECT_EQ(box.headerText->text(), c.header);
            EXPECT_EQ(box.badge->gameObject()->activeSelf(), c.badgeShown);
            EXPECT_EQ(box.headerType->gameObject()->activeSelf(), c.badgeShown);
            if (c.badgeShown) {
                EXPECT_EQ(box.badge->sprite(), c.badgeSprite);
                EXPECT_EQ(box.headerType->text(), c.typeText);
                EXPECT_EQ(box.headerType->gradient().has_value(), c.gradient);
                if (c.gradient) {
                    EXPECT_EQ(box.headerType->gradient()->topLeft, engine::Color::red);
                }
            }
        }
        if (c.headerShown) {
            EXPECT_EQ(box.subHeader->gameObject()->activeSelf(), c.subShown);
        }
        if (c.subShown) {
            EXPECT_EQ(box.subHeader->text(), c.subText);
        }
        EXPECT_EQ(box.border->overrideSprite(), c.border);
        EXPECT_EQ(box.border->type(), c.borderType);
        box.box->HintHideHandle();
        EXPECT_FALSE(box.Shown());
    }

    element->SetHint(std::nullopt);  // no hint text: the box is left alone
    element->Show();
    EXPECT_FALSE(box.Shown());
}

TEST_F(HintsTest, TheTooltipFlipsAwayFromEachScreenEdgeInPixelsAtScaleFactorTwo) {
    // The box without a header is 100 x 40 units, 200 x 80 pixels; the element 50 x 20 units
    // is 100 x 40 pixels; the screen is 1000 x 800 pixels.
    struct Case {
        const char* name;
        Vector2 position;  // units
        Vector2 size;      // units
        Vector2 pivot;
        Vector2 anchor;  // pixels
    };
    // In pixels the first element spans 400 to 500 by 200 to 240, so its top middle is (450, 240)
    // and a box of 200 x 80 fits above. From x = 950 the box would reach 1150, past 1000, so it
    // grows left. Above a top edge at 780 it would reach 860, past 800, so it hangs from a lower
    // corner at y = 740. The last element spans 20 to 760: 840 is too high and 20 - 80 = -60 too
    // low, so the box hangs from the screen's top, 800.
    const Case cases[] = {
        {"in the middle: above the top edge's middle", {200, 100}, {50, 20}, {0, 0}, {450, 240}},
        {"at the left and bottom edges: the same", {0, 0}, {50, 20}, {0, 0}, {50, 40}},
        {"at the right edge: to the left", {450, 100}, {50, 20}, {1, 0}, {950, 240}},
        {"at the top: below the bottom-right corner", {200, 370}, {50, 20}, {0, 1}, {500, 740}},
        {"at the top right: below the bottom-left corner", {450, 370}, {50, 20}, {1, 1}, {900, 740}},
        {"top and bottom: from the top of the screen", {200, 10}, {50, 370}, {0, 1}, {500, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiElementWithHint* element = MakeElement(c.position, c.size);
        Down(element);
        RunFrames(1);
        ASSERT_TRUE(box.Shown());
        // The pivot is the corner of the box that sits on the anchor: 0 lets it grow right or up,
        // 1 left or down.
        EXPECT_EQ(box.rect()->pivot(), c.pivot);
        EXPECT_EQ(Vector2(box.box->transform()->position().x, box.box->transform()->position().y), c.anchor);
        EXPECT_EQ(box.rect()->rect().size(), Vector2(100, 40));
        Up(element);
        engine::Object::Destroy(element->gameObject());
    }
}

TEST_F(HintsTest, TheHeaderWidthComesFromThePreferredTextWidths) {
    // Header: 60 + 30 (its text) + 30 (the sub-header) = 120 units, 240 pixels wide, so an
    // element whose top middle is at 780 pixels flips left only with the header.
    UiElementWithHint* element = MakeElement(Vector2(365, 100));
    // The top middle is at 780 pixels, and 780 + 200 = 980 fits within 1000, so the box stays on
    // the right.
    Down(element);
    RunFrames(1);
    EXPECT_EQ(box.rect()->pivot().x, 0.0f);
    EXPECT_EQ(box.rect()->rect().size(), Vector2(100, 40));
    Up(element);

    element->SetHintWithDamageType("Strike", std::string("Deals damage."), "", HintType::Default);
    // 780 + 240 = 1020 exceeds 1000, so the same element now has its box on the left. The height
    // stays 40: the header changes the width alone.
    Down(element);
    RunFrames(1);
    EXPECT_EQ(box.rect()->pivot().x, 1.0f);
    EXPECT_EQ(box.rect()->rect().size(), Vector2(120, 40));
    Up(element);

    // With an element the sub-header hides and measures nothing; the type text adds its 30.
    element->SetHintWithDamageType("Strike", std::string("Deals damage."), "Fire", HintType::Default);
    Down(element);
    RunFrames(1);
    EXPECT_EQ(box.rect()->rect().size(), Vector2(120, 40));
}

TEST_F(HintsTest, AnElementUnderANestedCanvasUsesThatCanvassBoxAndAnElementWithoutOneIsDisabled) {
    engine::Canvas* nested = engine::testing::MakeCanvas("Nested", canvas->transform());
    auto* nestedRect = nested->GetComponent<engine::RectTransform>();
    // Stretched over its parent with no margin, the nested canvas covers the same area, so unit
    // (200, 100) gives the same pixels as in the flip test.
    nestedRect->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    nestedRect->SetSizeDelta(Vector2(0, 0));
    // Naming the nested canvas ties this box to it, so that an element below it takes this box
    // instead of the one on the root canvas.
    Box nestedBox = MakeBox(nested->transform(), nested, colors.get());
    EXPECT_EQ(HintBox::GetHintByCanvas(canvas), box.box);
    EXPECT_EQ(HintBox::GetHintByCanvas(nested), nestedBox.box);

    UiElementWithHint* element = MakeElement(Vector2(200, 100), Vector2(50, 20), nested->transform());
    Down(element);
    RunFrames(1);
    EXPECT_TRUE(nestedBox.Shown());
    EXPECT_FALSE(box.Shown());
    // Placed in pixels by the nested canvas, which takes its root's scale.
    EXPECT_EQ(nestedBox.box->transform()->position().x, 450.0f);
    EXPECT_EQ(nestedBox.box->transform()->position().y, 240.0f);
    Up(element);

    // The box leaves the lookup at once, without a frame in between.
    engine::Object::Destroy(nestedBox.box->gameObject());
    EXPECT_EQ(HintBox::GetHintByCanvas(nested), nullptr);
    Down(element);  // the destroyed box is no longer called
    RunFrames(1);
    EXPECT_FALSE(box.Shown());

    engine::Canvas* bare = engine::testing::MakeCanvas("Bare");
    // MakeElement runs one frame, in which the element starts, finds no box for its canvas, logs
    // the warning and disables itself. The box on the main canvas is not used instead.
    UiElementWithHint* lonely = MakeElement(Vector2(10, 10), Vector2(50, 20), bare->transform());
    EXPECT_FALSE(lonely->enabled());
    EXPECT_TRUE(HasLog(UiElementWithHint::NO_HINT_BOX_WARNING));
}

}  // namespace
