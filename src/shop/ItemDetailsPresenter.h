#pragma once

#include <any>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "shop/VItemDetails.h"
#include "ui/hints/DetailInfoPopup.h"
#include "ui/items/ItemCharacteristics.h"
#include "ui/text/VLocalizationText.h"

// The popup that describes one thing the player can own: a consumable item with its
// stats, a chest offer with its key and contents, or a creature template with its base
// stats. One per canvas; every popup registers while it lives, so any view finds the popup
// of its own canvas (the hint elements find it as their canvas's DetailInfoPopup). Shown as a
// modal window of the window manager; OK closes it.
class ItemDetailsPresenter : public DetailInfoPopup {
public:
    static constexpr const char* _defaultBottonLabelKey = "button_ok";
    // The longest description shown whole, in UTF-16 code units.
    static constexpr std::size_t MAX_DESCRIPTION_SIZE = 80;
    static constexpr const char* WINDOW_SOUND = "KestromAudio / Window";

    // The first registered popup serving that canvas; null for none (and for no canvas).
    static ItemDetailsPresenter* GetPresenterByCanvas(const engine::Canvas* canvas);
    // Its own canvas when set, else the default canvas.
    engine::Canvas* IsInCanvas() const override;

    void SetItemId(const std::string& value);
    void SetChestId(const std::string& value);
    void SetCreatureId(const std::string& value);
    // A SubclassReward, SubclassSpend or SubclassDailyRewards; anything else shows nothing.
    void ShowDetailInfo(const std::any& detailInfo) override;
    // Empty sets "button_ok".
    void SetCustomBottonLabelKey(const std::string& key);

    VItemDetails* View() const { return _view.Get(); }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static std::string CutDescription(const std::string& text);

    // Binds the stat rows with their icon frames hidden; the container shows exactly when
    // there is a row (with none its children stay as they were).
    void ShowStatRows(const std::vector<ItemCharacteristics::Row>& rows);
    void ShowAsWindow(int level, bool force);

    engine::Ref<VItemDetails> _view;
    engine::Ref<engine::Canvas> _customConvas;
    engine::Ref<VLocalizationText> _localizationButtonLabel;
};
