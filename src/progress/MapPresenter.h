#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/storage/NotificationState.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassCompany.h"
#include "net/api/SubclassMarkers.h"
#include "net/api/SubclassMissions.h"
#include "progress/IMapCompanyView.h"
#include "rx/CompositeDisposable.h"
#include "ui/widgets/ButtonWarningDisable.h"
#include "ui/widgets/UIWithNotice.h"

class MapMarker;
class MapTownPresenter;
class MarkerInformationPresenter;
class QuestDialogPresenter;

// The mission map scene's controller: one company (campaign map) at a time with its
// markers and their path points, the company buttons, the way back to the town, and the
// per-player memory of the camera position and the company shown.
//
// Companies are looked up by id in the map cache and stepped through in id order, so ids
// need not run 0, 1, 2 without gaps.
class MapPresenter : public engine::MonoBehaviour, public IMapCompanyView {
public:
    static constexpr const char* STORE_MAP_CONTAINER_KEY = "STORE_MAP_CONTAINER_KEY";
    static constexpr const char* NO_MORE_COMPANY_WARNING = "map_warning_popup_no_more_company";
    static constexpr const char* TOWN_SCENE = "Town";

    // The saved map state, a client-data value.
    struct StoreMapContainer {
        // clang-format off
        KESTROM_RECORD(StoreMapContainer,
            (int, CompanyIndex, "CompanyIndex"),
            (std::vector<float>, CameraPosition, "CameraPosition"))
        // clang-format on

        // None unless the stored list holds exactly the three coordinates.
        std::optional<engine::Vector3> Position() const;
        void SetPosition(const engine::Vector3& position);
    };

    void SetupQuestsCount(NotificationState state);
    void SetupNotification(NotificationState state);
    // The town button's badge from the badges of the magic tower, the workshop, the barrack
    // and the market's creatures, in that order: the largest, a locked building's counting
    // as nothing (locks as they are now). The town's notice services feed it.
    static NotificationState TownBadgeState(const std::array<NotificationState, 4>& states);
    void UpdateCurrentCompany() override;
    void MarkerAddedHandle(const SubclassMarkers& marker);
    void DestroyAllPath();
    void TownPressedHandle();

    int CurrentCompany() const { return _currentCompany; }
    const StoreMapContainer& StoreData() const { return _storeData; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    const SubclassCompany* Company() const;
    std::optional<int> NeighbourCompany(int step) const;
    void StepCompany(int step);
    void SetupMarker(MapMarker& view, const SubclassMarkers& marker, const SubclassCompany& company);
    void MarkerPressed(const SubclassMissions& mission);
    void StoreCameraPosition();

    int _currentCompany = 0;
    StoreMapContainer _storeData;
    // By the marker view's instance id: the path points drawn for it.
    std::map<int, std::vector<engine::Ref<engine::GameObject>>> _pointsPathes;
    rx::CompositeDisposable _currentCompanyDisposables;
    bool _townButtonUsed = false;
    bool _leaving = false;

    engine::Ref<engine::TextBase> _companyNameField;
    engine::Ref<engine::GameObject> _dialogsTemplate;
    engine::Ref<QuestDialogPresenter> _questDialogTemplate;
    engine::Ref<MarkerInformationPresenter> _markerInformationPresenter;
    engine::Ref<ButtonWarningDisable> _prevCompanyButton;
    engine::Ref<ButtonWarningDisable> _nextCompanyButton;
    engine::Ref<engine::Transform> _pointsContainer;
    engine::Ref<engine::Transform> _pathsContainer;
    engine::Ref<engine::Button> _townButton;
    engine::Ref<UIWithNotice> _townNotice;
    engine::Ref<MapTownPresenter> _mapTownPresenter;
    engine::Ref<engine::Button> _questButton;
    engine::Ref<UIWithNotice> _questNotice;
};
