/*
 * Ties a town model to its building: Setup stores the lock mark, icon and header, then subscribes
 * to the lock state and level, so that later changes arrive on their own. A lock change runs
 * through SetLock, which swaps the materials between grey and coloured shaders and stops or starts
 * the animators collected in Awake. Taps leave as OnPressed by two ways, the icon's through Press
 * without a lock test and the model's through OnPointerClick with one.
 */
#include "town/VBuilding.h"

#include <string_view>

#include "core/text/LocalizationService.h"
#include "engine/core/Debug.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/render/ShaderLibrary.h"
#include "ui/dialogs/VWarning.h"
#include "ui/scene/AttachTo3DObject.h"

namespace {

// The grey shaders are the town's own; the others are the engine's.
engine::Shader* TownShader(const char* name) {
    return engine::ShaderLibrary::Instance().Register(name, {"_Color", "_MainTex"});
}

// Matches by prefix, so "Mobile/Particles/Additive" counts and COLORED_SHADER, which also begins
// with "Mobile/", does not.
bool IsParticles(std::string_view shader) {
    return shader.starts_with("Mobile/Particles") || shader.starts_with("Particles");
}

// Empty when the material has no shader; both callers then give it their default, non-cutout
// shader.
std::string_view ShaderName(const engine::Material& material) {
    return material.shader() ? std::string_view(material.shader()->name()) : std::string_view();
}

void Follow(engine::Component* element, engine::Transform* target) {
    if (!element) return;
    if (auto* attach = element->gameObject()->GetComponent<AttachTo3DObject>()) attach->SetPoint(target);
}

void SetShown(engine::Component* element, bool shown) {
    if (element) element->gameObject()->SetActive(shown);
}

}  // namespace

void VBuilding::Awake() {
    // SetLock works on these lists alone, so a part added to the model later keeps its look.
    // Clearing first keeps a part from being listed twice.
    _buildingRenderers.clear();
    for (engine::Renderer* renderer : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        _buildingRenderers.emplace_back(renderer);
    _buildingAnimators.clear();
    for (engine::Animator* animator : gameObject()->GetComponentsInChildren<engine::Animator>(true))
        _buildingAnimators.emplace_back(animator);
}

void VBuilding::OnDestroy() {
    _subscriptions.Dispose();
}

void VBuilding::Setup(const std::shared_ptr<MBuilding>& building, engine::GameObject* lock,
                      BuildingInfo* icon, VBuildingHeader* header) {
    // Without this, a second Setup would leave the former building still driving this model's lock
    // and look.
    _subscriptions.Clear();
    _lock = lock;
    _header = header;
    _buildingInfo = icon;
    _building = building;
    if (!building) return;

    const std::string name = building->Id + "." + std::to_string(building->Level.Value());
    if (icon) {
        icon->SetBuildingId(building->Id);
        // Added without clearing, the handler would raise OnPressed twice for one tap after a
        // second Setup.
        icon->ClearOnClick();
        icon->OnClick.Add(engine::WhileAlive(this, &VBuilding::Press));
        Follow(icon, IconPivot());
        icon->gameObject()->SetName(name);
    }
    if (header) {
        header->gameObject()->SetName(name);
        Follow(header, IconPivot());
        header->SetLevel(building->Level.Value());
        header->SetName(LocalizationService::Instance().GetValue(building->Name.Value()));
    }

    // Subscribed last, because the current value may arrive at once and SetLock then needs the
    // mark, icon and header already stored.
    _subscriptions.Add(
        building->IsLocked.AsObservable().Subscribe(engine::WhileAlive(this, &VBuilding::SetLock)));
    _subscriptions.Add(building->Level.AsObservable().Subscribe(
        engine::WhileAlive(this, [](VBuilding& me, int) { me.OnChahgedLevel.Raise(me); })));
}

void VBuilding::SetLock(bool locked) {
    if (locked) {
        if (_lock) {
            if (auto* attach = _lock->GetComponent<AttachTo3DObject>()) attach->SetPoint(LockPivot());
            _lock->SetActive(true);
        }
        MakeGrayscale();
    } else {
        if (_lock) _lock->SetActive(false);
        MakeColored();
    }
    // The icon ends hidden in both states, while the header shows just for an unlocked building.
    SetShown(_header.Get(), !locked);
    SetShown(_buildingInfo.Get(), false);
}

void VBuilding::MakeGrayscale() {
    for (const auto& animator : _buildingAnimators)
        if (animator) animator->SetEnabled(false);
    for (const auto& renderer : _buildingRenderers) {
        if (!renderer) continue;
        for (engine::Material* material : renderer->materials()) {
            if (!material) continue;
            const std::string_view shader = ShaderName(*material);
            if (IsParticles(shader)) {
                renderer->gameObject()->SetActive(false);
                // One particle material hides the whole object, so its remaining materials need no
                // grey shader.
                break;
            }
            // Without this skip, locking twice would turn a grey cutout into plain
            // GRAYSCALE_SHADER, since it no longer equals CUTOUT_SHADER, and its cut-out edges
            // would be lost.
            if (shader == GRAYSCALE_SHADER || shader == GRAYSCALE_CUTOUT_SHADER) continue;
            material->SetShader(
                TownShader(shader == CUTOUT_SHADER ? GRAYSCALE_CUTOUT_SHADER : GRAYSCALE_SHADER));
        }
    }
}

void VBuilding::MakeColored() {
    for (const auto& animator : _buildingAnimators)
        if (animator) animator->SetEnabled(true);
    for (const auto& renderer : _buildingRenderers) {
        if (!renderer) continue;
        for (engine::Material* material : renderer->materials()) {
            if (!material) continue;
            const std::string_view shader = ShaderName(*material);
            // These already have their colour; a cutout reaching SetShader below would become
            // COLORED_SHADER.
            if (shader == CUTOUT_SHADER || shader == COLORED_SHADER) continue;
            if (IsParticles(shader)) {
                renderer->gameObject()->SetActive(true);
                continue;
            }
            // Whatever is left apart from the grey cutout becomes COLORED_SHADER, even a material
            // that was never made grey.
            material->SetShader(
                TownShader(shader == GRAYSCALE_CUTOUT_SHADER ? CUTOUT_SHADER : COLORED_SHADER));
        }
    }
}

void VBuilding::SetNoticeState(NotificationState state) {
    if (!gameObject()->activeInHierarchy()) return;
    if (_buildingInfo) _buildingInfo->SetNoticeState(state);
    if (_header) _header->SetNoticeState(state);
}

void VBuilding::Press() {
    OnPressed.Raise(*this);
}

void VBuilding::OnPointerClick(engine::PointerEventData&) {
    if (!_building) return;
    if (!_building->IsLocked.Value()) {
        OnPressed.Raise(*this);
    } else if (VWarning* warning = VWarning::Instance()) {
        warning->Show(_building->LockedDescription.Value());
    }
}

const std::string& VBuilding::Id() const {
    // A static empty string, as the function returns a reference that has to outlive the call.
    static const std::string none;
    return _building ? _building->Id : none;
}

engine::Transform* VBuilding::IconPivot() {
    return Pivot(_iconPivot, ICON_PIVOT);
}

engine::Transform* VBuilding::FxPivot() {
    return Pivot(_fxPivot, FX_PIVOT);
}

engine::Transform* VBuilding::LockPivot() {
    return Pivot(_lockPivot, LOCK_PIVOT);
}

engine::Transform* VBuilding::Pivot(engine::Ref<engine::Transform>& pivot, const char* name) {
    // A found child is kept, so later calls skip the search; a missing one is searched for and
    // warned about again on each call.
    if (!pivot) pivot = transform()->Find(name);
    if (!pivot)
        engine::Debug::LogWarning("[VBuilding] no \"" + std::string(name) + "\" on " + gameObject()->name());
    return pivot.Get();
}

void VBuilding::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    // The building model and the subscriptions are not passed on, so an object filled through here
    // still needs Setup.
    visitor.Reference("_buildingInfo", _buildingInfo);
    visitor.Reference("_iconPivot", _iconPivot);
    visitor.Reference("_fxPivot", _fxPivot);
    visitor.Reference("_lock", _lock);
    visitor.Reference("_lockPivot", _lockPivot);
    visitor.Reference("_header", _header);
    visitor.References("_buildingRenderers", _buildingRenderers);
    visitor.References("_buildingAnimators", _buildingAnimators);
}
