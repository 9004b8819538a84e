#pragma once

#include <memory>
#include <vector>

#include "battle/MHistoryItem.h"
#include "battle_view/VDetailHistoryInfo.h"
#include "battle_view/VHistoryListItem.h"
#include "engine/core/Coroutine.h"
#include "engine/core/CoroutineHandle.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"
#include "rx/ReactiveCollection.h"
#include "rx/ReadOnlyReactiveProperty.h"
#include "ui/binding/CollectionInstantiatorBinder.h"

// The battle history strip: one tile per entry, newest first, foldable to the newest
// entry's icon; while a tile is held its detail panel shows beside it.
class VBattleHistory : public engine::MonoBehaviour {
public:
    using ItemPtr = std::shared_ptr<MHistoryItem>;

    static constexpr float AUTO_ATTACK_TILE_RATIO = 0.65f;
    static constexpr float HIDE_AFTER_UP = 0.1f;
    static constexpr float HIDE_AFTER_LEFT_EXIT = 0.5f;
    static constexpr float LEFT_EXIT_ANGLE = 45.0f;

    // A tile was pressed: its index in the list, newest at 0.
    rx::Event<int> OnHoveredItem;
    // The list may be unfolded (the player's turn).
    bool Interacteble = false;

    // The history's entries (newest first) and its entry shown in detail; once.
    void Setup(const rx::ReactiveCollection<ItemPtr>& items, const rx::ReadOnlyReactiveProperty<ItemPtr>& hoveredItem);

    void OnElementPointerDown(VHistoryListItem* view);
    void OnElementPointerUp(VHistoryListItem* view);
    void OnDetailInfoEnterHandle();
    void OnDetailInfoExitHandle(const engine::PointerEventData& eventData);
    // The fold button.
    void ChangeShowStateHistory();

    bool IsUnfolded() const;
    bool IsDetailShown() const;
    // The bound tiles in list order.
    std::vector<VHistoryListItem*> Tiles() const;

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using Binder = CollectionInstantiator<VHistoryListItem, ItemPtr>;

    rx::Disposable BindTile(VHistoryListItem* view, const ItemPtr& item);
    // The binder adds at the end; the tiles follow the list's order, newest first.
    void OrderTiles();
    void StopPendingHide();
    void HideDetailAfter(float seconds);
    static engine::Coroutine HideDetail(engine::Ref<VBattleHistory> strip, float seconds);
    void SetDetailShown(bool shown);

    engine::Ref<VDetailHistoryInfo> _detailInfo;
    engine::Ref<engine::GameObject> _detailInfoArea;
    engine::Ref<engine::GameObject> _actionZone;
    engine::CoroutineHandle _hideDetailCoroutine;
    std::vector<std::shared_ptr<engine::Sprite>> _historyBorders;
    engine::Ref<engine::Transform> _historyContainer;
    std::unique_ptr<Binder> _historyManager;
    engine::Ref<engine::GameObject> _infoBox;
    engine::Ref<engine::GameObject> _arrow;
    engine::Ref<engine::GameObject> _blockBackground;
    engine::Ref<engine::Image> _lastAction;
    engine::Ref<engine::ScrollRect> _scrollRect;
    bool _isNews = false;

    rx::ReactiveCollection<ItemPtr> _items;
    rx::CompositeDisposable _subscriptions;
};
