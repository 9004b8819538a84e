/*
 * Checks how a building view follows its model: lock state, notice badge and pivot lookup. The
 * fixture builds a small model in code, registers one building with the service, and hands both to
 * Setup. From then on the tests change the state through the service or the view and read the
 * result off the scene objects: shader names, active flags, animator flags and attach targets. The
 * step tables run in order on one view, so a row starts from whatever the row before it left
 * behind.
 */
#include "town/VBuilding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"
#include "town/TownViewFixture.h"

namespace {

using engine::GameObject;
using town_fixtures::Building;
using Strings = std::vector<std::string>;

// Locking maps the opaque shaders to GREY and CUTOUT to GREY_CUTOUT; unlocking maps GREY to
// COLOURED and GREY_CUTOUT back to CUTOUT. Transparency survives both ways, but STANDARD does not
// come back: an unlocked wall ends up COLOURED.
const char* const STANDARD = "Standard";
const char* const CUTOUT = "Unlit/Transparent Cutout";
const char* const GREY = "Unlit/Grayscale";
const char* const GREY_CUTOUT = "Unlit/Grayscale Transparent Cutout";
const char* const COLOURED = "Mobile/Unlit (Supports Lightmap)";
// Materials with these two shaders keep them through locking and unlocking; the object that
// carries them is switched off and on instead.
const char* const SPARKS = "Mobile/Particles/Additive";
const char* const SMOKE = "Particles/Standard Unlit";

// A building model made as content makes one: renderers and animators below a root that
// carries the view, the icon and lock pivots (no effects pivot).
class VBuildingTest : public town_fixtures::TownViewTest {
protected:
    // One child of the model: its object name and one material slot per shader, in slot order.
    struct Part {
        const char* name;
        Strings shaders;
    };

    // Builds the root with its own animator and two pivots, then one child per part with an
    // animator and a renderer. The model therefore holds one animator more than it has parts, a
    // number the animator check relies on.
    VBuilding* MakeModel(const std::vector<Part>& parts) {
        GameObject* model = GameObject::Create("Barrack_lvl03(Clone)");
        model->AddComponent<engine::Animator>();
        GameObject::Create(VBuilding::ICON_PIVOT, model->transform());
        GameObject::Create(VBuilding::LOCK_PIVOT, model->transform());
        for (const Part& part : parts) {
            GameObject* child = GameObject::Create(part.name, model->transform());
            child->AddComponent<engine::Animator>();
            std::vector<engine::Material*> slots;
            for (const std::string& shader : part.shaders) {
                // The renderer takes raw pointers, so the fixture keeps ownership. Holding each
                // material by unique_ptr keeps its address fixed while the vector grows.
                materials.push_back(
                    std::make_unique<engine::Material>(engine::ShaderLibrary::Instance().Register(shader)));
                slots.push_back(materials.back().get());
            }
            child->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(slots);
        }
        // The view goes on last, when the pivots, renderers and animators it works on are already
        // below the root.
        return model->AddComponent<VBuilding>();
    }
    // Reads the shader names in slot order, so an expected list also fixes which slot changed. The
    // part must exist as a child with a renderer, because the lookup result is used without a
    // check.
    static Strings ShadersOf(VBuilding& view, const char* part) {
        Strings shaders;
        auto* renderer = view.transform()->Find(part)->GetComponent<engine::MeshRenderer>();
        for (engine::Material* material : renderer->sharedMaterials())
            shaders.push_back(material->shader()->name());
        return shaders;
    }
    // Passing true takes in inactive objects as well. Without it the animators of particle parts
    // that a lock has switched off would drop out of the list.
    static std::vector<bool> AnimatorsEnabled(VBuilding& view) {
        std::vector<bool> enabled;
        for (auto* animator : view.gameObject()->GetComponentsInChildren<engine::Animator>(true))
            enabled.push_back(animator->enabled());
        return enabled;
    }
    // Puts a single building into the service and returns the instance held there, so a later
    // SetBuildingLocked for the same id reaches the model the view was set up with.
    std::shared_ptr<MBuilding> Model(const std::string& id, int level, bool locked) {
        BuildingsService::Instance().SetupBuildings({Building(id, level, locked)});
        return Held(id);
    }

    std::vector<std::unique_ptr<engine::Material>> materials;
};

TEST_F(VBuildingTest, ALockedBuildingTurnsGreyAndStillAndUnlockedItTakesItsColoursAndMovesAgain) {
    // Walls mixes shaders that must change with GREY and GREY_CUTOUT, which a lock must leave
    // alone. Sparks puts a particle material between two ordinary ones, and Smoke has nothing but
    // a particle material.
    VBuilding* view = MakeModel({{"Walls", {STANDARD, CUTOUT, GREY, COLOURED, GREY_CUTOUT}},
                                 {"Sparks", {STANDARD, SPARKS, STANDARD}},
                                 {"Smoke", {SMOKE}}});
    const std::shared_ptr<MBuilding> model = Model("barrack", 3, true);

    struct Look {
        const char* name;
        bool locked;
        Strings walls;
        Strings sparks;
        bool particlesShown;
        bool animatorsEnabled;
    };
    // Follow the third slot of Sparks: the first lock stops at the particle slot, so it stays
    // STANDARD; unlocking goes through all slots and makes it COLOURED; the second lock stops
    // early again, so it stays COLOURED while the first slot turns GREY.
    const Look looks[] = {
        // A particle material switches its renderer off and leaves the renderer's later
        // materials as they are.
        {"locked at setup",
         true,
         {GREY, GREY_CUTOUT, GREY, GREY, GREY_CUTOUT},
         {GREY, SPARKS, STANDARD},
         false,
         false},
        {"unlocked",
         false,
         {COLOURED, CUTOUT, COLOURED, COLOURED, CUTOUT},
         {COLOURED, SPARKS, COLOURED},
         true,
         true},
        {"locked again",
         true,
         {GREY, GREY_CUTOUT, GREY, GREY, GREY_CUTOUT},
         {GREY, SPARKS, COLOURED},
         false,
         false},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        // The first row is told apart by its address. Its lock state comes from the model during
        // Setup; the later rows change the service and so prove that the view keeps listening.
        if (&look == &looks[0])
            view->Setup(model, nullptr, nullptr, nullptr);
        else
            BuildingsService::Instance().SetBuildingLocked("barrack", look.locked, "");
        EXPECT_EQ(ShadersOf(*view, "Walls"), look.walls);
        EXPECT_EQ(ShadersOf(*view, "Sparks"), look.sparks);
        EXPECT_EQ(view->transform()->Find("Sparks")->gameObject()->activeSelf(), look.particlesShown);
        EXPECT_EQ(view->transform()->Find("Smoke")->gameObject()->activeSelf(), look.particlesShown);
        EXPECT_EQ(ShadersOf(*view, "Smoke"), Strings{SMOKE});
        // Four animators: the root's and one for each of the three parts, including those on
        // switched-off objects.
        EXPECT_EQ(AnimatorsEnabled(*view), std::vector<bool>(4, look.animatorsEnabled));
    }
}

TEST_F(VBuildingTest, TheLockMarkStandsOverTheLockPivotWhileLockedAndTheHeaderWhileOpenTheIconNever) {
    VBuilding* view = MakeModel({{"Walls", {STANDARD}}});
    GameObject* lock = engine::Object::Instantiate(lockTemplate, marks);
    BuildingInfo* icon = engine::Object::Instantiate(iconTemplate, marks);
    VBuildingHeader* header = engine::Object::Instantiate(headerTemplate, marks);
    // Shown beforehand, so that finding it inactive later proves that Setup hides it.
    icon->gameObject()->SetActive(true);
    view->Setup(Model("barrack", 3, true), lock, icon, header);

    // Name and level once, at setup: both floating marks over the icon pivot.
    EXPECT_EQ(header->gameObject()->name(), "barrack.3");
    EXPECT_EQ(icon->gameObject()->name(), "barrack.3");
    EXPECT_EQ(header->transform()->Find("Level")->GetComponent<engine::Text>()->text(), "3");
    EXPECT_EQ(header->transform()->Find("Name")->GetComponent<engine::Text>()->text(), "Barrack");
    EXPECT_EQ(header->GetComponent<AttachTo3DObject>()->Target.Get(), view->IconPivot());
    EXPECT_EQ(icon->GetComponent<AttachTo3DObject>()->Target.Get(), view->IconPivot());

    struct Step {
        const char* name;
        bool locked;
    };
    const Step steps[] = {{"locked at setup", true}, {"unlocked", false}, {"locked again", true}};
    // Setup has already applied the first step, so the loop only checks it; the other two go
    // through the service first.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (&s != &steps[0])
            BuildingsService::Instance().SetBuildingLocked("barrack", s.locked,
                                                           s.locked ? "Finish the quest." : "");
        EXPECT_EQ(lock->activeSelf(), s.locked);
        EXPECT_EQ(header->gameObject()->activeSelf(), !s.locked);
        EXPECT_FALSE(icon->gameObject()->activeSelf());
        if (s.locked) {
            EXPECT_EQ(lock->GetComponent<AttachTo3DObject>()->Target.Get(), view->LockPivot());
        }
    }
    // A building without its marks (as a statue has no icon nor header) locks alike.
    VBuilding* statue = MakeModel({{"Stone", {STANDARD}}});
    // With all three marks null, Setup still has to reach the renderers and grey them.
    statue->Setup(Model("statue", 1, true), nullptr, nullptr, nullptr);
    EXPECT_EQ(ShadersOf(*statue, "Stone"), Strings{GREY});
}

TEST_F(VBuildingTest, ABadgeReachesTheIconAndTheHeaderOnlyWhileTheModelIsActive) {
    VBuilding* view = MakeModel({{"Walls", {STANDARD}}});
    BuildingInfo* icon = engine::Object::Instantiate(iconTemplate, marks);
    VBuildingHeader* header = engine::Object::Instantiate(headerTemplate, marks);
    view->Setup(Model("market", 1, false), nullptr, icon, header);
    auto* badge = header->transform()->Find("Notice")->GetComponent<UIWithNotice>();
    GameObject* mark = icon->transform()->Find("Notice")->gameObject();
    auto* iconAnimator = icon->GetComponent<engine::Animator>();

    struct Step {
        const char* name;
        bool modelActive;
        NotificationState state;
        NotificationState shown;  // on the header's badge
        bool mark;                // the icon's notice mark
    };
    // The third row asks for Nothing on an inactive model, so badge and mark keep InProgress from
    // the row before. The fourth row sends Nothing again on an active model, and then both change.
    // The mark is on for New and InProgress alike.
    const Step steps[] = {
        {"new", true, NotificationState::New, NotificationState::New, true},
        {"in progress", true, NotificationState::InProgress, NotificationState::InProgress, true},
        {"dropped while the model is inactive", false, NotificationState::Nothing,
         NotificationState::InProgress, true},
        {"nothing", true, NotificationState::Nothing, NotificationState::Nothing, false},
        {"new again", true, NotificationState::New, NotificationState::New, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The active flag has to be set before the state is sent, because it decides whether that
        // state is taken.
        view->gameObject()->SetActive(s.modelActive);
        view->SetNoticeState(s.state);
        EXPECT_EQ(badge->NotificationState(), s.shown);
        EXPECT_EQ(mark->activeSelf(), s.mark);
    }
    // The hidden icon's animator is not running: the state waits for it, and lands once
    // it is shown.
    RunFrames(2);
    // The last state sent was New, yet after two frames the parameter still reads -1, since the
    // icon has been hidden since Setup.
    EXPECT_EQ(iconAnimator->GetInteger("NoticeState"), -1);
    icon->gameObject()->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(iconAnimator->GetInteger("NoticeState"), static_cast<int>(NotificationState::New));
}

TEST_F(VBuildingTest, APivotIsTheOneSetOnTheModelOrItsChildByNameAndAMissingOneIsNamedInAWarning) {
    // No parts are needed here: the root and its two named pivots are enough for the lookup.
    VBuilding* view = MakeModel({});
    engine::Transform* icon = view->transform()->Find(VBuilding::ICON_PIVOT);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(view->IconPivot(), icon);
    engine::Transform* own = GameObject::Create("Elsewhere")->transform();
    // This pivot lies outside the model, which also has a child with the lock pivot's name.
    // Getting it back shows that the field goes before the search by name.
    ui_fixtures::SetField(*view, "_lockPivot", own);
    EXPECT_EQ(view->LockPivot(), own);
    // Must come before the FxPivot call, which is the one that logs a warning.
    EXPECT_FALSE(HasLog("Pivot"));
    // MakeModel creates no effects pivot, so the lookup yields null and one warning that carries
    // the name of the model's object.
    EXPECT_EQ(view->FxPivot(), nullptr);
    EXPECT_EQ(Host().CountLog("no \"FX Pivot\" on Barrack_lvl03(Clone)"), 1);
}

}  // namespace
