#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "rx/Event.h"
#include "ui/widgets/UIWithNotice.h"

// The town's button panel: one event per button for the town controller, and the
// visibility of the panel and of single buttons. Each visibility setter acts only when the
// value differs; a button that is not wired is ignored.
class VTownPanel : public engine::MonoBehaviour {
public:
    rx::Event<> OnQuestsPressed;
    rx::Event<> OnMailboxPressed;
    rx::Event<> OnChatPressed;
    rx::Event<> OnMapPressed;
    rx::Event<> OnPvpPressed;
    rx::Event<> OnGuildPressed;
    rx::Event<> OnDailyRewardsPressed;

    // While true, new chat messages leave the chat badge alone.
    bool IgnoreNewMsgNotif = false;

    // The panel's own object.
    bool IsVisible() const;
    void SetIsVisible(bool value);
    bool IsVisiblePvp() const { return IsShown(_pvpButton.Get()); }
    void SetIsVisiblePvp(bool value) { Show(_pvpButton.Get(), value); }
    bool IsVisibleMap() const { return IsShown(_mapButton.Get()); }
    void SetIsVisibleMap(bool value) { Show(_mapButton.Get(), value); }
    bool IsVisibleQuest() const { return IsShown(ObjectOf(_questsButton.Get())); }
    void SetIsVisibleQuest(bool value) { Show(ObjectOf(_questsButton.Get()), value); }
    bool IsVisibleChat() const { return IsShown(ObjectOf(_chatsButton.Get())); }
    void SetIsVisibleChat(bool value) { Show(ObjectOf(_chatsButton.Get()), value); }

    void Visit(engine::Visitor& visitor) override;

private:
    static engine::GameObject* ObjectOf(UIWithNotice* button) {
        return button ? button->gameObject() : nullptr;
    }
    static bool IsShown(const engine::GameObject* button) { return button && button->activeSelf(); }
    static void Show(engine::GameObject* button, bool value);

    engine::Ref<UIWithNotice> _chatsButton;
    engine::Ref<engine::GameObject> _pvpButton;
    engine::Ref<engine::GameObject> _mapButton;
    engine::Ref<UIWithNotice> _questsButton;
};
