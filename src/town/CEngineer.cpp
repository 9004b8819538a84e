/*
 * Carries one building upgrade from the press in the view to the end of its effects.
 * UpgradeHandler asks the inventory about the price, SendUpgrade queues the requests, UpgradeDone
 * takes the price off and looks up the models of the raised buildings, ShowEffects hangs effects
 * on them, and EndShow brings the window back. The ids of the raised buildings travel in a shared
 * vector, filled while the town answer is handled and read when the batch has succeeded.
 * _upgrading covers the batch and _showing the show, each cleared on its own path.
 */
#include "town/CEngineer.h"

#include <memory>

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/caches/CreaturesCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/text/LocalizationService.h"
#include "creatures/BuyException.h"
#include "creatures/CreatureActionBatch.h"
#include "creatures/InventoryService.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Image.h"
#include "net/api/BaseResponse.h"
#include "net/api/ProfileCreaturesCreatureSkillTreeResponse.h"
#include "net/api/ProfileGetInfoResponse.h"
#include "net/api/ProfileTownUpgradeViewResponse.h"
#include "net/api/ProfileTownViewResponse.h"
#include "net/api/ServerRequest.h"
#include "rx/Rx.h"
#include "town/BuildingsService.h"
#include "town/VBuilding.h"
#include "town/VEngineer.h"
#include "town/VTown.h"
#include "ui/dialogs/VWarning.h"
#include "ui/loading/VLoadingOverlay.h"

namespace {

// A scene without an overlay counts as not busy.
bool Busy() {
    const VLoadingOverlay* overlay = VLoadingOverlay::Instance();
    return overlay && overlay->IsVisible();
}

// The ids of the answer's buildings whose level rose over the one the model still holds.
std::vector<std::string> RaisedBuildings(const ProfileTownViewResponse& answer) {
    // Has to run before UpdateBuildings: once the model holds the new levels, no building compares
    // as raised.
    std::vector<std::string> raised;
    const auto& held = BuildingsService::Instance().Buildings();
    for (const SubclassBuildings& building : answer.Buildings) {
        const BuildingsService::Building* model = held.Find(building.Id);
        // Held level 3 and answered level 4 gives a raised building; 4 against 4 does not. An id
        // the model lacks, or holds with an empty entry, is skipped, so a building new in the
        // answer gets no effect.
        if (model && *model && building.Level > (*model)->Level.Value()) raised.push_back(building.Id);
    }
    return raised;
}

}  // namespace

void CEngineer::Awake() {
    _view = gameObject()->GetComponent<VEngineer>();
    // The town may be absent at this point; UpgradeDone looks for it again.
    _vTown = engine::Object::FindObjectOfType<VTown>();
}

void CEngineer::Start() {
    if (!_view) return;
    // The event belongs to the view, so the subscription is kept in a field and OnDestroy ends it.
    _upgradeHandler = _view->ActionUpgrade.Add(engine::WhileAlive(this, &CEngineer::UpgradeHandler));
    _view->Setup(BuildingsService::Instance().Buildings());
}

void CEngineer::OnDestroy() {
    _upgradeHandler.Dispose();
}

void CEngineer::UpgradeHandler(const SubclassTownUpgrades& upgrade) {
    // One upgrade at a time, whatever the overlay says: a second one would pay twice.
    if (!upgrade.BuildingUpgrade || _upgrading || Busy()) return;
    // A copy, because the inventory may answer after the caller's offer has gone.
    const SubclassTownUpgrades offer = upgrade;
    rx::AddTo(
        InventoryService::Instance()
            .TryToBuy(offer.BuildingUpgrade->Spend)
            .Subscribe(engine::WhileAlive(this, [offer](CEngineer& me, rx::Unit) { me.SendUpgrade(offer); }),
                       [](std::exception_ptr error) {
                           // An exception_ptr shows its type only when rethrown; the catch blocks
                           // sort a shortfall from every other failure.
                           try {
                               std::rethrow_exception(error);
                           } catch (const BuyException& shortfall) {
                               // A missing item that is no currency is the window's own business.
                               if (shortfall.Type != BuyTypeEx::Convertible) return;
                               if (VWarning* warning = VWarning::Instance())
                                   warning->Show(LocalizationService::Instance().GetValue(NO_MORE_GOLD_KEY));
                           } catch (...) {
                               ServerRequestChain::ShowFailure(std::current_exception());
                           }
                       }),
        *this);
}

void CEngineer::SendUpgrade(const SubclassTownUpgrades& offer) {
    // Checked again because the inventory may answer later: two presses can both pass
    // UpgradeHandler before either has set the flag.
    if (_upgrading) return;
    _upgrading = true;
    // Shared between the reply that writes it and the success callback that reads it, both of
    // which may run after this method has returned.
    auto changed = std::make_shared<std::vector<std::string>>();
    const std::vector<SubclassSpend> price = offer.BuildingUpgrade->Spend;
    const std::string buildingId = offer.BuildingId;
    // The first function queues the requests, the second runs on success and the last drops
    // _upgrading; were the flag left set, UpgradeHandler would refuse every later press.
    CreatureActionBatch::Run(
        *this, ServerRequestChain::MessageForm::Warning,
        [buildingId, changed](rx::CompositeDisposable& replies) {
            // Its own answer says nothing the re-reads do not.
            replies.Add(
                ServerRequest::ProfileTownUpgradeBuilding(buildingId, 0).Subscribe([](const BaseResponse&) {
                }));
            replies.Add(ServerRequest::ProfileTownView().Subscribe(
                CreatureActionBatch::Guarded<ProfileTownViewResponse>(
                    [changed](const ProfileTownViewResponse& town) {
                        *changed = RaisedBuildings(town);
                        BuildingsService& buildings = BuildingsService::Instance();
                        buildings.UpdateBuildings(town.Buildings);
                        buildings.UpdateDecorations(town.Decorations);
                    })));
            replies.Add(ServerRequest::ProfileTownUpgradeView().Subscribe(
                CreatureActionBatch::Guarded<ProfileTownUpgradeViewResponse>(
                    [](const ProfileTownUpgradeViewResponse& upgrades) {
                        BuildingsService::Instance().SetupBuildingsUpgrade(upgrades.TownUpgrades);
                    })));
            // An upgrade of the barrack also re-reads the creatures with their skill trees; for
            // other buildings that request is left out.
            if (buildingId == BuildingsService::BARRACK_ID)
                replies.Add(ServerRequest::ProfileCreaturesCreatureSkillTree({}).Subscribe(
                    CreatureActionBatch::Guarded<ProfileCreaturesCreatureSkillTreeResponse>(
                        [](const ProfileCreaturesCreatureSkillTreeResponse& creatures) {
                            CreaturesCacheService::Instance().SetOrAddNewCreatures(
                                creatures.CreaturesTownInfo);
                        })));
            replies.Add(ServerRequest::ProfileGetInfo().Subscribe(
                CreatureActionBatch::Guarded<ProfileGetInfoResponse>(
                    [](const ProfileGetInfoResponse& profile) {
                        ProfileService::Instance().ProfileCache = profile;
                    })));
        },
        engine::WhileAlive(this, [price, changed](CEngineer& me) { me.UpgradeDone(price, *changed); }),
        engine::WhileAlive(this, [](CEngineer& me) { me._upgrading = false; }));
}

void CEngineer::UpgradeDone(const std::vector<SubclassSpend>& price,
                            const std::vector<std::string>& changed) {
    // Changing the inventory may set off listeners that destroy this component, so no member is
    // touched until the guard has been asked.
    const engine::AliveGuard alive(this);
    InventoryService::Instance().SubSpendItems(price);
    if (!alive) return;
    // Comes before the subscription below: if that ended at once, EndShow would run first and the
    // window would then stay hidden.
    StepAside();
    if (!_vTown) _vTown = engine::Object::FindObjectOfType<VTown>();
    // Stays empty when nothing was raised or there is no town. EndShow still follows: after the
    // timer if an empty list is delivered, at once if the stream completes without a value.
    std::vector<rx::Observable<VBuilding*>> views;
    if (_vTown)
        for (const std::string& id : changed) views.push_back(_vTown->GetBuilding3DModel(id));
    // The town gone before its views answer: the window comes back at once.
    auto shown = std::make_shared<bool>(false);
    rx::AddTo(
        rx::WhenAll(std::move(views))
            .Subscribe(engine::WhileAlive(this,
                                          [shown](CEngineer& me, const std::vector<VBuilding*>& placed) {
                                              *shown = true;
                                              me.ShowEffects(placed);
                                          }),
                       engine::WhileAlive(this, [](CEngineer& me, std::exception_ptr) { me.EndShow(); }),
                       engine::WhileAlive(this,
                                          [shown](CEngineer& me) {
                                              // Completion also follows a delivered list; the
                                              // timer started by ShowEffects then ends the show,
                                              // and ending it here would cut it short.
                                              if (!*shown) me.EndShow();
                                          })),
        *this);
}

engine::GameObject* CEngineer::Child(const char* name) const {
    engine::Transform* child = transform()->Find(name);
    return child ? child->gameObject() : nullptr;
}

// Hides the window parts by deactivating them, but leaves the background object active and only
// takes its alpha to 0. A colour of (1, 0.5, 0, 0.8) is drawn as (1, 0.5, 0, 0) until EndShow
// restores it.
void CEngineer::StepAside() {
    _showing = true;
    for (const char* name : {WINDOW, BOTTOM_LIST})
        if (engine::GameObject* child = Child(name)) child->SetActive(false);
    engine::GameObject* background = Child(BACKGROUND);
    engine::Image* image = background ? background->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    // A show over a show keeps the colour of before the first.
    if (!_backgroundColor) _backgroundColor = image->color();
    engine::Color clear = *_backgroundColor;
    clear.a = 0.0f;
    image->SetColor(clear);
}

void CEngineer::ShowEffects(const std::vector<VBuilding*>& views) {
    for (VBuilding* view : views) {
        // A building without a model or an effect pivot is passed over, sounds included.
        engine::Transform* pivot = view ? view->FxPivot() : nullptr;
        if (!pivot) continue;
        // Without an effect template the sounds still play.
        if (_upgradeEffect)
            _effects.emplace_back(engine::Object::Instantiate(_upgradeEffect.Get(), pivot, false));
        InterfaceSound::Play(AudioService::SOUND_UPGRADE_BUILDING);
        InterfaceSound::Play(AudioService::SOUND_PAY_MONEY);
    }
    // Started even when no effect was placed, since the window still has to come back.
    rx::AddTo(rx::Timer(SHOW_SECONDS)
                  .Subscribe(engine::WhileAlive(this, [](CEngineer& me, std::int64_t) { me.EndShow(); })),
              *this);
}

// Reached from the timer, from a failed lookup and from a lookup that ended without a value. A
// second call finds no effects and no saved colour and just activates the window parts again.
void CEngineer::EndShow() {
    for (const auto& effect : _effects)
        if (effect) engine::Object::Destroy(effect.Get());
    _effects.clear();
    engine::GameObject* background = Child(BACKGROUND);
    if (engine::Image* image = background ? background->GetComponent<engine::Image>() : nullptr;
        image && _backgroundColor)
        image->SetColor(*_backgroundColor);
    // Emptied so that the next show saves the colour the background has then.
    _backgroundColor.reset();
    for (const char* name : {WINDOW, BOTTOM_LIST})
        if (engine::GameObject* child = Child(name)) child->SetActive(true);
    _showing = false;
}

void CEngineer::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    // Only the effect template is visited; the view and the town are looked up at run time.
    visitor.Reference("_upgradeEffect", _upgradeEffect);
}
