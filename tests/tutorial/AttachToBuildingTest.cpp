#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "town/TownViewFixture.h"
#include "tutorial/steps/SetAttachToBuilding.h"
#include "tutorial/steps/SetAttachToObjectTarget.h"
#include "ui/scene/AttachTo3DObject.h"
#include "ui/windows/SceneUi.h"

namespace {

using town_fixtures::Building;

class AttachToBuildingTest : public town_fixtures::TownViewTest {
protected:
    // A mark on a hidden splash that follows what its step says.
    engine::GameObject* Mark() {
        engine::GameObject* mark = SceneUi::Ui("Arrow", engine::GameObject::Find("Canvas")->transform());
        mark->SetActive(false);
        follower = mark->AddComponent<AttachTo3DObject>();
        return mark;
    }
    AttachTo3DObject* follower = nullptr;
};

// The mark follows the barrack's lock pivot from the frame the town places the barrack, also
// when that comes after the splash was shown.
TEST_F(AttachToBuildingTest, TheMarkFollowsTheBuildingOnceTheTownHasPlacedIt) {
    BuildingsService::Instance().SetupBuildings({Building("barrack", 1), Building("market", 1)});
    engine::GameObject* mark = Mark();
    mark->AddComponent<SetAttachToBuilding>()->SetBuildingToAttach(
        SetAttachToBuilding::BuildingType::Barrack);
    mark->SetActive(true);
    RunFrames(3);
    EXPECT_EQ(follower->Target.Get(), nullptr);
    town->AddBuilding(Held("market"), nullptr);
    town->AddBuilding(Held("barrack"), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Placed("barrack") && follower->Target.Get(); })) << Host().LogText();
    EXPECT_EQ(follower->Target.Get(), Placed("barrack")->LockPivot());
}

// Without a town in the scene the mark follows nothing; a mark pointed at an object's path
// follows that object from its waking.
TEST_F(AttachToBuildingTest, WithoutATownNothingIsFollowedAndAPathTargetIsFollowedAtOnce) {
    engine::Object::Destroy(town->gameObject());
    RunFrames(1);
    engine::GameObject* mark = Mark();
    mark->AddComponent<SetAttachToBuilding>()->SetBuildingToAttach(SetAttachToBuilding::BuildingType::Market);
    mark->SetActive(true);
    RunFrames(3);
    EXPECT_EQ(follower->Target.Get(), nullptr);

    engine::GameObject* target = engine::GameObject::Create("Pets Container");
    engine::GameObject* other = Mark();
    other->AddComponent<SetAttachToObjectTarget>()->SetPathToTarget("Pets Container");
    other->SetActive(true);
    EXPECT_EQ(follower->Target.Get(), target->transform());
}

}  // namespace
