#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/CoroutineHandle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/OnScreenKeyboard.h"
#include "engine/ui/ScrollRect.h"
#include "guild/ChatService.h"
#include "guild/CombineMessage.h"
#include "guild/VChatMessage.h"
#include "net/api/SubclassUser.h"
#include "rx/ReactiveCollection.h"
#include "ui/binding/CollectionInstantiatorBinder.h"

// The town's guild chat window: the guild channel's rows, oldest at the top, kept at the
// bottom while the player is there; a marker that jumps to the first unread row; a
// scroll-down button while older rows are read; and sending with "chat.send_message_to_guild".
// Sending adds no row: a message shows when the server pushes it back on the chat's topic.
// Blank text and text longer than the chat's limit are never sent, typed in the field or
// on the on-screen keyboard. Main thread only.
class ChatPresenter : public engine::MonoBehaviour {
public:
    enum class MoveTo { Down = 0, NewMessage = 1 };

    // Scroll positions below this are the bottom of the list.
    static constexpr float BOTTOM_EPSILON = 0.0005f;
    static constexpr const char* SCROLLBAR_WARNING = "OnScrollBarChange HAS:{0}, Scroll: {1} -";
    static constexpr const char* SCROLLBAR_STATE_WARNING = "OnScrollBarChange {0} ....";
    static constexpr const char* NOT_SENT_WARNING = "[ChatPresenter] not sent: {0} of {1} characters allowed";

    using Binder = CollectionInstantiator<VChatMessage, CombineMessage>;

    // Orders binder links by their row's message id; a missing link sorts first.
    struct LinkMessageComparer {
        int Compare(const Binder::LinkPtr& x, const Binder::LinkPtr& y) const;
        bool operator()(const Binder::LinkPtr& x, const Binder::LinkPtr& y) const {
            return Compare(x, y) < 0;
        }
    };

    struct Parts {
        engine::InputField* InputField = nullptr;
        engine::ScrollRect* ScrollMessages = nullptr;
        engine::GameObject* NewMassageGo = nullptr;
        engine::GameObject* ForceDownGo = nullptr;
        engine::CanvasGroup* BlockEditText = nullptr;
    };
    void Configure(const Parts& parts);

    // Handlers of the window's controls.
    void OnSendMessageHandler();
    void OnWantWriteMessageHandler();
    void OnScrollChange(engine::Vector2 v);
    void OnScrollBarChange00(float normPosition);
    void OnClickNewMessage();
    void OnClickForceDown();
    void DelayedMoveToNewMessage(MoveTo moveto);
    void OnChangeChatChannelHandler();
    // The field's end of edit: sends when it ended with the submit key.
    void OnEndEditHandler();

    // The character limit of the window: the chat's limit, or the default when the server
    // gave none that can be kept.
    static int MessageLimit(int maxMessageSize);

    const ChatService::Channel& CurrentChannel() const { return _currentChannel; }
    int FirstUnreadMessageId() const { return _firstUnreadMessageId; }
    bool ScrolManual() const { return _scrolManual; }
    const Binder* MessagesBinder() const { return _collectionManagerMessage.get(); }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static engine::Coroutine WaitKeyboard(engine::Ref<ChatPresenter> self,
                                          std::shared_ptr<engine::OnScreenKeyboard> keyboard);
    void KeyboardClosed(const std::shared_ptr<engine::OnScreenKeyboard>& keyboard);
    rx::Disposable BindRow(VChatMessage& row, const CombineMessage& entry);
    void OnArrival(const CombineMessage& entry);
    bool IsOwn(const CombineMessage& entry) const;
    void ShowMarker(bool shown);
    void ShowForceDown(bool shown);
    void LayOut();
    void ScrollTo(float position);
    void NextFrame(std::function<void(ChatPresenter&)> action);
    void ReadChannel();
    int Limit() const;

    std::unique_ptr<Binder> _collectionManagerMessage;
    ChatService::Channel _currentChannel;
    engine::Ref<engine::InputField> _inputField;
    engine::Ref<engine::ScrollRect> _scrollMessages;
    engine::Ref<engine::GameObject> _newMassageGo;
    engine::Ref<engine::GameObject> _forceDownGo;
    engine::Ref<engine::CanvasGroup> _blockEditText;
    bool _scrolManual = false;
    int _firstUnreadMessageId = ChatChannel::NO_UNREAD;
    // Absent when the profile was not known yet: then no row counts as the player's own.
    std::optional<SubclassUser> _your;
    std::shared_ptr<engine::OnScreenKeyboard> _keyboard;
    engine::CoroutineHandle _keyboardRoutine;
    // Stands in for the rows while there is no guild channel.
    rx::ReactiveCollection<CombineMessage> _noMessages;
    bool _firstDrawing = false;
    int _characterLimit = ChatService::DEFAULT_MAX_MESSAGE_SIZE;
};
