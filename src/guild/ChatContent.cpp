#include "guild/ChatContent.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "guild/ChatPresenter.h"
#include "guild/VChatMessage.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/WindowCloseButton.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;

constexpr float LIST_WIDTH = 600.0f;
constexpr float LIST_HEIGHT = 500.0f;
constexpr float ROW_HEIGHT = 120.0f;
const engine::Color GOOD_NOTICE(0.2f, 0.5f, 0.25f, 1.0f);
const engine::Color BAD_NOTICE(0.8f, 0.25f, 0.2f, 1.0f);

engine::RectTransform* Place(GameObject* object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                             Vector2 size, Vector2 position = Vector2::zero) {
    auto* rect = object->GetComponent<engine::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::Text* Label(const char* name, Transform* parent) {
    return SceneUi::UiWith<engine::Text>(name, parent);
}

// One row: the avatar's holder and the bubble side by side, or the notice strip.
void MakeRow(Transform* content) {
    GameObject* object = SceneUi::Ui("Row", content);
    // The row's top edge is its position in the list, which the marker's jump reads.
    Place(object, Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f), Vector2(0.5f, 1.0f),
          Vector2(LIST_WIDTH, ROW_HEIGHT));
    object->AddComponent<engine::LayoutElement>()->SetPreferredHeight(ROW_HEIGHT);
    auto* row = object->AddComponent<VChatMessage>();
    engine::Button* button = SceneUi::MakeButton("Row Button", object->transform());

    VChatMessage::Parts parts;
    GameObject* message = SceneUi::Ui("Message", object->transform());
    parts.MessageGo = message;
    GameObject* holder = SceneUi::Ui("Avatar Holder", message->transform());
    parts.Avatar = SceneUi::UiWith<engine::Image>("Avatar", holder->transform());
    GameObject* bubble = SceneUi::Ui("Bubble", message->transform());
    bubble->AddComponent<engine::Image>();
    parts.MessageBg = bubble->transform();
    parts.Nick = Label("Nick", bubble->transform());
    parts.Guild = Label("Role", bubble->transform());
    parts.Time = Label("Time", bubble->transform());
    parts.Message = Label("Text", bubble->transform());
    GameObject* notice = SceneUi::Ui("Notification", object->transform());
    parts.NotificationImage = notice->AddComponent<engine::Image>();
    parts.NotificationMessage = Label("Text", notice->transform());
    notice->SetActive(false);
    parts.GoodNotification = GOOD_NOTICE;
    parts.BadNotification = BAD_NOTICE;
    parts.Button = button;
    row->Configure(parts);
}

engine::ScrollRect* MakeList(Transform* window) {
    GameObject* object = SceneUi::Ui("Messages", window);
    Place(object, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f),
          Vector2(LIST_WIDTH, LIST_HEIGHT));
    object->AddComponent<engine::Image>();
    auto* scroll = object->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);

    GameObject* content = SceneUi::Ui("Content", object->transform());
    auto* rect =
        Place(content, Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.0f, 0.0f));
    auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
    column->SetChildControlHeight(true);
    column->SetChildForceExpandHeight(false);
    content->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(rect);
    MakeRow(content->transform());

    GameObject* bar = SceneUi::Ui("Scrollbar", object->transform());
    Place(bar, Vector2(1.0f, 0.0f), Vector2(1.0f, 1.0f), Vector2(1.0f, 0.5f), Vector2(20.0f, 0.0f));
    auto* scrollbar = bar->AddComponent<engine::Scrollbar>();
    scrollbar->SetDirection(engine::Scrollbar::Direction::BottomToTop);
    scroll->SetVerticalScrollbar(scrollbar);
    return scroll;
}

engine::Button* Button(const char* name, Transform* parent, ChatPresenter* presenter,
                       void (ChatPresenter::*handler)()) {
    engine::Button* button = SceneUi::MakeButton(name, parent);
    button->onClick().AddPersistentListener(engine::WhileAlive(presenter, handler));
    return button;
}

}  // namespace

ChatPresenter* ChatContent::Build(Transform* parent) {
    const SceneUi::Window made = SceneUi::ReusedWindow(WINDOW_NAME, parent);
    Transform* window = made.Content;
    auto* presenter = made.Root->AddComponent<ChatPresenter>();
    SceneUi::MakeButton("Close Button", window)->gameObject()->AddComponent<WindowCloseButton>();

    ChatPresenter::Parts parts;
    parts.ScrollMessages = MakeList(window);
    parts.ScrollMessages->onValueChanged().AddPersistentListener(engine::WhileAlive(
        presenter, [](ChatPresenter& me, Vector2 position) { me.OnScrollChange(position); }));
    parts.ScrollMessages->verticalScrollbar()->onValueChanged().AddPersistentListener(
        engine::WhileAlive(presenter, [](ChatPresenter& me, float value) { me.OnScrollBarChange00(value); }));
    parts.NewMassageGo =
        Button("New Message", window, presenter, &ChatPresenter::OnClickNewMessage)->gameObject();
    parts.NewMassageGo->SetActive(false);
    parts.ForceDownGo =
        Button("Force Down", window, presenter, &ChatPresenter::OnClickForceDown)->gameObject();
    parts.ForceDownGo->SetActive(false);

    GameObject* input = SceneUi::Ui("Input", window);
    input->AddComponent<engine::Image>();
    auto* field = input->AddComponent<engine::InputField>();
    field->SetTextComponent(Label("Text", input->transform()));
    field->SetPlaceholder(Label("Placeholder", input->transform()));
    // The scene's first end-edit listener: phones switch it off and send from the keyboard.
    field->onEndEdit().AddPersistentListener(
        engine::WhileAlive(presenter, [](ChatPresenter& me, const std::string&) { me.OnEndEditHandler(); }));
    parts.InputField = field;
    // Phones type on the on-screen keyboard: a press on the field opens it.
    Button("Write Button", window, presenter, &ChatPresenter::OnWantWriteMessageHandler)
        ->gameObject()
        ->SetActive(engine::Application::isMobilePlatform());
    GameObject* cover = SceneUi::Ui("Block Edit Text", window);
    cover->AddComponent<engine::Image>()->SetColor(engine::Color::clear);
    parts.BlockEditText = cover->AddComponent<engine::CanvasGroup>();
    parts.BlockEditText->SetBlocksRaycasts(false);
    Button("Send Button", window, presenter, &ChatPresenter::OnSendMessageHandler);

    presenter->Configure(parts);
    return presenter;
}
