/*
 * Exercises small UI components one at a time, on objects built in code instead of scene content.
 * The fixture installs an English translation before a test builds anything, so labels have a
 * table to read when they wake. Many tests assemble their object while it is inactive and then
 * activate it, which makes the components wake with their references already in place. They are
 * then driven by setters, direct clicks, messages or simulated time, and judged by the visible
 * state, listener counts, exceptions or the host's log.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/text/LocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/events/PointerEventData.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmArrayValue.h"
#include "engine/fsm/StateMachine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestScene.h"
#include "support/TestHost.h"
#include "ui/fsm/BroadcastFsmEvent.h"
#include "ui/fsm/FillArrays.h"
#include "ui/input/DragThreasholdSetter.h"
#include "ui/text/TextsStorage.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/ButtonClickCooldown.h"
#include "ui/widgets/ButtonWarningDisable.h"
#include "ui/widgets/TabHelper.h"
#include "ui/widgets/VColorButton.h"
#include "ui/widgets/VInteractableDarknesLabel.h"
#include "ui/windows/SetLastSiblingOnEnable.h"

namespace {

using engine::GameObject;
using engine::Sprite;

// Holds just the four keys the tests translate. Keys such as k_unknown and k_missing must stay out
// of it, because the missing-translation checks depend on their absence.
void UseTranslation() {
    SubclassTranslation translation;
    translation.Key = "en";
    translation.LanguageValues = {{"k_title", "Title"}, {"k_buy", "Buy"}, {"k_sell", "Sell"}, {"k_wait", "Wait"}};
    LocalizationService::Instance().SetTranslation(translation);
}

// Calls the button's handler directly, with no event system or raycast, so only the button's own
// state decides whether its listeners run.
void Click(engine::Button* button) {
    engine::PointerEventData data(nullptr);
    button->OnPointerClick(data);
}

class SmallBehavioursTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTranslation();
    }
    // A count instead of a yes or no, so that a needless second refresh shows up as 2.
    int MissingKeyWarnings() { return Host().CountLog("Can't find localization key"); }
};

// --- VLocalizationText ---------------------------------------------------------------

TEST_F(SmallBehavioursTest, ALocalizedTextTakesItsKeyFromTheAuthoredText) {
    struct Case {
        const char* name;
        const char* plain;  // null: no plain text on the object
        const char* rich;   // null: no rich text
        const char* key;
        const char* shown;
    };
    // An empty key means that the component found none: a text starting with a question mark is a
    // placeholder and stays as authored. When the plain text is a placeholder, the rich text is
    // tried next, as in the fourth case.
    const Case cases[] = {
        {"plain text is the key", "k_title", nullptr, "k_title", "Title"},
        {"rich text is the key", nullptr, "k_buy", "k_buy", "Buy"},
        {"placeholder is no key", "?title", nullptr, "", "?title"},
        {"placeholder plain, key in rich", "?x", "k_sell", "k_sell", "Sell"},
        {"no translation shows the key", "k_unknown", nullptr, "k_unknown", "k_unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* object = GameObject::Create(c.name);
        // Kept inactive while it is built, so the localized text wakes only after the authored
        // texts are set; it takes its key from them.
        object->SetActive(false);
        engine::TextBase* shownText = nullptr;
        if (c.plain) {
            auto* text = object->AddComponent<engine::Text>();
            text->SetText(c.plain);
            shownText = text;
        }
        if (c.rich) {
            auto* text = object->AddComponent<engine::RichText>();
            text->SetText(c.rich);
            // Picks the text whose content is checked. With "?x" and "k_sell" the key equals the
            // rich text, so the rich one is checked for "Sell"; a case with plain text alone never
            // gets here.
            if (!shownText || !c.key[0] || std::string(c.key) == c.rich) shownText = text;
        }
        auto* localized = object->AddComponent<VLocalizationText>();
        object->SetActive(true);
        EXPECT_EQ(localized->KeyLocalization(), c.key);
        EXPECT_EQ(shownText->text(), c.shown);
    }
}

TEST_F(SmallBehavioursTest, ALocalizedTextRefreshesOnANewKeyAndOnALanguageChange) {
    GameObject* object = GameObject::Create("Label");
    auto* text = object->AddComponent<engine::Text>();
    text->SetText("?placeholder");
    auto* localized = object->AddComponent<VLocalizationText>();
    EXPECT_EQ(text->text(), "?placeholder");

    localized->SetKeyLocalization("k_missing");
    localized->SetKeyLocalization("k_missing");  // the same key: no second refresh
    EXPECT_EQ(MissingKeyWarnings(), 1);
    EXPECT_EQ(text->text(), "k_missing");

    localized->SetKeyLocalization("k_title");
    EXPECT_EQ(text->text(), "Title");
    // The new table is set before the broadcast, because the refresh looks the unchanged key
    // k_title up in whatever translation is current.
    SubclassTranslation russian;
    russian.Key = "ru";
    russian.LanguageValues = {{"k_title", "Заголовок"}};
    LocalizationService::Instance().SetTranslation(russian);
    localized->BroadcastChangeLocalization();
    EXPECT_EQ(text->text(), "Заголовок");
}

// --- VColorButton --------------------------------------------------------------------

class ColorButtonTest : public SmallBehavioursTest {
protected:
    // Builds a button with three states, buy, sell and wait at indices 0 to 2, starting in state
    // 1. Configure runs while the object is inactive, so waking applies a complete setup. Without
    // sprites the list is empty but the three label keys remain.
    void Build(bool withSprites) {
        GameObject* object = GameObject::Create("ColorButton");
        object->SetActive(false);
        image = object->AddComponent<engine::Image>();
        button = object->AddComponent<engine::Button>();
        labelText = GameObject::Create("Label", object->transform())->AddComponent<engine::Text>();
        auto* label = labelText->gameObject()->AddComponent<VLocalizationText>();
        colorButton = object->AddComponent<VColorButton>();
        std::vector<std::shared_ptr<Sprite>> sprites;
        if (withSprites) sprites = {buy, sell, wait};
        colorButton->Configure(button, image, disabled, sprites, label, {"k_buy", "k_sell", "k_wait"}, 1);
        object->SetActive(true);
        button->onClick().AddListener([this] { ++clicks; });
    }
    // Reads the override sprite, which is where the component puts its look; "none" means that no
    // override is set.
    std::string Shown() const { return image->overrideSprite() ? image->overrideSprite()->name() : "none"; }

    std::shared_ptr<Sprite> buy = Sprite::Create("buy", {10, 10});
    std::shared_ptr<Sprite> sell = Sprite::Create("sell", {10, 10});
    std::shared_ptr<Sprite> wait = Sprite::Create("wait", {10, 10});
    std::shared_ptr<Sprite> disabled = Sprite::Create("disabled", {10, 10});
    engine::Image* image = nullptr;
    engine::Button* button = nullptr;
    engine::Text* labelText = nullptr;
    VColorButton* colorButton = nullptr;
    int clicks = 0;
};

TEST_F(ColorButtonTest, TheLookFollowsTheLastFlagWritten) {
    Build(true);
    EXPECT_EQ(Shown(), "sell");  // the authored state applied on waking
    EXPECT_EQ(labelText->text(), "Sell");

    enum class Write { Visually, Interactable, State };
    struct Step {
        Write write;
        int value;
        const char* sprite;
        bool reacts;
    };
    // The rows build on each other, starting from state 1 with both flags on. The first row turns
    // the look off, and that flag is still off in the third, so state 2 shows "disabled"; only
    // when the fourth turns it on does "wait" appear. Reordering rows changes the expected
    // sprites.
    const Step steps[] = {
        {Write::Visually, 0, "disabled", true},     // looks disabled, still reacts
        {Write::Interactable, 1, "sell", true},     // the state sprite, the look flag not consulted
        {Write::State, 2, "disabled", true},        // a state write consults both flags again
        {Write::Visually, 1, "wait", true},
        {Write::Interactable, 0, "disabled", false},
        {Write::State, 0, "disabled", false},
        {Write::Interactable, 1, "buy", true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "write " << static_cast<int>(s.write) << " = " << s.value);
        switch (s.write) {
            case Write::Visually: colorButton->SetInteractableVisually(s.value != 0); break;
            case Write::Interactable: colorButton->SetInteractable(s.value != 0); break;
            case Write::State: colorButton->SetStateIndex(s.value); break;
        }
        EXPECT_EQ(Shown(), s.sprite);
        // The listener keeps adding up over the steps, so each step counts from zero.
        clicks = 0;
        Click(button);
        EXPECT_EQ(clicks, s.reacts ? 1 : 0);
    }
    // State 0 was written while the button was not interactable, and the label took it all the
    // same: it follows the state index, not the flags.
    EXPECT_EQ(labelText->text(), "Buy");
}

TEST_F(ColorButtonTest, WithoutStateSpritesOnlyTheLabelChanges) {
    Build(false);
    EXPECT_EQ(Shown(), "none");
    // With an empty sprite list even the disabled sprite is not used, so the image stays untouched
    // while label 2 still becomes "Wait".
    colorButton->SetStateIndex(2);
    colorButton->SetInteractable(false);
    EXPECT_EQ(Shown(), "none");
    EXPECT_EQ(labelText->text(), "Wait");
}

TEST_F(ColorButtonTest, AStateWithoutLabelOrSpriteIsRefusedAndChangesNothing) {
    Build(true);
    // Valid indices are 0 to 2. The index just past each end has to be refused before anything is
    // stored, which is why state 1 and its sprite are still there afterwards.
    EXPECT_THROW(colorButton->SetStateIndex(3), std::out_of_range);
    EXPECT_THROW(colorButton->SetStateIndex(-1), std::out_of_range);
    EXPECT_EQ(colorButton->StateIndex(), 1);
    EXPECT_EQ(Shown(), "sell");
}

// --- VInteractableDarknesLabel -------------------------------------------------------

TEST_F(SmallBehavioursTest, ADarkenedLabelTakesTheControlsColours) {
    GameObject* object = GameObject::Create("Button");
    object->SetActive(false);
    auto* graphic = object->AddComponent<engine::Image>();
    auto* button = object->AddComponent<engine::Button>();
    button->SetTargetGraphic(graphic);
    // This is a copy of the button's colour block, so the changes take effect only once it is
    // handed back with SetColors.
    engine::ColorBlock colors = button->colors();
    colors.normalColor = engine::Color(1, 1, 1, 1);
    colors.disabledColor = engine::Color(0.2f, 0.2f, 0.2f, 1);
    button->SetColors(colors);
    auto* plain = GameObject::Create("Plain", object->transform())->AddComponent<engine::Text>();
    auto* rich = GameObject::Create("Rich", object->transform())->AddComponent<engine::RichText>();
    auto* label = object->AddComponent<VInteractableDarknesLabel>();
    // The control is passed as null on purpose of the lookup: waking then has to find the button
    // on the same object.
    label->Configure(nullptr, plain, rich, true);
    object->SetActive(true);
    // Woken with no control set: it takes the one on its object.
    EXPECT_EQ(label->Selectable(), button);
    EXPECT_EQ(label->SelectableAsButton(), button);

    // One call switches the button itself and recolours both texts and the button's graphic. No
    // frame runs before the checks, so the colours must be in place when the call returns.
    label->SetInteractable(false);
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(plain->color(), colors.disabledColor);
    EXPECT_EQ(rich->color(), colors.disabledColor);
    EXPECT_EQ(graphic->color(), colors.disabledColor);
    label->SetInteractable(true);
    EXPECT_TRUE(label->Interactable());
    EXPECT_EQ(plain->color(), colors.normalColor);

    auto* lonely = GameObject::Create("Lonely")->AddComponent<VInteractableDarknesLabel>();
    EXPECT_FALSE(lonely->enabled());  // no control anywhere: it switches itself off
}

// --- TextsStorage --------------------------------------------------------------------

TEST_F(SmallBehavioursTest, TextsFillAsManyFieldsAsBothSidesHave) {
    struct Case {
        std::vector<std::string> texts;
        std::vector<std::string> expected;
    };
    // The shorter side sets the limit: five texts for three fields drop "d" and "e", two texts
    // leave the third field at "old", and an empty list clears nothing.
    const Case cases[] = {
        {{"a", "b", "c", "d", "e"}, {"a", "b", "c"}},
        {{"a", "b"}, {"a", "b", "old"}},
        {{}, {"old", "old", "old"}},
    };
    for (const Case& c : cases) {
        GameObject* object = GameObject::Create("Texts");
        std::vector<engine::RichText*> fields;
        for (int i = 0; i < 3; ++i) {
            fields.push_back(GameObject::Create("Field", object->transform())->AddComponent<engine::RichText>());
            fields.back()->SetText("old");
        }
        auto* storage = object->AddComponent<TextsStorage>();
        storage->SetTextFields(fields);
        storage->SetTexts(c.texts);
        ASSERT_EQ(storage->TextFiledCount(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ((*storage)[i]->text(), c.expected[static_cast<std::size_t>(i)]);
        // Three fields make 0 to 2 the valid indices, so 3 is the first one refused.
        EXPECT_THROW(storage->GetTextField(3), std::out_of_range);
    }
}

// --- ButtonWarningDisable ------------------------------------------------------------

TEST_F(SmallBehavioursTest, ADisabledButtonWarnsInsteadOfClickingWhenAsked) {
    struct Case {
        bool interactable;
        bool warning;
        int clicks;
        int warnings;
    };
    // The warning event needs both conditions, a button that is not interactable and the warning
    // switched on. An interactable button clicks normally whatever the warning flag says, and no
    // combination raises both events.
    for (const Case c : {Case{true, true, 1, 0}, Case{true, false, 1, 0}, Case{false, true, 0, 1},
                         Case{false, false, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "interactable " << c.interactable << " warning " << c.warning);
        auto* button = GameObject::Create("Warned")->AddComponent<ButtonWarningDisable>();
        button->SetEnableWarningOnDisable(c.warning);
        button->SetInteractable(c.interactable);
        int clicks = 0, warnings = 0;
        button->onClick().AddListener([&] { ++clicks; });
        button->onWarningClick().AddListener([&] { ++warnings; });
        Click(button);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(warnings, c.warnings);
    }
}

// --- ButtonClickCooldown -------------------------------------------------------------

TEST_F(SmallBehavioursTest, AClickCooldownLetsOneClickThroughPerSixTenths) {
    GameObject* object = GameObject::Create("Cooled");
    auto* button = object->AddComponent<engine::Button>();
    object->AddComponent<ButtonClickCooldown>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });

    // The clock starts at this click. The next one, at 0.3 s, is swallowed and must not restart
    // the wait: at 0.55 s the button is still off, and at 0.61 s it is on again. A restart would
    // have kept it off until 0.9 s.
    Click(button);
    RunFor({0.3});
    Click(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->interactable());
    RunFor({0.25});
    EXPECT_FALSE(button->interactable());
    RunFor({0.06});  // 0.61 s after the first click
    EXPECT_TRUE(button->interactable());
    Click(button);
    EXPECT_EQ(clicks, 2);

    // Destroyed while cooling: the timer ends with it.
    engine::Object::Destroy(object);
    RunFor({1.0});

    // With no button on its object there is nothing to cool down, so the component switches itself
    // off on waking.
    auto* alone = GameObject::Create("NoButton")->AddComponent<ButtonClickCooldown>();
    EXPECT_FALSE(alone->enabled());
}

// --- TabHelper -----------------------------------------------------------------------

TEST_F(SmallBehavioursTest, ASelectedTabHidesItsToggle) {
    for (bool withGroup : {true, false}) {
        SCOPED_TRACE(withGroup ? "canvas group" : "image alpha");
        GameObject* object = GameObject::Create("Tab");
        object->SetActive(false);
        auto* toggle = object->AddComponent<engine::Toggle>();
        GameObject* background = GameObject::Create("Background", object->transform());
        auto* image = background->AddComponent<engine::Image>();
        // With a canvas group on the background, the tab fades the group; without one it falls
        // back to the alpha of the image's colour.
        engine::CanvasGroup* group = withGroup ? background->AddComponent<engine::CanvasGroup>() : nullptr;
        toggle->SetTargetGraphic(image);
        auto* tab = object->AddComponent<TabHelper>();
        object->SetActive(true);
        // The tab does not act on the toggle by itself here: this listener passes each change on,
        // so the SetIsOn calls below reach HideInverseToggle.
        toggle->onValueChanged().AddListener([tab](bool on) { tab->HideInverseToggle(on); });
        EXPECT_EQ(tab->toggleImage.Get(), image);

        toggle->SetIsOn(true);
        // A selected tab cannot be pressed again, so the player cannot switch it off by clicking
        // it; deselecting it restores both the input and the image.
        EXPECT_FALSE(toggle->interactable());
        EXPECT_FLOAT_EQ(group ? group->alpha() : image->color().a, 0.0f);
        if (group) {
            // The group alone carries the fade, so the image keeps its full alpha and the two are
            // not applied on top of each other.
            EXPECT_FLOAT_EQ(image->color().a, 1.0f);
        }
        toggle->SetIsOn(false);
        EXPECT_TRUE(toggle->interactable());
        EXPECT_FLOAT_EQ(group ? group->alpha() : image->color().a, 1.0f);
    }
    auto* stray = GameObject::Create("NoToggle")->AddComponent<TabHelper>();
    EXPECT_FALSE(stray->enabled());
    // The method may still be called through a listener after the component has switched itself
    // off, so it has to cope with having no toggle.
    EXPECT_NO_THROW(stray->HideInverseToggle(true));
}

// --- SetLastSiblingOnEnable ----------------------------------------------------------

TEST_F(SmallBehavioursTest, AnEnabledObjectComesToTheFront) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* popup = GameObject::Create("Popup", parent->transform());
    popup->AddComponent<SetLastSiblingOnEnable>();
    // Hidden before its siblings exist, so it stays at index 0 while A and B take 1 and 2.
    // Enabling it moves it to 2, and A and B slide down to 0 and 1. In a canvas the last sibling
    // is drawn on top.
    popup->SetActive(false);
    GameObject::Create("A", parent->transform());
    GameObject::Create("B", parent->transform());
    EXPECT_EQ(popup->transform()->GetSiblingIndex(), 0);
    popup->SetActive(true);
    EXPECT_EQ(popup->transform()->GetSiblingIndex(), 2);
}

// --- DragThreasholdSetter ------------------------------------------------------------

TEST_F(SmallBehavioursTest, TheDragThresholdIsFourMillimetresOfTheScreen) {
    engine::EventSystem* system = engine::testing::MakeEventSystem();
    struct Case {
        float dpi;
        int threshold;
    };
    // The threshold is dpi * 0.4 / 2.54 with the fraction dropped: 480 gives 75.59, so 75, and 326
    // gives 51.34, so 51. A density of 0, meaning unknown, gives the same 15 pixels as 96 dpi
    // instead of a threshold of 0.
    for (const Case c : {Case{0.0f, 15}, Case{480.0f, 75}, Case{96.0f, 15}, Case{326.0f, 51}}) {
        SCOPED_TRACE(c.dpi);
        // The density has to be set before the setter is created, because the setter applies its
        // threshold on waking. Clearing the log afterwards leaves just this setter's two lines to
        // count.
        engine::Screen::SetDpi(c.dpi);
        Host().ClearLog();
        GameObject::Create("Setter")->AddComponent<DragThreasholdSetter>();
        EXPECT_EQ(system->pixelDragThreshold(), c.threshold);
        const auto lines = Host().LogLines();
        ASSERT_EQ(lines.size(), 2u) << Host().LogText();
        EXPECT_EQ(lines[0].message.rfind("[DRAG THREASHOLD] DPI: ", 0), 0u);
        EXPECT_NE(lines[0].message.find(" Screen Width: 1920px "), std::string::npos);
        EXPECT_NE(lines[0].message.find("cm  Height: 1080px "), std::string::npos);
        EXPECT_EQ(lines[1].message.rfind("[DRAG THREASHOLD] Threshold: ", 0), 0u);
        EXPECT_NE(lines[1].message.find("px 0.4cm"), std::string::npos);
    }
    // The log was last cleared for the 326 case, so this is that setter's line; a whole density is
    // printed without decimals.
    EXPECT_TRUE(Host().HasLog("[DRAG THREASHOLD] DPI: 326 Screen Width: 1920px "));
}

TEST_F(SmallBehavioursTest, AThresholdPastIntsRangeIsConvertedDefinedly) {
    engine::EventSystem* system = engine::testing::MakeEventSystem();
    // An infinite density makes an infinite threshold: int's minimum as every float-to-int
    // conversion gives it, which the event system keeps at 0.
    engine::Screen::SetDpi(std::numeric_limits<float>::infinity());
    GameObject::Create("Setter")->AddComponent<DragThreasholdSetter>();
    EXPECT_EQ(system->pixelDragThreshold(), 0);
}

// --- BroadcastFsmEvent and FillArrays ------------------------------------------------

engine::StateMachine* Machine(const char* name, std::unique_ptr<engine::Fsm> fsm) {
    auto* machine = GameObject::Create(name)->AddComponent<engine::StateMachine>();
    // The machine takes over ownership of the Fsm, so callers add its states and variables first
    // and afterwards reach it only through the returned machine.
    machine->SetFsm(std::move(fsm));
    return machine;
}

TEST_F(SmallBehavioursTest, ABroadcastReachesEveryRunningMachine) {
    std::vector<engine::StateMachine*> machines;
    for (const char* name : {"One", "Two"}) {
        auto fsm = std::make_unique<engine::Fsm>(name);
        fsm->AddState("Idle").AddTransition("TUTORIAL / Hide", "Hidden");
        fsm->AddState("Hidden");
        machines.push_back(Machine(name, std::move(fsm)));
    }
    // Gives both machines a frame to start and settle in Idle, the state whose transition answers
    // the event.
    RunFrames(1);
    auto* broadcaster = GameObject::Create("Animated")->AddComponent<BroadcastFsmEvent>();
    // As an animation event or a control calls it: a message with the event's name.
    broadcaster->gameObject()->SendMessage("BroadcastEvent", std::string("TUTORIAL / Hide"));
    // The broadcaster sits on an object of its own and holds no reference to the machines, yet
    // both have moved by the time SendMessage returns, with no frame in between.
    for (auto* machine : machines) EXPECT_EQ(machine->ActiveStateName(), "Hidden");
}

TEST_F(SmallBehavioursTest, ThePetsFillTheFourArraysBeforeTheFirstFrame) {
    auto fsm = std::make_unique<engine::Fsm>("Battle");
    fsm->AddState("Idle");
    // The arrays are declared empty, so a length of 3 later can only come from the filler, and a
    // length of 0 shows an array it left alone.
    for (const char* name : {"AutoAttack", "Skill1", "Skill2", "Skill3"})
        fsm->Variables().Declare(name, engine::FsmArrayValue(engine::FsmVariableType::GameObject));
    engine::StateMachine* machine = Machine("Fsm", std::move(fsm));
    GameObject* pets[] = {GameObject::Create("Pet0"), GameObject::Create("Pet1"), GameObject::Create("Pet2")};
    auto* fill = GameObject::Create("Filler")->AddComponent<FillArrays>();
    // These fields are set after the component was added to an active object, so the filling
    // cannot happen on waking; it has to wait for the first frame, which runs below.
    fill->StateMachine = machine;
    fill->Pet0 = pets[0];
    fill->Pet1 = pets[1];
    fill->Pet2 = pets[2];
    fill->_ability1 = "Skill1";
    fill->_ability2 = "Skill2";
    // No array has this name. The filler logs that and carries on, so the other arrays are still
    // filled, while Skill3, which no field names, stays empty.
    fill->_ability3 = "Missing";
    RunFrames(1);
    for (const char* name : {"AutoAttack", "Skill1", "Skill2"}) {
        SCOPED_TRACE(name);
        const auto* array = machine->Variables().Find<engine::FsmArrayValue>(name);
        ASSERT_NE(array, nullptr);
        ASSERT_EQ(array->Length(), 3u);
        // Position matters as well as content: Pet0 goes to index 0, Pet1 to 1 and Pet2 to 2 in
        // each filled array.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(array->GameObjectAt(i), pets[i]);
    }
    EXPECT_EQ(machine->Variables().Find<engine::FsmArrayValue>("Skill3")->Length(), 0u);
    EXPECT_TRUE(Host().HasLog("the state machine has no array 'Missing'"));
}

}  // namespace
