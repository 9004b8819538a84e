#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/storage/NotificationState.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/IPointerClickHandler.h"
#include "engine/render/Renderer.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"
#include "town/BuildingInfo.h"
#include "town/MBuilding.h"
#include "town/VBuildingHeader.h"

// The component on a town building's model: shows its building's lock (mark, grey look,
// header), carries its icon and header, and turns a tap on the model's collider into
// OnPressed (or the lock text in the warning toast while locked).
class VBuilding : public engine::MonoBehaviour, public engine::IPointerClickHandler {
public:
    static constexpr const char* ICON_PIVOT = "Icon Pivot";
    static constexpr const char* FX_PIVOT = "FX Pivot";
    static constexpr const char* LOCK_PIVOT = "Lock Pivot";

    static constexpr const char* GRAYSCALE_SHADER = "Unlit/Grayscale";
    static constexpr const char* GRAYSCALE_CUTOUT_SHADER = "Unlit/Grayscale Transparent Cutout";
    static constexpr const char* CUTOUT_SHADER = "Unlit/Transparent Cutout";
    static constexpr const char* COLORED_SHADER = "Mobile/Unlit (Supports Lightmap)";

    rx::Event<VBuilding&> OnPressed;
    // Raised with every value of the building's level, the first one during Setup.
    rx::Event<VBuilding&> OnChahgedLevel;

    // `lock` is the lock mark; `icon` and `header` may be null.
    void Setup(const std::shared_ptr<MBuilding>& building, engine::GameObject* lock, BuildingInfo* icon,
               VBuildingHeader* header);
    void SetLock(bool locked);
    // Reaches the icon and the header only while this object is active; dropped otherwise.
    void SetNoticeState(NotificationState state);
    // Raises OnPressed without the lock test (the icon's tap).
    void Press();

    // Set on the model, or else its child of that name; null (and a warning) when absent.
    engine::Transform* IconPivot();
    engine::Transform* FxPivot();
    engine::Transform* LockPivot();
    BuildingInfo* GetBuildingInfo() const { return _buildingInfo.Get(); }
    VBuildingHeader* BuildingHeader() const { return _header.Get(); }
    engine::GameObject* Lock() const { return _lock.Get(); }
    const std::shared_ptr<MBuilding>& Building() const { return _building; }
    // The building's id; empty before Setup.
    const std::string& Id() const;

    void OnPointerClick(engine::PointerEventData& eventData) override;

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Transform* Pivot(engine::Ref<engine::Transform>& pivot, const char* name);
    void MakeGrayscale();
    void MakeColored();

    std::shared_ptr<MBuilding> _building;
    engine::Ref<BuildingInfo> _buildingInfo;
    engine::Ref<engine::Transform> _iconPivot;
    engine::Ref<engine::Transform> _fxPivot;
    engine::Ref<engine::GameObject> _lock;
    engine::Ref<engine::Transform> _lockPivot;
    engine::Ref<VBuildingHeader> _header;
    std::vector<engine::Ref<engine::Renderer>> _buildingRenderers;
    std::vector<engine::Ref<engine::Animator>> _buildingAnimators;
    rx::CompositeDisposable _subscriptions;
};
