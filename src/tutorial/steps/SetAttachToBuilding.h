#pragma once

#include <map>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "rx/Disposable.h"
#include "ui/scene/AttachTo3DObject.h"

class VTown;

// Makes the follower beside it follow a town building's lock pivot, from the moment the town
// has built that building's view.
class SetAttachToBuilding : public engine::MonoBehaviour {
public:
    enum class BuildingType {
        Gate = 0,
        Townhall = 1,
        MagicTower = 2,
        Market = 3,
        BeastCave = 4,
        Statue = 5,
        Workshop = 6,
        Barrack = 7,
        Wall = 8,
    };
    static const std::map<BuildingType, std::string>& BuildingIds();

    BuildingType BuildingToAttach() const { return static_cast<BuildingType>(_BuildingToAttach); }
    void SetBuildingToAttach(BuildingType value) { _BuildingToAttach = static_cast<int>(value); }
    void SetTownView(VTown* town);

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Ref<AttachTo3DObject> _AttachTo3dObject;
    // A BuildingType by its number, as content gives it.
    int _BuildingToAttach = 0;
    engine::Ref<VTown> _TownView;
    rx::Disposable _building;
};
