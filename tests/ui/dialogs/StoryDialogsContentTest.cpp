/*
 * Builds the story dialog template and checks that copies of it are independent of each other and
 * of the template. Two copies are started with the same two lines, but only the second one's next
 * button is pressed, so a reference still shared between them would show up as the wrong name or
 * the wrong end count. Names, animators and buttons are reached through child objects by name,
 * which ties these tests to the names Name, Next and Right.
 */
#include "ui/dialogs/StoryDialogsContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/text/LocalizationService.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassTranslation.h"
#include "support/TestHost.h"
#include "ui/dialogs/VDialogs.h"
#include "ui/hooks/InterfaceIcons.h"

namespace {

using engine::GameObject;
using engine::testing::VirtualSeconds;

class StoryDialogsContentTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The reference is built from a raw pointer, so the fixture's list owns the assets and
        // keeps them alive while images use them.
        InterfaceIcons::SetSpriteLoader([this](const std::string& icon) {
            assets.push_back(std::make_unique<engine::SpriteAsset>(engine::Sprite::Create(icon, {8, 8})));
            return rx::Observable<engine::Ref<engine::SpriteAsset>>::Return(
                engine::Ref<engine::SpriteAsset>(assets.back().get()));
        });
        SubclassTranslation translation;
        translation.Key = "en";
        // Key and value differ only in the capital letter, so reading Elder instead of elder
        // proves that the name was translated.
        translation.LanguageValues = {{"elder", "Elder"}, {"smith", "Smith"}};
        LocalizationService::Instance().SetTranslation(translation);
        scene = GameObject::Create("Canvas")->transform();
    }

    // A copy of the template, shown and playing an elder's line and then a smith's.
    VDialogs* Play(const VDialogs& original, int& ended) {
        // The copy starts inactive like its template, hence the activation before Setup.
        VDialogs* copy = engine::Object::Instantiate(&original, scene);
        copy->gameObject()->SetActive(true);
        std::vector<SubclassDialogs> lines(2);
        lines[0].Side = 1;
        lines[0].Character = "elder";
        lines[0].Icon = "npc/elder";
        lines[1].Side = 2;
        lines[1].Character = "smith";
        lines[1].Icon = "npc/smith";
        // The counter is captured by reference, so the caller's variable must outlive the dialog.
        copy->Setup(lines).Subscribe([&ended](rx::Unit) { ++ended; });
        return copy;
    }
    static std::string Speaker(const VDialogs* dialogs) {
        return dialogs->transform()->Find("Name")->GetComponent<engine::Text>()->text();
    }
    static bool IsIn(const engine::Transform* part, const char* state) {
        return part->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo().IsName(state);
    }
    // Goes through the button's own click event instead of calling the dialog, so the wiring
    // inside the copy is tested as well.
    static void PressNext(VDialogs* dialogs) {
        dialogs->transform()->Find("Next")->GetComponent<engine::Button>()->onClick().Invoke();
    }

    engine::Transform* scene = nullptr;
    std::vector<std::unique_ptr<engine::SpriteAsset>> assets;
};

// The template waits hidden; each copy plays its own lines, its next button advancing only
// its own player, and the window's and the speakers' animators know the states played.
TEST_F(StoryDialogsContentTest, EachCopyPlaysItsOwnLinesThroughItsOwnNextButton) {
    const VDialogs* original = StoryDialogsContent::Build(scene);
    EXPECT_FALSE(original->gameObject()->activeSelf());
    int ended[2] = {0, 0};
    VDialogs* copies[] = {Play(*original, ended[0]), Play(*original, ended[1])};
    RunFrames(1);
    for (VDialogs* copy : copies) {
        EXPECT_TRUE(IsIn(copy->transform(), VDialogs::SHOW_STATE));
        EXPECT_EQ(Speaker(copy), "Elder");
    }

    PressNext(copies[1]);
    // One second is enough for the short delay after a press and for the second speaker to come
    // in.
    RunFor(VirtualSeconds{1.0});
    EXPECT_EQ(Speaker(copies[0]), "Elder");
    EXPECT_EQ(Speaker(copies[1]), "Smith");
    EXPECT_TRUE(IsIn(copies[1]->transform()->Find("Right"), VDialogs::SHOW_STATE))
        << "the second speaker came in";

    // The smith's line is the last, so this press closes the window. The end is counted only after
    // the hide delay, and only for this copy.
    PressNext(copies[1]);
    RunFor(VirtualSeconds{0.2});
    EXPECT_TRUE(IsIn(copies[1]->transform(), VDialogs::HIDE_STATE));
    RunFor(VirtualSeconds{VDialogs::HIDE_DELAY});
    EXPECT_EQ(ended[0], 0);
    EXPECT_EQ(ended[1], 1);
    EXPECT_EQ(Speaker(original), "") << "the template plays nothing";
    // The log must be empty, so any problem reported on the way fails the test even if the texts
    // came out right.
    EXPECT_EQ(Host().LogText(), "");
}

}  // namespace
