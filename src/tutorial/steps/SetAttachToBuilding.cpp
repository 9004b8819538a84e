/*
 * Aims the AttachTo3DObject on the same object at a building's lock pivot. Awake collects the
 * follower and the town, OnEnable turns the building type into the town's string id and subscribes
 * to that building's view, and OnDestroy ends the subscription.
 */
#include "tutorial/steps/SetAttachToBuilding.h"

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "town/VBuilding.h"
#include "town/VTown.h"

const std::map<SetAttachToBuilding::BuildingType, std::string>& SetAttachToBuilding::BuildingIds() {
    // Built at the first call and shared afterwards. Townhall, number 1, maps to "town_hall"; a
    // new enum value needs a row here, or OnEnable leaves the follower alone.
    static const std::map<BuildingType, std::string> ids = {
        {BuildingType::Gate, "gate"},
        {BuildingType::Townhall, "town_hall"},
        {BuildingType::MagicTower, "magic_tower"},
        {BuildingType::Market, "market"},
        {BuildingType::BeastCave, "beast_cave"},
        {BuildingType::Statue, "statue"},
        {BuildingType::Workshop, "workshop"},
        {BuildingType::Barrack, "barrack"},
        {BuildingType::Wall, "wall"},
    };
    return ids;
}

void SetAttachToBuilding::SetTownView(VTown* town) {
    // Does not subscribe by itself: a town set after OnEnable counts from the next enable.
    _TownView = engine::Ref<VTown>(town);
}

void SetAttachToBuilding::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("_BuildingToAttach", _BuildingToAttach);
    visitor.Reference("_TownView", _TownView);
}

void SetAttachToBuilding::Awake() {
    _AttachTo3dObject = engine::Ref<AttachTo3DObject>(gameObject()->GetComponent<AttachTo3DObject>());
    // A town already set wins over the search.
    if (!_TownView) _TownView = engine::Ref<VTown>(engine::Object::FindObjectOfType<VTown>());
}

void SetAttachToBuilding::OnEnable() {
    VTown* town = _TownView.Get();
    if (!town || !_AttachTo3dObject) return;
    // A number outside the table attaches to nothing.
    const auto id = BuildingIds().find(BuildingToAttach());
    if (id == BuildingIds().end()) return;
    // There is no OnDisable here, so the subscription lasts through a disable. Ending it first
    // keeps a second enable from doubling it.
    _building.Dispose();
    _building = town->GetBuilding3DModel(id->second)
                    .Subscribe(engine::WhileAlive(this, [](SetAttachToBuilding& me, VBuilding* building) {
                        // A null building leaves the follower's present target in place.
                        if (AttachTo3DObject* follower = me._AttachTo3dObject.Get())
                            if (building)
                                follower->Target = engine::Ref<engine::Transform>(building->LockPivot());
                    }));
}

void SetAttachToBuilding::OnDestroy() {
    _building.Dispose();
}
