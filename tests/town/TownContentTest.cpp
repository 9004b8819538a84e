#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/bundles/AssetBundlesManager.h"
#include "devserver/Fixtures.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"
#include "net/api/BaseResponse.h"
#include "net/api/ProfileTownUpgradeViewResponse.h"
#include "net/api/ProfileTownViewResponse.h"
#include "town/TownViewFixture.h"
#include "town/VBuildingElement.h"

namespace {

using engine::GameObject;

class TownContentTest : public town_fixtures::TownViewTest {
protected:
    // The asset at `path` as the town loads it; null (and a failure) when it does not load.
    GameObject* Load(const std::string& path) {
        Seen<engine::Ref<GameObject>> seen;
        seen.Watch(AssetBundlesManager::Instance().LoadAssetAsync<GameObject>(path));
        RunUntil([&] { return seen.Ended(); });
        // The streamed text is evaluated only when the check fails, so the error is dereferenced
        // only when there is one.
        EXPECT_FALSE(seen.error) << path << ": " << *seen.error;
        return seen.values.empty() ? nullptr : seen.values.front().Get();
    }
};

TEST_F(TownContentTest, EveryBuildingHasAModelForEachLevelAndEveryDecorationOfTheTownItsModel) {
    AssetBundlesManager& bundles = AssetBundlesManager::Instance();
    // Models are found by prefix and level, flags by the building's id, so both halves of each
    // pair are needed.
    for (const auto& [id, prefix] : town->Prefixes()) {
        for (int level = 0; level <= 3; ++level)
            EXPECT_TRUE(bundles.GetAssetBundleName(VTown::BuildingAssetPath(prefix, level)))
                << id << " " << level;
        EXPECT_TRUE(bundles.GetAssetBundleName(AssetBundlesManager::UI_ICONS_PATH +
                                               std::string(BuildingInfo::ICON_PREFIX) + id))
            << "the flag of " << id;
    }
    for (const char* name : {"Tree", "Fountain", "Flags"})
        EXPECT_TRUE(bundles.GetAssetBundleName(VTown::DecorationAssetPath(name))) << name;
}

// What the workshop shows and what an upgrade leads to: for every building the stand-in server
// offers an upgrade of, the model and the workshop icon of its level and of the next one.
TEST_F(TownContentTest, EveryOfferedUpgradeOfTheStandInServerHasTheModelAndIconOfBothLevels) {
    const devserver::Fixtures fixtures = devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA);
    const auto levels = BaseResponse::Parse<ProfileTownViewResponse>(*fixtures.Answer("profile.town.view"));
    const auto offers =
        BaseResponse::Parse<ProfileTownUpgradeViewResponse>(*fixtures.Answer("profile.town.upgrade_view"));
    AssetBundlesManager& bundles = AssetBundlesManager::Instance();
    int offered = 0;
    for (const SubclassTownUpgrades& offer : offers.TownUpgrades) {
        if (!offer.BuildingUpgrade) continue;
        ++offered;
        // The current level comes from the town view answer, not from the offer. The assertion
        // below stops the test before the iterator is dereferenced for a building that answer
        // lacks.
        const auto held = std::find_if(levels.Buildings.begin(), levels.Buildings.end(),
                                       [&](const SubclassBuildings& b) { return b.Id == offer.BuildingId; });
        ASSERT_NE(held, levels.Buildings.end()) << offer.BuildingId;
        // A building at level 2 needs the models and icons of levels 2 and 3; one at level 3 needs
        // a level 4, beyond the 0 to 3 checked for every building.
        for (int level : {held->Level, held->Level + 1}) {
            SCOPED_TRACE(offer.BuildingId + " " + std::to_string(level));
            EXPECT_TRUE(bundles.GetAssetBundleName(
                VTown::BuildingAssetPath(town->Prefixes().at(offer.BuildingId), level)));
            EXPECT_TRUE(bundles.GetAssetBundleName(AssetBundlesManager::UI_ICONS_PATH +
                                                   VBuildingElement::IconName(offer.BuildingId, level)));
        }
    }
    // Keeps the test from passing on an empty loop when few or no upgrades are offered.
    EXPECT_GE(offered, 6);
}

TEST_F(TownContentTest, EveryShippedTownModelLoadsWithWhatTheTownReadsOfIt) {
    const std::vector<std::string> paths =
        AssetBundlesManager::Instance().GetAssetsBundleNameFromFolder("Castle");
    int buildings = 0;
    int decorations = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        GameObject* asset = Load(path);
        ASSERT_NE(asset, nullptr);
        GameObject* copy = engine::Object::Instantiate(asset, buildingParent);
        EXPECT_FALSE(copy->GetComponentsInChildren<engine::Renderer>(true).empty());
        // The component decides the kind: an asset without it counts as a decoration and is
        // checked by its path alone.
        if (auto* view = copy->GetComponent<VBuilding>()) {
            ++buildings;
            // Tappable, greyed and stilled as a whole, with its marks' places.
            auto* collider = copy->GetComponent<engine::BoxCollider>();
            ASSERT_NE(collider, nullptr);
            // The product is zero as soon as one side is zero, so a flat collider fails too.
            EXPECT_GT(collider->size().x * collider->size().y * collider->size().z, 0.0f);
            EXPECT_FALSE(copy->GetComponentsInChildren<engine::Animator>(true).empty());
            EXPECT_NE(view->IconPivot(), nullptr);
            EXPECT_NE(view->FxPivot(), nullptr);
            EXPECT_NE(view->LockPivot(), nullptr);
        } else {
            ++decorations;
            // The path rebuilt from the asset's own name must lead back to the file it was loaded
            // from, since the town asks for decorations by name.
            EXPECT_EQ(path, AssetBundlesManager::ToReadable(VTown::DecorationAssetPath(asset->name())));
        }
        engine::Object::Destroy(copy);
    }
    // Levels 0 to 3 of each building, and the barrack's and the town hall's next level.
    EXPECT_EQ(buildings, 9 * 4 + 2);
    // Together with the 38 buildings this fixes the folder at 41 assets, so adding a model means
    // changing one of the two counts.
    EXPECT_EQ(decorations, 3);
    EXPECT_FALSE(HasLog("Pivot")) << Host().LogText();
}

}  // namespace
