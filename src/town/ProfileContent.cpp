/*
 * Builds the profile window's object tree in code and wires it to its presenter. Build puts the
 * presenter on the window's root, creates the controls panel by panel and collects pointers to
 * them in a Parts value as it goes. Clicks reach the presenter through a checked reference, while
 * the controls it must read or change are handed over in one Configure call at the end. The single
 * avatar and language tiles made here are the templates for the lists that the presenter binds
 * later.
 */
#include "town/ProfileContent.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "town/AvatarItem.h"
#include "town/LangItem.h"
#include "town/ProfilePresenter.h"
#include "ui/widgets/ProfileCardContent.h"
#include "ui/windows/SceneUi.h"

namespace {

using engine::GameObject;
using engine::Transform;

constexpr engine::Vector2 BUTTON_SIZE{96.0f, 96.0f};

using Bound = engine::Ref<ProfilePresenter>;

void OnClick(engine::Button* button, const Bound& bound, void (ProfilePresenter::*handler)()) {
    // The listener holds a checked reference instead of a bare pointer, so a click that comes
    // after the presenter is gone does nothing.
    button->onClick().AddPersistentListener([bound, handler] {
        if (bound) (bound.Get()->*handler)();
    });
}

// Returns the toggle and hands its label back through the reference argument, because the
// presenter rewrites the label's text whenever the switch changes.
engine::Toggle* MakeSwitch(const std::string& name, Transform* parent, engine::Text*& label) {
    GameObject* object = SceneUi::Ui(name, parent);
    object->AddComponent<engine::Image>();
    auto* toggle = object->AddComponent<engine::Toggle>();
    label = SceneUi::UiWith<engine::Text>("Label", object->transform());
    return toggle;
}

// A choice tile in the choices' group: its icon, border and mark, and a label for a language.
template <class Tile>
Tile* MakeTile(const std::string& name, Transform* content, engine::ToggleGroup* group) {
    GameObject* object = SceneUi::Ui(name, content);
    auto* tile = object->AddComponent<Tile>();
    tile->SetBorderImage(object->AddComponent<engine::Image>());
    tile->SetIconImage(SceneUi::UiWith<engine::Image>("Icon", object->transform()));
    GameObject* mark = SceneUi::Ui("Choose", object->transform());
    SceneUi::UiWith<engine::Image>("Image", mark->transform());
    tile->SetChooseMark(mark);
    // The toggle sits on the same object as the tile component: the presenter looks it up with
    // GetComponent on the tile, not among its children.
    object->AddComponent<engine::Toggle>()->SetGroup(group);
    return tile;
}

}  // namespace

ProfilePresenter* ProfileContent::Build(Transform* parent) {
    const SceneUi::Window made = SceneUi::ReusedWindow(WINDOW_NAME, parent);
    // The presenter goes on the root, beside the window animation that it looks up on its own
    // object when the window is to close.
    auto* presenter = made.Root->AddComponent<ProfilePresenter>();
    const Bound bound(presenter);
    Transform* window = made.Content;
    ProfilePresenter::Parts parts;

    GameObject* profile = SceneUi::Ui("Profile Panel", window);
    Transform* panel = profile->transform();
    parts.Profile = profile;
    parts.InfoView = ProfileCardContent::Build(panel);
    OnClick(SceneUi::MakeButton("Avatar Button", panel), bound, &ProfilePresenter::OnChooseAvatarBegin);
    OnClick(SceneUi::MakeButton("Nick Button", panel), bound, &ProfilePresenter::OnChangeNickBegin);
    engine::Button* language = SceneUi::MakeButton("Language Button", panel);
    OnClick(language, bound, &ProfilePresenter::OnChangeLanguageBegin);
    parts.FlagButton = SceneUi::UiWith<engine::Image>("Flag", language->transform());
    parts.Locale = SceneUi::UiWith<engine::Text>("Label", language->transform());
    parts.Music = MakeSwitch("Music", panel, parts.MusicLabel);
    parts.Sound = MakeSwitch("Sound", panel, parts.SoundLabel);
    engine::Text* gamecenterLabel = nullptr;
    parts.Gamecenter = MakeSwitch("Game Center", panel, gamecenterLabel);
    // This switch just displays whether the player has a Game Center id; Setup sets it, and the
    // player cannot turn it.
    parts.Gamecenter->SetInteractable(false);
    engine::Button* support = SceneUi::MakeButton("Support Button", panel);
    OnClick(support, bound, &ProfilePresenter::ShowSupport);
    parts.SupportNotice = SceneUi::MakeNoticeBadge(support->gameObject());

    GameObject* editNick = SceneUi::Ui("Edit Nick", panel);
    parts.EditNick = editNick;
    GameObject* input = SceneUi::Ui("Input", editNick->transform());
    parts.EditNickInputField = input->AddComponent<engine::InputField>();
    parts.EditNickInputField->SetTextComponent(SceneUi::UiWith<engine::Text>("Text", input->transform()));
    engine::Button* confirmNick = SceneUi::MakeButton("Confirm Button", editNick->transform());
    const engine::Ref<GameObject> editRef(editNick);
    confirmNick->onClick().AddPersistentListener([bound, editRef] {
        // The presenter reads the input field first, then the panel is hidden. The panel goes in
        // every case, also when the input was empty or unchanged and nothing was sent.
        if (bound) bound->OnChangeNickComplete();
        // The panel's own control: it goes once its nick is confirmed.
        if (editRef) editRef->SetActive(false);
    });
    editNick->SetActive(false);

    GameObject* choose = SceneUi::Ui("Choose Panel", window);
    parts.Choose = choose;
    GameObject* scroll = SceneUi::Ui("Scroll", choose->transform());
    auto* group = scroll->AddComponent<engine::ToggleGroup>();
    parts.ChooseScroll = scroll;
    Transform* avatars = SceneUi::Ui("Avatars", scroll->transform())->transform();
    MakeTile<AvatarItem>("Avatar", avatars, group);
    Transform* languages = SceneUi::Ui("Languages", scroll->transform())->transform();
    // MakeTile is evaluated before the argument of SetLanguageText, so child 0 of the new
    // "Languages" object is already the tile, and the label becomes that tile's child.
    MakeTile<LangItem>("Language", languages, group)
        ->SetLanguageText(SceneUi::UiWith<engine::Text>("Label", languages->GetChild(0)));
    parts.ChooseContentAvatar = avatars;
    parts.ChooseContentLang = languages;
    OnClick(SceneUi::MakeButton("Confirm Button", choose->transform()), bound,
            &ProfilePresenter::OnChooseComplete);
    // The panel has to start inactive: the close button's handler takes an active choice panel to
    // mean "go back" and would not close the window.
    choose->SetActive(false);

    engine::Button* close = SceneUi::MakeButton("Close Button", window);
    OnClick(close, bound, &ProfilePresenter::OnCloseButtonHandler);
    parts.CloseButton = close->GetComponent<engine::Image>();
    parts.CloseSprite = engine::Sprite::Create("button_close", BUTTON_SIZE);
    parts.BackSprite = engine::Sprite::Create("button_back", BUTTON_SIZE);
    parts.CloseButton->SetSprite(parts.CloseSprite);

    // Configure copies the pointers out of parts, so it comes after the last assignment; a part
    // set later would not reach the presenter.
    presenter->Configure(parts);
    return presenter;
}
