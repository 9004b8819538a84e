/*
 * Checks three ways of reaching or making shared interface objects: the default canvas found by
 * its tag, a fullscreen copy of a template placed under a parent, and an asset that is created on
 * first access. The canvas and the asset are kept between calls, so the tests destroy or reset
 * them to see when they are looked up or made again. The copy falls back on the default canvas
 * when no parent is given, which ties the first two together.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestHost.h"
#include "ui/build/AssetSingleton.h"
#include "ui/windows/CanvasFinder.h"
#include "ui/windows/FullscreenCreator.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// Counts constructions across all instances through a static, and initialisations per instance
// through a field. Together they tell an object made twice from one initialised twice.
class Palette : public AssetSingleton<Palette> {
public:
    int inits = 0;
    static int& Made() {
        static int made = 0;
        return made;
    }

private:
    // The constructor is private, so the base class needs this access to create the instance.
    friend class AssetSingleton<Palette>;
    Palette() { ++Made(); }
    void Init() override { ++inits; }
};

engine::Canvas* TaggedCanvas(const std::string& name) {
    GameObject* object = GameObject::Create(name);
    object->SetTag(CanvasFinder::CANVAS_TAG);
    return object->AddComponent<engine::Canvas>();
}

class InterfaceSingletonsTest : public engine::testing::EngineTest {};

TEST_F(InterfaceSingletonsTest, TheDefaultCanvasIsFoundAgainAfterASceneLoad) {
    engine::SceneManager::RegisterScene("First", [] { TaggedCanvas("FirstCanvas"); });
    engine::SceneManager::RegisterScene("Second", [] {
        // Created ahead of the tagged canvas, so a search for just any canvas could return this
        // one.
        GameObject::Create("Untagged canvas")->AddComponent<engine::Canvas>();
        TaggedCanvas("SecondCanvas");
    });
    engine::SceneManager::LoadScene("First");
    RunFrames(1);
    engine::Canvas* first = CanvasFinder::DefaultCanvas();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "FirstCanvas");

    engine::SceneManager::LoadScene("Second");
    RunFrames(1);
    // The canvas kept from the first scene went away with it, so the finder must notice that and
    // search again.
    engine::Canvas* second = CanvasFinder::DefaultCanvas();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name(), "SecondCanvas");

    engine::SceneManager::LoadScene("First");
    RunFrames(1);
    EXPECT_EQ(CanvasFinder::DefaultCanvas()->name(), "FirstCanvas");
    // With the tag gone a new search would find nothing, so the name returned next has to come
    // from the kept canvas.
    GameObject::FindWithTag(CanvasFinder::CANVAS_TAG)->SetTag("Untagged");
    EXPECT_EQ(CanvasFinder::DefaultCanvas()->name(), "FirstCanvas");  // cached while it lives
}

TEST_F(InterfaceSingletonsTest, CreateStretchesTheCopyLastUnderItsParent) {
    engine::Canvas* canvas = TaggedCanvas("Canvas");
    GameObject::Create("Earlier", canvas->transform())->AddComponent<engine::RectTransform>();
    GameObject* otherParent = GameObject::Create("Other", canvas->transform());
    otherParent->AddComponent<engine::RectTransform>();
    GameObject::Create("Sibling", otherParent->transform());

    GameObject* original = GameObject::Create("Dialog");
    auto* rect = original->AddComponent<engine::RectTransform>();
    rect->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
    rect->SetAnchoredPosition(Vector2(30, 40));
    // Once the anchors are stretched, a size delta of (-20, -10) leaves the copy 20 narrower and
    // 10 shorter than its parent.
    rect->SetSizeDelta(Vector2(-20, -10));
    auto* image = original->AddComponent<engine::Image>();

    struct Case {
        const char* name;
        engine::Transform* parent;
        engine::Transform* expectedParent;
    };
    // Both parents already have children, so landing at the last index means that the copy was
    // added after them.
    for (const Case c : {Case{"absent parent", nullptr, canvas->transform()},
                         Case{"given parent", otherParent->transform(), otherParent->transform()}}) {
        SCOPED_TRACE(c.name);
        engine::Image* copy = FullscreenCreator::Create(image, c.parent);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, image);
        auto* copyRect = static_cast<engine::RectTransform*>(copy->transform());
        EXPECT_EQ(copyRect->parent(), c.expectedParent);
        EXPECT_EQ(copyRect->GetSiblingIndex(), c.expectedParent->childCount() - 1);
        EXPECT_EQ(copyRect->anchorMin(), Vector2(0, 0));
        EXPECT_EQ(copyRect->anchorMax(), Vector2(1, 1));
        // The template's (30, 40) is dropped: an offset meant for a centred dialog would push a
        // stretched one off its parent.
        EXPECT_EQ(copyRect->anchoredPosition(), Vector2(0, 0));
        EXPECT_EQ(copyRect->sizeDelta(), Vector2(-20, -10));  // the template's offsets
    }
    // A scene object as the template, asking for a component of the copy.
    EXPECT_NE(FullscreenCreator::Create<engine::Image>(original, nullptr), nullptr);
}

// A template without a RectTransform or a null one is an invalid argument, while a missing canvas
// is a logic error about the scene.
TEST_F(InterfaceSingletonsTest, CreateRefusesWhatItCannotPlaceWithoutCopying) {
    GameObject* plain = GameObject::Create("Plain");
    EXPECT_THROW(FullscreenCreator::Create<engine::Transform>(plain, nullptr), std::invalid_argument);
    GameObject* ui = GameObject::Create("Ui");
    ui->AddComponent<engine::RectTransform>();
    EXPECT_THROW(FullscreenCreator::Create<engine::RectTransform>(ui, nullptr), std::logic_error);  // no canvas
    // A copy would carry the "(Clone)" suffix; finding none shows that the parent is settled
    // before anything is copied.
    EXPECT_EQ(GameObject::Find("Ui(Clone)"), nullptr);
    // The cast gives the null a type, so that the GameObject overload is the one chosen.
    EXPECT_THROW(FullscreenCreator::Create<engine::RectTransform>(static_cast<GameObject*>(nullptr), nullptr),
                 std::invalid_argument);
}

TEST_F(InterfaceSingletonsTest, AnAssetSingletonIsMadeAndInitialisedOnFirstAccessOnly) {
    // The static outlives a test, so it is set to zero to make the counts below exact.
    Palette::Made() = 0;
    Palette* first = Palette::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Palette::Instance(), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(Palette::Made(), 1);

    engine::Object::Destroy(first);  // a destroyed asset is made afresh
    Palette* second = Palette::Instance();
    EXPECT_EQ(Palette::Made(), 2);
    // The count belongs to the new instance, so 1 means that it was initialised once, like the
    // first.
    EXPECT_EQ(second->inits, 1);

    // Drops the kept instance without destroying it by hand; the next access has to make a third
    // one.
    Host().ResetSingletons();
    Palette::Instance();
    EXPECT_EQ(Palette::Made(), 3);
}

}  // namespace
