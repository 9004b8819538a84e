#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "net/api/SubclassUser.h"
#include "rx/CompositeDisposable.h"
#include "rx/Disposable.h"
#include "rx/Event.h"
#include "rx/Observable.h"
#include "rx/SerialDisposable.h"
#include "town/BuildingInfo.h"
#include "town/MBuilding.h"
#include "town/VBuilding.h"
#include "town/VBuildingHeader.h"
#include "town/VTownPanel.h"
#include "ui/loading/VLoadingProgressBar.h"
#include "ui/widgets/UserPresenter.h"

// The 3D town: one model per building by its id and level, the decorations, a lock mark,
// icon and header over each building, and the player plate. Taps on the buildings become
// one event per building kind; a level change rebuilds the building's model.
//
// Every object given a progress bar reports one unit on it once it is settled: placed, or
// not placed because its asset failed to load or its id has no model (logged with the
// object's id or name), so a count of the objects always completes.
class VTown : public engine::MonoBehaviour {
public:
    static constexpr const char* CASTLE_FOLDER = "Assets/ResourcesNotEmbeded/Castle";
    static constexpr const char* BUILDING_PATH_FORMAT = "{0}/{1}{2:00}/{1}{2:00}.prefab";
    static constexpr const char* DECORATION_PATH_FORMAT = "{0}/{1}/{1}.prefab";
    static constexpr const char* NOT_ALLOWED_BUILDING_ERROR = "Not allowed building id ";

    rx::Event<> OnGatePressed;
    rx::Event<> OnTownHallPressed;
    rx::Event<> OnMagicTowerPressed;
    rx::Event<> OnMarketPressed;
    rx::Event<> OnStatuePressed;
    rx::Event<> OnCavePressed;
    rx::Event<> OnBarrackPressed;
    rx::Event<> OnEngineerPressed;
    // Raised by the player plate.
    rx::Event<> OnProfilePressed;

    VTown();

    // Places the building's model of its current level, or rebuilds it over the placed one
    // (which hands over its icon and header). `bar` may be null.
    void AddBuilding(const std::shared_ptr<MBuilding>& model, VLoadingProgressBar* bar);
    // Places the decoration's model, named after it; one object per model name.
    void AddDecoration(const std::string& modelName, VLoadingProgressBar* bar);
    // Removes the decoration of that model name (one still loading is not placed); an
    // unknown name is ignored.
    void DelDecoration(const std::string& modelName);
    // The building's view on the first frame at which it is placed, then completion; ends
    // without a value when the town goes first.
    rx::Observable<VBuilding*> GetBuilding3DModel(const std::string& buildingId);
    // Fills the player plate; its presses raise OnProfilePressed while no request is busy.
    void SetupPlayer(const SubclassUser& user, int position);
    void ShowLoading(bool visible);

    static std::string BuildingAssetPath(const std::string& prefix, int level);
    static std::string DecorationAssetPath(const std::string& modelName);
    // The model name prefix of each building id that has a model.
    const std::map<std::string, std::string>& Prefixes() const { return _prefixes; }
    // The placed building's view, or null.
    VBuilding* PlacedBuilding(const std::string& buildingId) const;
    // The placed decoration, or null.
    engine::GameObject* PlacedDecoration(const std::string& modelName) const;

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    // A building load under way: the view it replaces, and which call it belongs to (a
    // later call for the same building supersedes it).
    struct PendingBuilding {
        int generation = 0;
        engine::Ref<VBuilding> old;
    };
    struct ViewHandlers {
        engine::Ref<VBuilding> view;
        rx::Disposable pressed;
        rx::Disposable levelChanged;
    };

    void FollowLockOnPanel(const std::shared_ptr<MBuilding>& model);
    void OnBuildingLoaded(const std::shared_ptr<MBuilding>& model, int generation, engine::GameObject* asset,
                          const engine::Ref<VLoadingProgressBar>& bar);
    void OnBuildingFailed(const std::shared_ptr<MBuilding>& model, int generation, const std::string& reason,
                          const engine::Ref<VLoadingProgressBar>& bar);
    void Place(const std::shared_ptr<MBuilding>& model, VBuilding& view, const engine::Ref<VBuilding>& old);
    void Detach(VBuilding* view);
    void OnDecorationLoaded(const std::string& modelName, int generation, engine::GameObject* asset,
                            const engine::Ref<VLoadingProgressBar>& bar);
    void OnDecorationFailed(const std::string& modelName, int generation, const std::string& reason,
                            const engine::Ref<VLoadingProgressBar>& bar);
    void BuildingPressed(VBuilding& view);
    void BuildingLevelChanged(VBuilding& view);
    static void Advance(const engine::Ref<VLoadingProgressBar>& bar);

    engine::Ref<engine::Transform> _buildingParent;
    std::map<std::string, engine::Ref<VBuilding>> _buildings;
    std::map<std::string, engine::Ref<engine::GameObject>> _decorations;
    engine::Ref<engine::GameObject> _loading;
    engine::Ref<engine::Transform> _buildingsUiContainer;
    engine::Ref<BuildingInfo> _buildingInfoTemplate;
    engine::Ref<engine::GameObject> _lockTemplate;
    engine::Ref<VBuildingHeader> _headerTemplate;
    engine::Ref<UserPresenter> _playerInfo;
    std::map<std::string, std::string> _prefixes;
    engine::Ref<VTownPanel> _townPanel;
    rx::CompositeDisposable _userInfoSubscriber;

    std::map<std::string, PendingBuilding> _pendingBuildings;
    std::map<std::string, int> _pendingDecorations;
    int _loadGeneration = 0;
    std::vector<ViewHandlers> _viewHandlers;
    std::map<std::string, rx::SerialDisposable> _panelFollow;
};
