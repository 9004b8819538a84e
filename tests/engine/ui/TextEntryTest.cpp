/*
 * Drives the text widgets without a real device: text is sent straight to an input field, clicks
 * are synthetic pointer events passed to ExecuteEvents, and the on-screen keyboard is finished by
 * the test itself. The fixture makes an event system and a canvas first, because selection is kept
 * by the event system and the widgets hang under the canvas. Listeners write to local vectors or
 * counters, so a test can check both the final value and which changes were reported. The test
 * bodies run no frames, so the effects they check must be visible as soon as a call returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/events/ExecuteEvents.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/OnScreenKeyboard.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/TestHost.h"

namespace engine {
namespace {

using testing::MakeCanvas;
using testing::MakeRect;

class TextEntryTest : public testing::EngineTest {
protected:
    void SetUp() override {
        // Overriding SetUp hides the base version, so it is called by hand, before engine objects
        // are made.
        EngineTest::SetUp();
        testing::MakeEventSystem();
        canvas = MakeCanvas();
    }
    // Set anew for each test, as GoogleTest builds a fresh fixture every time.
    Canvas* canvas = nullptr;
};

TEST_F(TextEntryTest, InputFieldCutsToItsLimitTakesTypingOnlyWhenFocusedAndEndsTheEdit) {
    auto* field =
        MakeRect("Input", canvas->transform(), Rect(0, 0, 200, 40))->gameObject()->AddComponent<InputField>();
    auto* shown = MakeRect("Text", field->transform(), Rect())->gameObject()->AddComponent<Text>();
    field->SetTextComponent(shown);
    std::vector<std::string> ends;
    // The two listeners mark their entries differently, so the list tells which of them ran.
    field->onEndEdit().AddPersistentListener([&](const std::string& t) { ends.push_back("scene:" + t); });
    field->onEndEdit().AddListener([&](const std::string& t) { ends.push_back(t); });

    // The limit holds for text set by code too: of eight characters the first five stay.
    field->SetCharacterLimit(5);
    field->SetText("abcdefgh");
    EXPECT_EQ(field->text(), "abcde");
    field->SetText("");
    field->SendText("ignored");  // not focused
    EXPECT_EQ(field->text(), "");

    PointerEventData click(EventSystem::current());
    ExecuteEvents::Execute(field->gameObject(), click, ExecuteEvents::pointerClickHandler);
    ASSERT_TRUE(field->isFocused());
    field->SendText("\xD0\x96\xD0\x96\xD0\x96");  // three two-byte characters
    // Three of the five places are taken, although by six bytes, so x and y fit and z is dropped.
    field->SendText("xyz");
    EXPECT_EQ(field->text(), "\xD0\x96\xD0\x96\xD0\x96xy");
    EXPECT_EQ(shown->text(), field->text());

    // The scene's first end-edit listener switched off, as phones do.
    field->onEndEdit().SetPersistentListenerState(0, false);
    // Losing the selection ends the edit. Index 0 is the persistent listener, now off, so one
    // entry without the "scene:" mark is expected.
    EventSystem::current()->SetSelectedGameObject(nullptr);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{field->text()}));

    // Read-only text refuses typing even after the field is activated, so the q is lost.
    field->SetReadOnly(true);
    field->ActivateInputField();
    field->SendText("q");
    EXPECT_EQ(field->text(), "\xD0\x96\xD0\x96\xD0\x96xy");
    // The listener refers to the local vector, which is gone once this body returns, so a later
    // call would write to a dead object.
    field->onEndEdit().RemoveAllListeners();  // the field ends its edit again when torn down
}

TEST_F(TextEntryTest, DropdownValueStaysWithinItsOptionsAndTheListChooses) {
    auto* dropdown =
        MakeRect("Lang", canvas->transform(), Rect(0, 0, 200, 40))->gameObject()->AddComponent<Dropdown>();
    auto* caption = MakeRect("Caption", dropdown->transform(), Rect())->gameObject()->AddComponent<Text>();
    dropdown->SetCaptionText(caption);
    // The template holds one sample item with a toggle and a label, and is switched off before the
    // dropdown is used.
    RectTransform* listTemplate = MakeRect("Template", dropdown->transform(), Rect(0, -200, 200, 200));
    auto* item = MakeRect("Item", listTemplate, Rect(0, 0, 200, 40))->gameObject()->AddComponent<Toggle>();
    auto* itemLabel = MakeRect("Label", item->transform(), Rect())->gameObject()->AddComponent<Text>();
    dropdown->SetListTemplate(listTemplate);
    dropdown->SetItemText(itemLabel);
    listTemplate->gameObject()->SetActive(false);
    std::vector<int> changes;
    dropdown->onValueChanged().AddListener([&](int v) { changes.push_back(v); });

    EXPECT_EQ(dropdown->value(), -1);
    dropdown->SetValue(0);  // no options yet: stays at none
    dropdown->AddOptions(std::vector<std::string>{"English", "Deutsch", "Русский"});
    EXPECT_EQ(dropdown->value(), -1);
    dropdown->SetValue(7);  // past the end: the last option
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text(), "Русский");
    // Value 2 does not fit two options, so it moves to the last one, 1.
    dropdown->SetOptions({{"en", nullptr}, {"de", nullptr}});  // the value stays while it names an option
    EXPECT_EQ(dropdown->value(), 1);
    // Moves off option 1 without a report, so that choosing it from the list below is a real
    // change.
    dropdown->SetValueWithoutNotify(0);

    PointerEventData click(EventSystem::current());
    ExecuteEvents::Execute(dropdown->gameObject(), click, ExecuteEvents::pointerClickHandler);
    ASSERT_TRUE(dropdown->IsExpanded());
    // Items in the open list are named by index and option text, so this lookup depends on that
    // pattern.
    Transform* shownItem = dropdown->list()->transform()->Find("Item 1: de");
    ASSERT_NE(shownItem, nullptr);
    EXPECT_EQ(shownItem->Find("Label")->gameObject()->GetComponent<Text>()->text(), "de");
    ExecuteEvents::Execute(shownItem->gameObject(), click, ExecuteEvents::pointerClickHandler);
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_FALSE(dropdown->IsExpanded());
    // The value goes through -1, 2, 1, 0 and 1, yet just two reports are expected.
    EXPECT_EQ(changes, (std::vector<int>{2, 1}));

    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value(), -1);
    EXPECT_EQ(caption->text(), "");
}

TEST_F(TextEntryTest, DropdownChoosingTheCurrentOptionAgainClosesAndKeepsItsToggleOn) {
    auto* dropdown =
        MakeRect("Lang", canvas->transform(), Rect(0, 0, 200, 40))->gameObject()->AddComponent<Dropdown>();
    RectTransform* listTemplate = MakeRect("Template", dropdown->transform(), Rect(0, -200, 200, 200));
    MakeRect("Item", listTemplate, Rect(0, 0, 200, 40))->gameObject()->AddComponent<Toggle>();
    dropdown->SetListTemplate(listTemplate);
    listTemplate->gameObject()->SetActive(false);
    dropdown->AddOptions(std::vector<std::string>{"en", "de"});
    dropdown->SetValueWithoutNotify(1);
    int changes = 0;
    dropdown->onValueChanged().AddListener([&](int) { ++changes; });

    PointerEventData click(EventSystem::current());
    ExecuteEvents::Execute(dropdown->gameObject(), click, ExecuteEvents::pointerClickHandler);
    ASSERT_TRUE(dropdown->IsExpanded());
    Transform* current = dropdown->list()->transform()->Find("Item 1: de");
    ASSERT_NE(current, nullptr);
    auto* toggle = current->gameObject()->GetComponent<Toggle>();
    ASSERT_TRUE(toggle->isOn());
    // This item's toggle is already on, and a toggle by itself would flip to off when clicked. The
    // dropdown must close, keep it on and report nothing, as the value stays 1.
    ExecuteEvents::Execute(current->gameObject(), click, ExecuteEvents::pointerClickHandler);
    EXPECT_FALSE(dropdown->IsExpanded());
    // Reads the toggle after the list has closed, which needs its object to outlive the closing
    // call.
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(changes, 0);
}

TEST_F(TextEntryTest, OnScreenKeyboardIsPolledUntilDoneOrCancelled) {
    auto keyboard = OnScreenKeyboard::Open("", {OnScreenKeyboard::Type::Default, true, false, false, ""});
    EXPECT_TRUE(keyboard->active());
    EXPECT_EQ(OnScreenKeyboard::Current(), keyboard);
    // The handle and Current are the same keyboard, so finishing it through one shows in the
    // other.
    OnScreenKeyboard::Current()->Done("hello");
    EXPECT_TRUE(keyboard->done());
    EXPECT_EQ(keyboard->text(), "hello");
    keyboard->Cancel();  // too late: it is done
    EXPECT_FALSE(keyboard->wasCanceled());

    auto second = OnScreenKeyboard::Open("draft");
    auto third = OnScreenKeyboard::Open("");
    // Opening the third keyboard takes the focus from the second, which was neither finished nor
    // cancelled.
    EXPECT_EQ(second->status(), OnScreenKeyboard::Status::LostFocus);
    third->Cancel();
    EXPECT_TRUE(third->wasCanceled());
}

}  // namespace
}  // namespace engine
