/*
 * Runs the mission map scene: shows one company's markers and their paths, and leads on to the
 * mission window, the quests or the town. Start subscribes the buttons, restores the camera and
 * the company from storage, then calls UpdateCurrentCompany, which also redraws after a step
 * between companies or a change to a marker of the shown one. Press subscriptions live in
 * _currentCompanyDisposables and are dropped at a redraw. _storeData holds the camera position
 * during the run, and OnDestroy saves it with the company.
 */
#include "progress/MapPresenter.h"

#include <algorithm>

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/caches/MapCacheService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/storage/DataStorageService.h"
#include "core/text/LocalizationService.h"
#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Visitor.h"
#include "net/api/ParseException.h"
#include "net/api/RecordJsonConversion.h"
#include "progress/IQuestNotices.h"
#include "progress/MapMarker.h"
#include "progress/MapTownPresenter.h"
#include "progress/MarkerInformationPresenter.h"
#include "progress/QuestDialogPresenter.h"
#include "progress/QuestsCacheService.h"
#include "progress/QuestsPresenter.h"
#include "town/BuildingsService.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/dialogs/VWarning.h"
#include "ui/windows/SceneTransition.h"
#include "ui/windows/WindowsService.h"

KESTROM_RECORD_CONVERSIONS(MapPresenter::StoreMapContainer)

using engine::Vector3;

// A list that does not hold exactly three numbers gives no position, and Start then leaves the
// camera where it stands.
std::optional<Vector3> MapPresenter::StoreMapContainer::Position() const {
    if (CameraPosition.size() != 3) return std::nullopt;
    return Vector3(CameraPosition[0], CameraPosition[1], CameraPosition[2]);
}

void MapPresenter::StoreMapContainer::SetPosition(const Vector3& position) {
    while (CameraPosition.size() < 3) CameraPosition.push_back(0.0f);
    CameraPosition[0] = position.x;
    CameraPosition[1] = position.y;
    CameraPosition[2] = position.z;
}

void MapPresenter::Start() {
    // The quest badge follows the town's quest badge service for the map's life.
    if (const auto notices = IQuestNotices::Installed())
        rx::AddTo(notices->AvaliableQuests().Subscribe([this](NotificationState state) { SetupQuestsCount(state); }),
                  *this);
    if (_townButton) {
        rx::AddTo(_townButton->OnClickAsObservable().Subscribe([this](rx::Unit) {
            // A further click stops here, before the click sound; _leaving in TownPressedHandle
            // covers the other ways to the town.
            if (std::exchange(_townButtonUsed, true)) return;
            TownPressedHandle();
        }),
                  *this);
    }
    if (_questButton)
        rx::AddTo(_questButton->OnClickAsObservable().Subscribe([](rx::Unit) { QuestsPresenter::Open(); }),
                  *this);
    const auto noMoreCompany = [] {
        if (VWarning* warning = VWarning::Instance())
            warning->Show(LocalizationService::Instance().GetValue(NO_MORE_COMPANY_WARNING));
    };
    for (auto [button, step] : {std::pair{&_prevCompanyButton, -1}, std::pair{&_nextCompanyButton, 1}}) {
        if (!*button) continue;
        rx::AddTo(
            (*button)->OnClickAsObservable().Subscribe([this, step = step](rx::Unit) { StepCompany(step); }),
            *this);
        // The listener is removed by its id when the presenter goes. The button is held by a Ref
        // because it may be destroyed first.
        const auto id = (*button)->onWarningClick().AddListener(noMoreCompany);
        rx::AddTo(rx::Disposable::Create([weak = engine::Ref<ButtonWarningDisable>(*button), id] {
                      if (weak) weak->onWarningClick().RemoveListener(id);
                  }),
                  *this);
    }
    if (_mapTownPresenter)
        rx::AddTo(_mapTownPresenter->OnPressed.Add([this] { TownPressedHandle(); }), *this);

    // Starts from the scene's own camera position, so the fallback after an unreadable state keeps
    // the view unchanged.
    StoreMapContainer fresh;
    engine::Camera* camera = engine::Camera::main();
    if (camera) fresh.SetPosition(camera->transform()->position());
    try {
        _storeData = DataStorageService::Instance().Get(STORE_MAP_CONTAINER_KEY, fresh, false);
    } catch (const ParseException& e) {
        // A stored state that no longer reads is replaced at the next save.
        engine::Debug::LogWarning(std::string("[Map] stored map state unreadable: ") + e.what());
        _storeData = fresh;
    }
    if (camera) {
        if (const auto position = _storeData.Position()) camera->transform()->SetPosition(*position);
    }
    const auto& companies = MapCacheService::Instance().Companies();
    _currentCompany = _storeData.CompanyIndex;
    // A stored company that is not held gives way to the one with the lowest key; with none held
    // the index is 0 and Company returns null.
    if (!companies.contains(_currentCompany))
        _currentCompany = companies.empty() ? 0 : companies.begin()->first;

    UpdateCurrentCompany();

    rx::AddTo(MapCacheService::Instance().OnMarkerAddedOrChangedAsObservable().Subscribe(
                  [this](const SubclassMarkers& marker) { MarkerAddedHandle(marker); }),
              *this);
    rx::AddTo(QuestsCacheService::Instance().QuestsShowSubcscribe(_dialogsTemplate.Get(),
                                                                  _questDialogTemplate.Get()),
              *this);
}

void MapPresenter::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !WindowsService::Instance().HasOpenWindow())
        TownPressedHandle();
}

// The camera is not read here, since it may already be gone with the scene; the saved position is
// the one StoreCameraPosition took last, or else the one from Start.
void MapPresenter::OnDestroy() {
    MapCacheService::Instance().ResetHighlight();
    _storeData.CompanyIndex = _currentCompany;
    DataStorageService::Instance().Set(STORE_MAP_CONTAINER_KEY, _storeData, false);
}

void MapPresenter::SetupQuestsCount(NotificationState state) {
    if (_questNotice) _questNotice->Setup(state);
}

void MapPresenter::SetupNotification(NotificationState state) {
    if (_townNotice) _townNotice->Setup(state);
}

// The states must come in the order of the array below, magic tower first. The highest value wins;
// a locked building is skipped, while one the service does not hold still counts.
NotificationState MapPresenter::TownBadgeState(const std::array<NotificationState, 4>& states) {
    static constexpr std::array<const char*, 4> buildings = {
        BuildingsService::MAGIC_TOWER_ID, BuildingsService::WORKSHOP_ID, BuildingsService::BARRACK_ID,
        BuildingsService::MARKET_ID};
    const auto& held = BuildingsService::Instance().Buildings();
    NotificationState badge = NotificationState::Nothing;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const BuildingsService::Building* building = held.Find(buildings[i]);
        if (building && *building && (*building)->IsLocked.Value()) continue;
        badge = std::max(badge, states[i]);
    }
    return badge;
}

const SubclassCompany* MapPresenter::Company() const {
    const auto& companies = MapCacheService::Instance().Companies();
    const auto found = companies.find(_currentCompany);
    return found == companies.end() ? nullptr : &found->second;
}

// Works on the ordered keys, which may have gaps, and does not need the current one to be among
// them. With keys 1, 3 and 7 and current 3, a step of 1 gives 7 and a step of -1 gives 1. Just the
// sign of the step counts, not its size.
std::optional<int> MapPresenter::NeighbourCompany(int step) const {
    const auto& companies = MapCacheService::Instance().Companies();
    if (step > 0) {
        const auto next = companies.upper_bound(_currentCompany);
        if (next == companies.end()) return std::nullopt;
        return next->first;
    }
    const auto at = companies.lower_bound(_currentCompany);
    if (at == companies.begin()) return std::nullopt;
    return std::prev(at)->first;
}

void MapPresenter::StepCompany(int step) {
    const std::optional<int> neighbour = NeighbourCompany(step);
    if (!neighbour) return;
    _currentCompany = *neighbour;
    UpdateCurrentCompany();
}

void MapPresenter::UpdateCurrentCompany() {
    const bool hasNext = NeighbourCompany(1).has_value();
    if (_nextCompanyButton) {
        // The two ends differ: at the last company the next button stays in view, disabled and
        // with its warning on, while at the first the previous button is hidden.
        _nextCompanyButton->SetInteractable(hasNext);
        _nextCompanyButton->SetEnableWarningOnDisable(!hasNext);
    }
    if (_prevCompanyButton) _prevCompanyButton->gameObject()->SetActive(NeighbourCompany(-1).has_value());

    // Old presses go first, or a marker view used again would answer for its earlier mission too.
    // DestroyAllPath must precede the update of the markers, as it finds the paths through the
    // views still in the container.
    _currentCompanyDisposables.Clear();
    DestroyAllPath();

    const SubclassCompany* company = Company();
    if (!company) {
        // No company opened yet: nothing to show.
        if (_companyNameField) _companyNameField->SetText("");
        if (_pointsContainer)
            CollectionInstantiator<>::Update<MapMarker>(*_pointsContainer, std::vector<SubclassMarkers>{});
        return;
    }
    if (_companyNameField)
        _companyNameField->SetText(LocalizationService::Instance().GetValue(company->Name));
    if (!_pointsContainer) return;
    // The company's record may be replaced by a merge from inside a connector; bind a copy.
    const SubclassCompany shown = *company;
    CollectionInstantiator<>::Update<MapMarker>(
        *_pointsContainer, shown.Markers, [this, &shown](MapMarker* view, const SubclassMarkers& marker) {
            SetupMarker(*view, marker, shown);
        });
}

void MapPresenter::SetupMarker(MapMarker& view, const SubclassMarkers& marker,
                               const SubclassCompany& company) {
    const SubclassMissions* mission = WorldConfigCacheService::Instance().GetMission(marker);
    view.gameObject()->SetName("MapMarker_" + std::to_string(marker.MapId) + "." +
                               std::to_string(marker.MarkerId));
    if (!mission) {
        // A marker the configuration does not know cannot be played.
        engine::Debug::LogWarning("[Map] no mission for marker " + std::to_string(marker.MapId) + "." +
                                  std::to_string(marker.MarkerId));
        // No press listener is added on this path, so the marker takes the disabled look and opens
        // no mission.
        view.SetState(MapMarker::None);
        return;
    }
    if (mission->Path && _pathsContainer) {
        auto& points = _pointsPathes[view.GetInstanceID()];
        // The points are copies of the marker itself, made before its press listener is added
        // below, and take the disabled look. They are kept under the view's instance id for
        // DestroyAllPath.
        const auto copies = CollectionInstantiator<>::Append<MapMarker>(
            *_pathsContainer, view, *mission->Path, [](MapMarker* point, const SubclassPosition& position) {
                point->transform()->SetPosition(Vector3(position.X, position.Y, position.Z));
                point->SetState(MapMarker::None);
            });
        for (MapMarker* copy : copies) points.emplace_back(copy->gameObject());
    }
    const bool repeat = mission->IsRepeatable || company.IsDebugRepeated;
    // A passed mission stays playable only if it repeats. Before the quest bit, passed gives state
    // 0 without repeat and 3 with it; not passed and not repeating gives 2.
    const bool enabled = !marker.Pass || repeat;
    view.transform()->SetPosition(Vector3(mission->Position.X, mission->Position.Y, mission->Position.Z));
    int state = MapMarker::None;
    if (repeat) state |= MapMarker::Repeatable;
    if (enabled) state |= MapMarker::Enabled;
    if (enabled && MapCacheService::Instance().HasMissionToHighlight(*mission)) state |= MapMarker::Quest;
    if (enabled) {
        // Copied, so the listener does not rely on the configuration service's pointer staying
        // valid.
        const SubclassMissions pressed = *mission;
        const rx::Disposable press =
            view.OnPressed.Add([this, pressed](engine::PointerEventData&) { MarkerPressed(pressed); });
        _currentCompanyDisposables.Add(press);
        // The press is tied to the view as well, so it ends at the next redraw or with the view,
        // whichever comes first.
        rx::AddTo(press, view);
        const bool last = !company.Markers.empty() && company.Markers.back().MarkerId == marker.MarkerId &&
                          company.Markers.back().MapId == marker.MapId;
        // The last marker of the list becomes the current one while not passed. State 3 turns into
        // 6: Repeatable is cleared, Current is set, and Enabled stays, which MapMarker needs to
        // show the current look.
        if (last && !marker.Pass)
            state = (state & ~(MapMarker::Repeatable | MapMarker::Current)) | MapMarker::Current;
    }
    view.SetState(state);
}

void MapPresenter::DestroyAllPath() {
    if (!_pointsContainer) return;
    for (MapMarker* view : _pointsContainer->GetComponentsInChildren<MapMarker>(false)) {
        const auto found = _pointsPathes.find(view->GetInstanceID());
        if (found == _pointsPathes.end()) continue;
        // A copy may already be destroyed, hence the check. The map entry itself stays, with an
        // empty list for the next paths.
        for (auto& point : found->second)
            if (point) engine::Object::Destroy(point.Get());
        found->second.clear();
    }
}

void MapPresenter::MarkerAddedHandle(const SubclassMarkers& marker) {
    // A marker's MapId is compared with the company's key, so changes in other companies do not
    // redraw the one shown.
    if (marker.MapId == _currentCompany) UpdateCurrentCompany();
}

void MapPresenter::MarkerPressed(const SubclassMissions& mission) {
    InterfaceSound::Play(AudioService::SOUND_WINDOW);
    if (_markerInformationPresenter) {
        engine::GameObject* window = _markerInformationPresenter->gameObject();
        // Switched on so that the window's parts are awake for Setup, then off again, as
        // ShowWindow does the opening.
        window->SetActive(true);
        _markerInformationPresenter->Setup(mission);
        window->SetActive(false);
        WindowsService::Instance().ShowWindow(window, WindowsService::ZERO_LEVEL, false, "", false);
    }
    StoreCameraPosition();
}

void MapPresenter::TownPressedHandle() {
    InterfaceSound::Play(AudioService::SOUND_CLICK);
    StoreCameraPosition();
    // The town button, the town object and Escape all lead here: the town is loaded once.
    if (std::exchange(_leaving, true)) return;
    SceneTransition::LoadBehindLoadingScreen(TOWN_SCENE);
}

// This changes _storeData in memory; OnDestroy writes it to storage. Without a main camera the
// last position stays.
void MapPresenter::StoreCameraPosition() {
    if (engine::Camera* camera = engine::Camera::main())
        _storeData.SetPosition(camera->transform()->position());
}

// Covers the scene references; the current company and the stored state are set in Start instead.
void MapPresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_companyNameField", _companyNameField);
    visitor.Reference("_dialogsTemplate", _dialogsTemplate);
    visitor.Reference("_questDialogTemplate", _questDialogTemplate);
    visitor.Reference("_markerInformationPresenter", _markerInformationPresenter);
    visitor.Reference("_prevCompanyButton", _prevCompanyButton);
    visitor.Reference("_nextCompanyButton", _nextCompanyButton);
    visitor.Reference("_pointsContainer", _pointsContainer);
    visitor.Reference("_pathsContainer", _pathsContainer);
    visitor.Reference("_townButton", _townButton);
    visitor.Reference("_townNotice", _townNotice);
    visitor.Reference("_mapTownPresenter", _mapTownPresenter);
    visitor.Reference("_questButton", _questButton);
    visitor.Reference("_questNotice", _questNotice);
}
