/*
 * Keeps a strip of tiles in step with a reactive list of history entries and shows a detail panel
 * while a tile is held. Setup binds the list: the binder makes the tiles, BindTile fills each one,
 * and OrderTiles puts them in list order after an add. Pressing a tile shows the panel and raises
 * OnHoveredItem with the tile's index; the entry itself comes back through the hoveredItem
 * property, which fills the panel. Releasing the tile or leaving the box starts a delayed hide,
 * held in the single handle _hideDetailCoroutine, and a new press or entering the box cancels it.
 */
#include "battle_view/VBattleHistory.h"

#include <algorithm>

#include "battle_view/PointerEnterExitRelay.h"
#include "core/audio/AudioService.h"
#include "engine/core/Visitor.h"
#include "engine/core/WaitInstructions.h"
#include "engine/core/WhileAlive.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/widgets/EngineHelper.h"
#include "ui/windows/CanvasFinder.h"

void VBattleHistory::Awake() {
    engine::GameObject* box = _infoBox.Get();
    if (!box) return;
    auto* relay = box->GetComponent<PointerEnterExitRelay>();
    // The relay is added only when the box has none, so the box does not end up with a second one.
    if (!relay) relay = box->AddComponent<PointerEnterExitRelay>();
    _subscriptions.Add(relay->OnExit.Add(engine::WhileAlive(this, &VBattleHistory::OnDetailInfoExitHandle)));
    // In place of the scene's binding of the box's pointer enter.
    _subscriptions.Add(relay->OnEnter.Add(engine::WhileAlive(
        this, [](VBattleHistory& me, engine::PointerEventData&) { me.OnDetailInfoEnterHandle(); })));
}

void VBattleHistory::OnDestroy() {
    _historyManager.reset();
    _subscriptions.Dispose();
}

void VBattleHistory::Setup(const rx::ReactiveCollection<ItemPtr>& items,
                           const rx::ReadOnlyReactiveProperty<ItemPtr>& hoveredItem) {
    // The binder's callback below captures this reference rather than the bare pointer, so a call
    // after the strip is gone binds nothing.
    engine::Ref<VBattleHistory> self(this);
    _subscriptions.Add(
        hoveredItem.Subscribe(engine::WhileAlive(this, [](VBattleHistory& me, const ItemPtr& item) {
            if (me._detailInfo) me._detailInfo->Setup(item);
        })));
    // Without a container there are no tiles, but the detail panel is already subscribed above and
    // still follows the hovered entry.
    if (!_historyContainer) return;
    // Kept for Tiles, which looks up each tile's position in it.
    _items = items;
    _historyManager = std::make_unique<Binder>();
    _historyManager->UpdateAndSubscribeReactive(*_historyContainer, items,
                                                [self](VHistoryListItem* view, const ItemPtr& item) {
                                                    return self ? self->BindTile(view, item) : rx::Disposable::Empty();
                                                });
    // After the binder's own handler, which has made the new tile by then.
    _subscriptions.Add(items.ObserveAdd().Subscribe(engine::WhileAlive(
        this, [](VBattleHistory& me, const rx::CollectionAddEvent<ItemPtr>&) { me.OrderTiles(); })));
}

rx::Disposable VBattleHistory::BindTile(VHistoryListItem* view, const ItemPtr& item) {
    if (!item) return rx::Disposable::Empty();
    view->SetIcon(item->IconPath);
    if (_lastAction) InterfaceIcons::Load(_lastAction.Get(), item->IconPath);
    // Sprite 0 frames entries of the player's team and sprite 1 the others; with too few sprites
    // the tile keeps the border it has.
    const std::size_t border = item->IsYourTeam ? 0 : 1;
    if (border < _historyBorders.size() && view->BorderImage()) view->BorderImage()->SetSprite(_historyBorders[border]);
    if (auto* layout = view->gameObject()->GetComponent<engine::LayoutElement>()) {
        const float width = layout->preferredWidth();
        // The height follows from the width: at a preferred width of 100 an auto attack tile is 65
        // high and any other tile 100.
        layout->SetPreferredHeight(item->Type == HistoryItem::AutoAttack ? width * AUTO_ATTACK_TILE_RATIO : width);
    }
    // Makes the next unfolding scroll back to the top.
    _isNews = true;

    rx::Disposable down = view->OnDown.Add(engine::WhileAlive(this, &VBattleHistory::OnElementPointerDown));
    rx::Disposable up = view->OnUp.Add(engine::WhileAlive(this, &VBattleHistory::OnElementPointerUp));
    // Joins both listeners in one handle, so releasing the binding detaches the tile's down and up
    // events together.
    return rx::Disposable::Create([down, up] {
        down.Dispose();
        up.Dispose();
    });
}

std::vector<VHistoryListItem*> VBattleHistory::Tiles() const {
    std::vector<std::pair<int, VHistoryListItem*>> ordered;
    // Pairs each live view with its model's index in the list, since the binder's links need not
    // be in that order; links whose view is gone are left out. Before Setup there is no binder and
    // the result is empty.
    if (_historyManager)
        for (const auto& link : _historyManager->Links())
            if (VHistoryListItem* view = link->View()) ordered.emplace_back(_items.IndexOf(link->Model()), view);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<VHistoryListItem*> tiles;
    for (const auto& [index, view] : ordered) tiles.push_back(view);
    return tiles;
}

void VBattleHistory::OrderTiles() {
    const std::vector<VHistoryListItem*> tiles = Tiles();
    // Going upwards from 0 matters: each tile is placed after those already settled, so later
    // moves do not disturb earlier ones.
    for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i]->transform()->SetSiblingIndex(static_cast<int>(i));
}

void VBattleHistory::OnElementPointerDown(VHistoryListItem* view) {
    if (!view) return;
    if (AudioService* audio = AudioService::Instance()) audio->PlaySound(audio->Switch.Get());
    // A hide left over from an earlier release would otherwise close the panel during this press.
    StopPendingHide();
    SetDetailShown(true);
    const auto* tileRect = dynamic_cast<const engine::RectTransform*>(view->transform());
    if (_infoBox && tileRect && CanvasFinder::DefaultCanvas()) {
        const engine::Vector2 left = EngineHelper::GetGuiPositionByPivot(tileRect, engine::Vector2(0.0f, 0.5f));
        engine::Transform* box = _infoBox->transform();
        const engine::Vector3 at = box->position();
        // Only the height is taken from the tile, at the middle of its left edge; the box keeps
        // its own x and z.
        box->SetPosition(engine::Vector3(at.x, left.y, at.z));
    }
    // The index among the bound tiles, in list order: the entry the controller shows.
    const std::vector<VHistoryListItem*> tiles = Tiles();
    auto it = std::find(tiles.begin(), tiles.end(), view);
    // The index counts from 0, so the third tile raises 2; a view that is not among the bound
    // tiles raises nothing.
    if (it != tiles.end()) OnHoveredItem.Raise(static_cast<int>(it - tiles.begin()));
}

void VBattleHistory::OnElementPointerUp(VHistoryListItem* /*view*/) {
    HideDetailAfter(HIDE_AFTER_UP);
}

void VBattleHistory::OnDetailInfoEnterHandle() {
    StopPendingHide();
}

void VBattleHistory::OnDetailInfoExitHandle(const engine::PointerEventData& eventData) {
    // Compares the pointer's movement with straight left. A delta of (-10, 5) is about 27 degrees
    // off and leaves the panel half a second; straight up is 90 degrees off and gets no delay.
    const float angle = engine::Vector2::Angle(eventData.delta, engine::Vector2(-1.0f, 0.0f));
    HideDetailAfter(angle <= LEFT_EXIT_ANGLE ? HIDE_AFTER_LEFT_EXIT : 0.0f);
}

void VBattleHistory::StopPendingHide() {
    if (_hideDetailCoroutine.IsRunning()) StopCoroutine(_hideDetailCoroutine);
    _hideDetailCoroutine = engine::CoroutineHandle();
}

void VBattleHistory::HideDetailAfter(float seconds) {
    // One pending hide at a time: the newest decides.
    StopPendingHide();
    _hideDetailCoroutine = StartCoroutine(HideDetail(engine::Ref<VBattleHistory>(this), seconds));
}

// Static and given a Ref, so that after the wait it can test whether the strip still exists before
// touching it.
engine::Coroutine VBattleHistory::HideDetail(engine::Ref<VBattleHistory> strip, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    if (!strip) co_return;
    // This coroutine is about to finish, so its handle is dropped and a later StopPendingHide
    // finds nothing to stop.
    strip->_hideDetailCoroutine = engine::CoroutineHandle();
    strip->SetDetailShown(false);
}

void VBattleHistory::SetDetailShown(bool shown) {
    if (_detailInfoArea) _detailInfoArea->SetActive(shown);
}

bool VBattleHistory::IsDetailShown() const {
    return _detailInfoArea && _detailInfoArea->activeSelf();
}

bool VBattleHistory::IsUnfolded() const {
    return _actionZone && _actionZone->activeSelf();
}

void VBattleHistory::ChangeShowStateHistory() {
    const bool unfolding = !IsUnfolded();
    // Interacteble only blocks unfolding; an open list can be folded at any time.
    if (unfolding && !Interacteble) return;
    if (_actionZone) _actionZone->SetActive(unfolding);
    if (_blockBackground) _blockBackground->SetActive(unfolding);
    if (_lastAction) _lastAction->gameObject()->SetActive(!unfolding);
    // Flips the arrow vertically while the list is unfolded.
    if (_arrow) _arrow->transform()->SetLocalScale(engine::Vector3(1.0f, unfolding ? -1.0f : 1.0f, 1.0f));
    if (unfolding && _isNews) {
        // 1 is the top of the scroll, where the newest entries are. Without new entries since the
        // last unfolding, the player's scroll position is kept.
        if (_scrollRect) _scrollRect->SetVerticalNormalizedPosition(1.0f);
        _isNews = false;
    }
}

void VBattleHistory::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_detailInfo", _detailInfo);
    visitor.Reference("_detailInfoArea", _detailInfoArea);
    visitor.Reference("_actionZone", _actionZone);
    visitor.Field("_historyBorders", _historyBorders);
    visitor.Reference("_historyContainer", _historyContainer);
    visitor.Reference("_infoBox", _infoBox);
    visitor.Reference("_arrow", _arrow);
    visitor.Reference("_blockBackground", _blockBackground);
    visitor.Reference("_lastAction", _lastAction);
    visitor.Reference("_scrollRect", _scrollRect);
    visitor.Field("_isNews", _isNews);
    visitor.Field("Interacteble", Interacteble);
}
