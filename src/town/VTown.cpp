/*
 * Loads the town's building and decoration models by asset path and keeps the scene in step with
 * them. Loads for both run asynchronously: each call takes a number from one shared counter and
 * notes it as pending under the object's key, and a result is used only if that number is still
 * the pending one. Results that are stale or failed still advance the progress bar. A building's
 * view reports a level change, which leads back into the same loading path and swaps the old view
 * for the new one. Presses on the views are turned into the town's own events.
 */
#include "town/VTown.h"

#include <algorithm>
#include <cstdint>

#include "core/bundles/AssetBundlesManager.h"
#include "core/errors/ExceptionInfo.h"
#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "rx/Rx.h"
#include "town/BuildingsService.h"
#include "ui/loading/VLoadingOverlay.h"

// The prefix goes into both the folder and the file name of the asset path, so it must match the
// asset names exactly; the beast cave's models, for one, are filed under "Mine_lvl". A building
// whose id is missing here gets a warning and is never loaded.
VTown::VTown()
    : _prefixes{{BuildingsService::GATE_ID, "Gate_lvl"},
                {BuildingsService::TOWN_HALL_ID, "TownHall_lvl"},
                {BuildingsService::MAGIC_TOWER_ID, "MagicTower_lvl"},
                {BuildingsService::MARKET_ID, "Market_lvl"},
                {BuildingsService::BEAST_CAVE_ID, "Mine_lvl"},
                {BuildingsService::STATUE_ID, "Statue_lvl"},
                {BuildingsService::WORKSHOP_ID, "Workshop_lvl"},
                {BuildingsService::BARRACK_ID, "Barrack_lvl"},
                {BuildingsService::WALL_ID, "Wall_lvl"}} {}

// The level is padded to two digits and used twice: "Gate_lvl" at level 3 gives
// "Assets/ResourcesNotEmbeded/Castle/Gate_lvl03/Gate_lvl03.prefab", and at level 12 both parts end
// in 12.
std::string VTown::BuildingAssetPath(const std::string& prefix, int level) {
    return CompositeFormat::Format(BUILDING_PATH_FORMAT,
                                   {std::string(CASTLE_FOLDER), prefix, static_cast<std::int64_t>(level)});
}

// Decorations have no level, so the name alone fills the folder and the file: "X" gives
// "Assets/ResourcesNotEmbeded/Castle/X/X.prefab".
std::string VTown::DecorationAssetPath(const std::string& modelName) {
    return CompositeFormat::Format(DECORATION_PATH_FORMAT, {std::string(CASTLE_FOLDER), modelName});
}

// Adds one unit to whatever the bar shows now, so 4 becomes 5 and loads may finish in any order.
// Without a bar it does nothing.
void VTown::Advance(const engine::Ref<VLoadingProgressBar>& bar) {
    if (bar) bar->Progress()->Report(bar->Value() + 1.0f);
}

// ---- buildings ----

void VTown::AddBuilding(const std::shared_ptr<MBuilding>& model, VLoadingProgressBar* bar) {
    // Held as a Ref because the load can finish long after this call, when the bar may already be
    // gone.
    const engine::Ref<VLoadingProgressBar> progress(bar);
    if (!model) {
        engine::Debug::LogError("[VTown] no building to place: counted as placed");
        Advance(progress);
        return;
    }
    const auto prefix = _prefixes.find(model->Id);
    if (prefix == _prefixes.end()) {
        engine::Debug::LogWarning("[VTown] the building \"" + model->Id +
                                  "\" has no model: counted as placed");
        Advance(progress);
        return;
    }
    // Following the lock calls the panel during the subscription itself, and code run from there
    // could destroy this town; the guard stops the method before it touches the maps again.
    const engine::AliveGuard alive(this);
    FollowLockOnPanel(model);  // shows or hides a panel button at once
    if (!alive) return;

    engine::Ref<VBuilding> old;
    // The view leaves _buildings while its successor loads, though its model stays in the scene.
    // Until then PlacedBuilding gives null for this id, and GetBuilding3DModel waits for the new
    // view instead of handing out one about to be destroyed.
    if (auto placed = _buildings.find(model->Id); placed != _buildings.end()) {
        old = placed->second;
        _buildings.erase(placed);
    } else if (auto pending = _pendingBuildings.find(model->Id); pending != _pendingBuildings.end()) {
        // A rebuild still loading hands over the view it was to replace.
        old = pending->second.old;
    }
    // If a first call gets 5 and a second for the same building gets 6, the entry holds 6: the
    // result of 5 only advances its bar and the result of 6 is placed, whichever arrives first.
    const int generation = ++_loadGeneration;
    // Stored before the load starts, because a result delivered during Subscribe would otherwise
    // find no entry and be dropped as superseded.
    _pendingBuildings[model->Id] = {generation, old};

    const std::string path = BuildingAssetPath(prefix->second, model->Level.Value());
    AssetBundlesManager::Instance()
        .LoadAssetAsync<engine::GameObject>(path)
        .Subscribe(engine::WhileAlive(this,
                                      [model, generation, progress](
                                          VTown& me, const engine::Ref<engine::GameObject>& asset) {
                                          me.OnBuildingLoaded(model, generation, asset.Get(), progress);
                                      }),
                   engine::WhileAlive(
                       this,
                       [model, generation, progress, path](VTown& me, std::exception_ptr error) {
                           me.OnBuildingFailed(model, generation,
                                               path + ": " + ExceptionInfo::Of(error).Message, progress);
                       }))
        .AddTo(*this);
}

// Only the statue and the gate have a panel button tied to their lock; for other ids nothing is
// subscribed.
void VTown::FollowLockOnPanel(const std::shared_ptr<MBuilding>& model) {
    void (VTownPanel::*show)(bool) = nullptr;
    if (model->Id == BuildingsService::STATUE_ID)
        show = &VTownPanel::SetIsVisiblePvp;
    else if (model->Id == BuildingsService::GATE_ID)
        show = &VTownPanel::SetIsVisibleMap;
    else
        return;
    // Set ends the previous subscription for this id, so repeated rebuilds leave one follower, on
    // the latest model.
    _panelFollow[model->Id].Set(
        model->IsLocked.AsObservable().Subscribe(engine::WhileAlive(this, [show](VTown& me, bool locked) {
            if (me._townPanel) (me._townPanel.Get()->*show)(!locked);
        })));
}

void VTown::OnBuildingLoaded(const std::shared_ptr<MBuilding>& model, int generation,
                             engine::GameObject* asset, const engine::Ref<VLoadingProgressBar>& bar) {
    // A missing asset takes the failure path, which also puts the old view back and advances the
    // bar.
    if (!asset) return OnBuildingFailed(model, generation, "the asset is no model", bar);
    const auto pending = _pendingBuildings.find(model->Id);
    if (pending == _pendingBuildings.end() || pending->second.generation != generation) {
        // A later call for this building places it.
        Advance(bar);
        return;
    }
    // Copied out first, since erasing the entry would destroy the Ref it holds.
    const engine::Ref<VBuilding> old = pending->second.old;
    _pendingBuildings.erase(pending);

    engine::GameObject* object = engine::Object::Instantiate(asset, _buildingParent.Get());
    VBuilding* view = object->GetComponent<VBuilding>();
    if (!view) {
        engine::Object::Destroy(object);
        // The old view was taken out of the map when the load began; putting it back keeps the
        // building reachable, at its former look. On a first placement there is none, and the id
        // stays unplaced.
        if (old) _buildings[model->Id] = old;
        engine::Debug::LogError("[VTown] the model of the building \"" + model->Id +
                                "\" has no VBuilding: counted as placed");
        Advance(bar);
        return;
    }
    Place(model, *view, old);
    Advance(bar);
}

void VTown::OnBuildingFailed(const std::shared_ptr<MBuilding>& model, int generation,
                             const std::string& reason, const engine::Ref<VLoadingProgressBar>& bar) {
    engine::Debug::LogError("[VTown] the building \"" + model->Id + "\" cannot be placed (" + reason +
                            "): counted as placed");
    // A superseded load that fails is logged and counted, but must leave the entry alone: it
    // belongs to the newer call, which also holds the old view.
    const auto pending = _pendingBuildings.find(model->Id);
    if (pending != _pendingBuildings.end() && pending->second.generation == generation) {
        // The model in the scene stays the building's view.
        if (pending->second.old) _buildings[model->Id] = pending->second.old;
        _pendingBuildings.erase(pending);
    }
    Advance(bar);
}

// Puts a freshly instantiated view in charge of the building. The lock mark is made anew each
// time, while the icon and header are taken from the old view if there is one. On a first
// placement they are created from the templates, except for the statue and the gate, which get
// neither.
void VTown::Place(const std::shared_ptr<MBuilding>& model, VBuilding& view,
                  const engine::Ref<VBuilding>& old) {
    const std::string& id = model->Id;
    engine::Transform* ui = _buildingsUiContainer.Get();
    engine::GameObject* lock = _lockTemplate ? engine::Object::Instantiate(_lockTemplate.Get(), ui) : nullptr;
    BuildingInfo* icon = nullptr;
    VBuildingHeader* header = nullptr;
    if (old) {
        icon = old->GetBuildingInfo();
        header = old->BuildingHeader();
    } else if (id != BuildingsService::STATUE_ID && id != BuildingsService::GATE_ID) {
        if (_buildingInfoTemplate) icon = engine::Object::Instantiate(_buildingInfoTemplate.Get(), ui);
        if (_headerTemplate) header = engine::Object::Instantiate(_headerTemplate.Get(), ui);
    }
    const engine::AliveGuard alive(this);
    view.Setup(model, lock, icon, header);
    if (!alive) return;

    // Registration and the handlers come after Setup, so an event the view raises while being set
    // up does not reach the town and cannot start another rebuild.
    _buildings[id] = &view;
    // Entries whose view has been destroyed elsewhere are dropped here, so the list does not grow
    // with dead views.
    std::erase_if(_viewHandlers, [](const ViewHandlers& h) { return !h.view; });
    _viewHandlers.push_back(
        {engine::Ref<VBuilding>(&view), view.OnPressed.Add(engine::WhileAlive(this, &VTown::BuildingPressed)),
         view.OnChahgedLevel.Add(engine::WhileAlive(this, &VTown::BuildingLevelChanged))});
    if (old) {
        // Handlers go first, so the outgoing view can no longer report a press or a level change.
        // Its lock is read from it before it is destroyed.
        Detach(old.Get());
        // The old lock mark goes with its model; the icon and the header live on.
        if (engine::GameObject* oldLock = old->Lock()) engine::Object::Destroy(oldLock);
        engine::Object::Destroy(old->gameObject());
    }
}

// The predicate runs once per entry, so it can dispose the matching handlers and mark the entry
// for removal in the same pass.
void VTown::Detach(VBuilding* view) {
    std::erase_if(_viewHandlers, [view](ViewHandlers& h) {
        if (h.view.Get() != view) return false;
        h.pressed.Dispose();
        h.levelChanged.Dispose();
        return true;
    });
}

// Ids without an event of their own end in the error log; the wall is one, although it has a
// model.
void VTown::BuildingPressed(VBuilding& view) {
    const std::string& id = view.Id();
    const rx::Event<>* event = id == BuildingsService::GATE_ID          ? &OnGatePressed
                               : id == BuildingsService::TOWN_HALL_ID   ? &OnTownHallPressed
                               : id == BuildingsService::MAGIC_TOWER_ID ? &OnMagicTowerPressed
                               : id == BuildingsService::MARKET_ID      ? &OnMarketPressed
                               : id == BuildingsService::BEAST_CAVE_ID  ? &OnCavePressed
                               : id == BuildingsService::STATUE_ID      ? &OnStatuePressed
                               : id == BuildingsService::WORKSHOP_ID    ? &OnEngineerPressed
                               : id == BuildingsService::BARRACK_ID     ? &OnBarrackPressed
                                                                        : nullptr;
    if (event)
        event->Raise();
    else
        engine::Debug::LogError(NOT_ALLOWED_BUILDING_ERROR + id);
}

// Prefers the model the service holds now for this id and falls back on the view's own if there is
// none or it is null. The rebuild passes no bar, as it is not part of a counted load.
void VTown::BuildingLevelChanged(VBuilding& view) {
    const std::shared_ptr<MBuilding>* held = BuildingsService::Instance().Buildings().Find(view.Id());
    AddBuilding(held && *held ? *held : view.Building(), nullptr);
}

VBuilding* VTown::PlacedBuilding(const std::string& buildingId) const {
    const auto it = _buildings.find(buildingId);
    return it == _buildings.end() ? nullptr : it->second.Get();
}

// Checks once per update, so even a building already placed arrives on a tick and not during the
// subscription. TakeWhile must stay first: it ends the stream once the town is gone, before the
// later steps dereference it.
rx::Observable<VBuilding*> VTown::GetBuilding3DModel(const std::string& buildingId) {
    const engine::Ref<VTown> self(this);
    return rx::EveryUpdate()
        .TakeWhile([self](std::int64_t) { return static_cast<bool>(self); })
        .Where([self, buildingId](std::int64_t) { return self->PlacedBuilding(buildingId) != nullptr; })
        .Take(1)
        .Select([self, buildingId](std::int64_t) { return self->PlacedBuilding(buildingId); });
}

// ---- decorations ----

void VTown::AddDecoration(const std::string& modelName, VLoadingProgressBar* bar) {
    const engine::Ref<VLoadingProgressBar> progress(bar);
    const int generation = ++_loadGeneration;
    // Unlike a building, a placed decoration stays registered while its replacement loads, so a
    // failed load needs nothing restored.
    _pendingDecorations[modelName] = generation;
    const std::string path = DecorationAssetPath(modelName);
    AssetBundlesManager::Instance()
        .LoadAssetAsync<engine::GameObject>(path)
        .Subscribe(engine::WhileAlive(this,
                                      [modelName, generation, progress](
                                          VTown& me, const engine::Ref<engine::GameObject>& asset) {
                                          me.OnDecorationLoaded(modelName, generation, asset.Get(), progress);
                                      }),
                   engine::WhileAlive(
                       this,
                       [modelName, generation, progress, path](VTown& me, std::exception_ptr error) {
                           me.OnDecorationFailed(modelName, generation,
                                                 path + ": " + ExceptionInfo::Of(error).Message, progress);
                       }))
        .AddTo(*this);
}

void VTown::OnDecorationLoaded(const std::string& modelName, int generation, engine::GameObject* asset,
                               const engine::Ref<VLoadingProgressBar>& bar) {
    if (!asset) return OnDecorationFailed(modelName, generation, "the asset is no model", bar);
    const auto pending = _pendingDecorations.find(modelName);
    if (pending == _pendingDecorations.end() || pending->second != generation) {
        // Removed, or placed by a later call, meanwhile.
        Advance(bar);
        return;
    }
    _pendingDecorations.erase(pending);
    engine::GameObject* object = engine::Object::Instantiate(asset, _buildingParent.Get());
    object->SetName(modelName);
    // The lookup creates an empty slot for a new name; for a known one the former object is
    // destroyed before the slot is overwritten.
    engine::Ref<engine::GameObject>& slot = _decorations[modelName];
    if (slot) engine::Object::Destroy(slot.Get());
    slot = object;
    Advance(bar);
}

void VTown::OnDecorationFailed(const std::string& modelName, int generation, const std::string& reason,
                               const engine::Ref<VLoadingProgressBar>& bar) {
    engine::Debug::LogError("[VTown] the decoration \"" + modelName + "\" cannot be placed (" + reason +
                            "): counted as placed");
    const auto pending = _pendingDecorations.find(modelName);
    if (pending != _pendingDecorations.end() && pending->second == generation)
        _pendingDecorations.erase(pending);
    Advance(bar);
}

void VTown::DelDecoration(const std::string& modelName) {
    // Has to come before the early return: a decoration on its first load is not in _decorations
    // yet. With the entry gone, the arriving asset is not instantiated, but its bar still
    // advances.
    _pendingDecorations.erase(modelName);
    const auto placed = _decorations.find(modelName);
    if (placed == _decorations.end()) return;
    engine::GameObject* object = placed->second.Get();
    _decorations.erase(placed);
    if (object) engine::Object::Destroy(object);
}

engine::GameObject* VTown::PlacedDecoration(const std::string& modelName) const {
    const auto it = _decorations.find(modelName);
    return it == _decorations.end() ? nullptr : it->second.Get();
}

// ---- the player plate and the loading mark ----

void VTown::SetupPlayer(const SubclassUser& user, int position) {
    // Clear drops the earlier press subscription and leaves the container usable, so a second
    // setup does not raise OnProfilePressed twice per press. Dispose, used in OnDestroy, would end
    // it for good.
    _userInfoSubscriber.Clear();
    if (!_playerInfo) return;
    _playerInfo->Setup(user, position, false);
    _userInfoSubscriber.Add(
        _playerInfo->OnPressedAsObservable().Subscribe(engine::WhileAlive(this, [](VTown& me, rx::Unit) {
            const VLoadingOverlay* overlay = VLoadingOverlay::Instance();
            // With no overlay present, nothing counts as busy and the press goes through.
            if (overlay && overlay->IsVisible()) return;
            me.OnProfilePressed.Raise();
        })));
}

void VTown::ShowLoading(bool visible) {
    if (_loading) _loading->SetActive(visible);
}

void VTown::OnDestroy() {
    for (ViewHandlers& handlers : _viewHandlers) {
        handlers.pressed.Dispose();
        handlers.levelChanged.Dispose();
    }
    _viewHandlers.clear();
    for (auto& [id, follow] : _panelFollow) follow.Dispose();
    _userInfoSubscriber.Dispose();
}

void VTown::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_buildingParent", _buildingParent);
    visitor.Reference("_loading", _loading);
    visitor.Reference("_buildingsUiContainer", _buildingsUiContainer);
    visitor.Reference("_buildingInfoTemplate", _buildingInfoTemplate);
    visitor.Reference("_lockTemplate", _lockTemplate);
    visitor.Reference("_headerTemplate", _headerTemplate);
    visitor.Reference("_playerInfo", _playerInfo);
    visitor.Reference("_townPanel", _townPanel);
}
