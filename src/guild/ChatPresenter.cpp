#include "guild/ChatPresenter.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/profile/ProfileService.h"
#include "core/text/CompositeFormat.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Visitor.h"
#include "engine/core/WaitInstructions.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "net/api/ServerRequest.h"
#include "rx/detail/ObservableTime.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/text/Utf16Text.h"

namespace {

const char* Bool(bool value) {
    return value ? "True" : "False";
}

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    });
}

float Height(engine::RectTransform* rect) {
    return rect ? rect->rect().height : 0.0f;
}

}  // namespace

int ChatPresenter::LinkMessageComparer::Compare(const Binder::LinkPtr& x, const Binder::LinkPtr& y) const {
    if (!x) return y ? -1 : 0;
    if (!y) return 1;
    const int a = x->Model().MessageId;
    const int b = y->Model().MessageId;
    return a < b ? -1 : (a > b ? 1 : 0);
}

void ChatPresenter::Configure(const Parts& parts) {
    _inputField = parts.InputField;
    _scrollMessages = parts.ScrollMessages;
    _newMassageGo = parts.NewMassageGo;
    _forceDownGo = parts.ForceDownGo;
    _blockEditText = parts.BlockEditText;
}

int ChatPresenter::MessageLimit(int maxMessageSize) {
    // The field reads 0 as no limit at all: a server's 0 or less must not lift it.
    return maxMessageSize > 0 ? maxMessageSize : ChatService::DEFAULT_MAX_MESSAGE_SIZE;
}

int ChatPresenter::Limit() const {
    // The window keeps the limit it was made with; a smaller one the server gave since
    // would only be refused.
    return std::min(_characterLimit, MessageLimit(ChatService::Instance().MaxMessageSize()));
}

void ChatPresenter::Awake() {
    if (const auto& profile = ProfileService::Instance().ProfileCache) _your = profile->User;
    _characterLimit = MessageLimit(ChatService::Instance().MaxMessageSize());
    if (_inputField) _inputField->SetCharacterLimit(_characterLimit);
}

void ChatPresenter::Start() {
    // Phones send from the keyboard's own done key, not from the field's end of edit.
    if (engine::Application::isMobilePlatform() && _inputField)
        _inputField->onEndEdit().SetPersistentListenerState(0, false);
}

void ChatPresenter::OnEnable() {
    InterfaceSound::Play(AudioService::SOUND_WINDOW);
    if (_blockEditText) _blockEditText->SetBlocksRaycasts(false);
    ChatService::Channel channel = ChatService::Instance().GetGuildChat();
    if (!_collectionManagerMessage || channel != _currentChannel) {
        _currentChannel = std::move(channel);
        const engine::AliveGuard alive(this);
        OnChangeChatChannelHandler();
        if (!alive) return;
    }
    _firstUnreadMessageId =
        _currentChannel ? _currentChannel->FirstUnreadMessageId() : ChatChannel::NO_UNREAD;
    if (_currentChannel) _currentChannel->ReadAllMessage();
    DelayedMoveToNewMessage(MoveTo::Down);
}

void ChatPresenter::OnDestroy() {
    if (_collectionManagerMessage) _collectionManagerMessage->Dispose();
    _collectionManagerMessage.reset();
}

void ChatPresenter::OnChangeChatChannelHandler() {
    if (_collectionManagerMessage) _collectionManagerMessage->Dispose();
    _collectionManagerMessage = std::make_unique<Binder>();
    engine::RectTransform* content = _scrollMessages ? _scrollMessages->content() : nullptr;
    if (content && content->childCount() > 0) {
        const engine::Ref<ChatPresenter> self(this);
        _firstDrawing = true;
        try {
            _collectionManagerMessage->UpdateAndSubscribeReactive(
                *content, _currentChannel ? _currentChannel->Messages() : _noMessages,
                [self](VChatMessage* row, const CombineMessage& entry) {
                    return self && row ? self->BindRow(*row, entry) : rx::Disposable::Empty();
                });
        } catch (...) {
            _firstDrawing = false;
            throw;
        }
        _firstDrawing = false;
    }
    ShowMarker(_currentChannel && _currentChannel->HasUnreadMessage());
    _scrolManual = false;
}

rx::Disposable ChatPresenter::BindRow(VChatMessage& row, const CombineMessage& entry) {
    row.Binding(entry, _your ? std::optional<int>(_your->Uid) : std::nullopt);
    if (!_firstDrawing) OnArrival(entry);
    return rx::Disposable::Empty();
}

bool ChatPresenter::IsOwn(const CombineMessage& entry) const {
    return entry.Type == CombineMessageType::Message && entry.UserInfo && _your &&
           entry.UserInfo->Uid == _your->Uid;
}

void ChatPresenter::OnArrival(const CombineMessage& entry) {
    if (!gameObject()->activeInHierarchy()) {
        if (!IsOwn(entry)) ShowMarker(true);
        return;
    }
    if (!_scrolManual) {
        ReadChannel();
        DelayedMoveToNewMessage(MoveTo::Down);
        return;
    }
    if (_firstUnreadMessageId != ChatChannel::NO_UNREAD) return;
    ShowMarker(true);
    _firstUnreadMessageId =
        _currentChannel ? _currentChannel->FirstUnreadMessageId() : ChatChannel::NO_UNREAD;
    _scrolManual = false;
}

void ChatPresenter::DelayedMoveToNewMessage(MoveTo moveto) {
    ShowForceDown(moveto == MoveTo::NewMessage);
    NextFrame([moveto](ChatPresenter& me) {
        if (moveto == MoveTo::NewMessage)
            me.OnClickNewMessage();
        else
            me.ScrollTo(0.0f);
    });
}

void ChatPresenter::OnClickNewMessage() {
    if (_firstUnreadMessageId == ChatChannel::NO_UNREAD) {
        ScrollTo(0.0f);
        return;
    }
    float position = 1.0f;
    if (_collectionManagerMessage) {
        const auto& links = _collectionManagerMessage->Links();
        CombineMessage key;
        key.MessageId = _firstUnreadMessageId;
        const auto probe = std::make_shared<Binder::Link>(nullptr, key, rx::Disposable::Empty());
        const auto found = std::lower_bound(links.begin(), links.end(), probe, LinkMessageComparer{});
        VChatMessage* row =
            found != links.end() && *found && (*found)->Model().MessageId == _firstUnreadMessageId
                ? (*found)->View()
                : nullptr;
        LayOut();
        engine::RectTransform* content = _scrollMessages ? _scrollMessages->content() : nullptr;
        const float scrollable =
            Height(content) - Height(_scrollMessages ? _scrollMessages->viewRect() : nullptr);
        // A list that fits the viewport has nothing to scroll: it stays at the top.
        if (row && scrollable > 0.0f)
            position = std::clamp(1.0f - (-row->transform()->localPosition().y) / scrollable, 0.0f, 1.0f);
    }
    ShowMarker(false);
    _firstUnreadMessageId = ChatChannel::NO_UNREAD;
    ScrollTo(position);
}

void ChatPresenter::OnClickForceDown() {
    ScrollTo(0.0f);
}

void ChatPresenter::OnScrollChange(engine::Vector2 v) {
    const float y = v.y;
    if (_firstUnreadMessageId != ChatChannel::NO_UNREAD && _scrolManual) {
        ShowMarker(false);
        _firstUnreadMessageId = ChatChannel::NO_UNREAD;
    }
    _scrolManual = y >= BOTTOM_EPSILON;
    engine::RectTransform* content = _scrollMessages ? _scrollMessages->content() : nullptr;
    const bool fits = Height(content) <= Height(_scrollMessages ? _scrollMessages->viewRect() : nullptr);
    ShowForceDown(y >= BOTTOM_EPSILON && !(y == 1.0f && fits));
}

void ChatPresenter::OnScrollBarChange00(float normPosition) {
    const bool unread = _currentChannel && _currentChannel->HasUnreadMessage();
    engine::Debug::LogWarning(CompositeFormat::Format(SCROLLBAR_WARNING, {Bool(unread), Bool(_scrolManual)}));
    if (!unread) {
        _scrolManual = normPosition >= BOTTOM_EPSILON;
        NextFrame([](ChatPresenter& me) {
            me.ShowForceDown(me._scrolManual);
            engine::Debug::LogWarning(
                CompositeFormat::Format(SCROLLBAR_STATE_WARNING, {Bool(me._scrolManual)}));
        });
        return;
    }
    if (!_scrolManual) {
        ReadChannel();
        NextFrame([](ChatPresenter& me) { me.ShowMarker(false); });
        return;
    }
    if (normPosition >= BOTTOM_EPSILON) {
        ReadChannel();
        ShowMarker(false);
    }
}

void ChatPresenter::OnSendMessageHandler() {
    if (!_inputField) return;
    const std::string text = _inputField->text();
    if (IsBlank(text)) return;
    // Counted as the game counts its limits, in UTF-16 units.
    const int limit = Limit();
    if (Utf16Text::Length(text) > static_cast<std::size_t>(limit)) {
        engine::Debug::LogWarning(CompositeFormat::Format(
            NOT_SENT_WARNING, {std::to_string(Utf16Text::Length(text)), std::to_string(limit)}));
        return;
    }
    rx::AddTo(ServerRequest::ChatSendMessageToGuild(text).Subscribe(
                  [](const BaseResponse&) {},
                  [](std::exception_ptr error) { ServerRequestChain::ShowError(error); }),
              *this);
    if (_inputField) _inputField->SetText(std::string());
}

void ChatPresenter::OnEndEditHandler() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Return) ||
        engine::Input::GetKeyDown(engine::KeyCode::KeypadEnter))
        OnSendMessageHandler();
}

void ChatPresenter::OnWantWriteMessageHandler() {
    // One keyboard at a time: a new one takes over from the one before.
    if (_keyboardRoutine.IsRunning()) StopCoroutine(_keyboardRoutine);
    engine::OnScreenKeyboard::Options options;
    options.type = engine::OnScreenKeyboard::Type::Default;
    options.autocorrection = true;
    options.multiline = false;
    _keyboard = engine::OnScreenKeyboard::Open(std::string(), options);
    if (_blockEditText) _blockEditText->SetBlocksRaycasts(true);
    _keyboardRoutine = StartCoroutine(WaitKeyboard(engine::Ref<ChatPresenter>(this), _keyboard));
}

engine::Coroutine ChatPresenter::WaitKeyboard(engine::Ref<ChatPresenter> self,
                                              std::shared_ptr<engine::OnScreenKeyboard> keyboard) {
    while (keyboard->active()) co_await engine::WaitForNextFrame{};
    if (self) self->KeyboardClosed(keyboard);
}

void ChatPresenter::KeyboardClosed(const std::shared_ptr<engine::OnScreenKeyboard>& keyboard) {
    if (_blockEditText) _blockEditText->SetBlocksRaycasts(false);
    if (!keyboard->done()) return;
    _keyboard.reset();
    const std::string typed = keyboard->text();
    const int limit = Limit();
    if (!_inputField) return;
    if (Utf16Text::Length(typed) > static_cast<std::size_t>(limit)) {
        // Too long to go: the player sees in the field what fits and decides.
        _inputField->SetText(Utf16Text::Prefix(typed, static_cast<std::size_t>(limit)));
        engine::Debug::LogWarning(CompositeFormat::Format(
            NOT_SENT_WARNING, {std::to_string(Utf16Text::Length(typed)), std::to_string(limit)}));
        return;
    }
    _inputField->SetText(typed);
    OnSendMessageHandler();
}

void ChatPresenter::ReadChannel() {
    if (_currentChannel) _currentChannel->ReadAllMessage();
}

void ChatPresenter::ShowMarker(bool shown) {
    if (_newMassageGo) _newMassageGo->SetActive(shown);
}

void ChatPresenter::ShowForceDown(bool shown) {
    if (_forceDownGo) _forceDownGo->SetActive(shown);
}

void ChatPresenter::LayOut() {
    // Rows bound since the last frame's layout have no place yet; positions are read now.
    if (auto* list = _scrollMessages ? _scrollMessages->GetComponent<engine::RectTransform>() : nullptr)
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*list);
}

void ChatPresenter::ScrollTo(float position) {
    if (!_scrollMessages) return;
    LayOut();
    _scrollMessages->SetVerticalNormalizedPosition(position);
}

void ChatPresenter::NextFrame(std::function<void(ChatPresenter&)> action) {
    // In the next frame's update, after the window's opening motion has stepped: a list
    // still scaled to nothing cannot be scrolled.
    rx::AddTo(rx::NextFrame()
                  .SelectMany([](rx::Unit) { return rx::EveryUpdate().Take(1); })
                  .Subscribe(engine::WhileAlive(
                      this, [action = std::move(action)](ChatPresenter& me, std::int64_t) { action(me); })),
              *this);
}

void ChatPresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_inputField", _inputField);
    visitor.Reference("_scrollMessages", _scrollMessages);
    visitor.Reference("_newMassageGo", _newMassageGo);
    visitor.Reference("_forceDownGo", _forceDownGo);
    visitor.Reference("_blockEditText", _blockEditText);
}
