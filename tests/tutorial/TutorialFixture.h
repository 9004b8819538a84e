#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/bundles/BundleFixture.h"
#include "core/storage/DataStorageService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "support/FixturePath.h"
#include "tutorial/SplashContent.h"
#include "tutorial/TutorialContainer.h"
#include "tutorial/TutorialManager.h"
#include "ui/dialogs/VSplash.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/windows/SceneUi.h"

namespace tutorial_test {

inline std::vector<TutorialSplashInfo> Set(const std::vector<std::string>& ids) {
    std::vector<TutorialSplashInfo> set;
    for (const std::string& id : ids) set.push_back({id, 0, ""});
    return set;
}

// The fixture splashes "a", "b" and "c" (text splashes saying their names) and "plain" (an
// object without a splash) packed as the bundles, and a scene with its default canvas, the
// canvas's tutorials child (unless asked not to) and the busy overlay.
class TutorialTest : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        SplashContent::Register();
        Pack(ContentToPack());
        ASSERT_TRUE(Copy().completed);
        ASSERT_TRUE(Initialize().completed);
    }
    // The fixture splashes; a test of the shipped content packs that instead.
    virtual std::filesystem::path ContentToPack() { return FixturePath("bundles/tutorial"); }
    void BuildScene(bool withTutorialsContainer = true) {
        canvas = SceneUi::MakeCanvas("Canvas", true, 0)->transform();
        if (withTutorialsContainer)
            tutorials = SceneUi::Ui(TutorialContainer::TUTORIALS_CONTAINER, canvas)->transform();
        overlay = SceneUi::UiWith<VLoadingOverlay>("Loading Overlay", canvas);
    }

    // A hidden window carrying a container with the set.
    TutorialContainer* Window(const std::string& name, const std::vector<std::string>& ids) {
        engine::GameObject* window = SceneUi::Ui(name, canvas);
        window->SetActive(false);
        auto* container = window->AddComponent<TutorialContainer>();
        container->SetSplashes(Set(ids));
        return container;
    }
    static void MarkShown(const std::string& containerName) {
        DataStorageService::Instance().Set<int>(TutorialContainer::KEY_PREFIX + containerName, 1, false);
    }
    static int Flag(const std::string& containerName) {
        return DataStorageService::Instance().Get<int>(TutorialContainer::KEY_PREFIX + containerName, -1,
                                                       false);
    }

    static std::vector<VSplash*> Splashes() { return engine::Object::FindObjectsOfType<VSplash>(true); }
    // The texts of the splashes there are, in sibling order under their parents.
    static std::vector<std::string> ShownTexts() {
        std::vector<std::string> texts;
        for (VSplash* splash : Splashes())
            if (auto* text = splash->GetComponentInChildren<engine::Text>(true))
                texts.push_back(text->text());
        return texts;
    }
    // Played until the loads of the sets asked for have ended and their windows had a pass.
    void Settle() {
        RunUntil([this] { return !overlay || !overlay->IsVisible(); });
        RunFrames(3);
    }
    void DismissAll() {
        for (VSplash* splash : Splashes()) splash->OnOkGUIHandle();
        RunFrames(2);
    }

    engine::Transform* canvas = nullptr;
    engine::Transform* tutorials = nullptr;
    VLoadingOverlay* overlay = nullptr;
};

}  // namespace tutorial_test
