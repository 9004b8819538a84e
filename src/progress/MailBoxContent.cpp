/*
 * Builds the mailbox window in code: a tree of interface objects with the view's and the row's
 * references wired by name. Build makes the root and switches it off, then adds the list with its
 * row template, the detail panel and the buttons, and ends with the controller, which it returns.
 * MakeRow and MakeDetail do the two larger parts. Names passed as strings must match the fields of
 * the target component.
 */
#include "progress/MailBoxContent.h"

#include "engine/content/FieldByName.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "progress/CMailBox.h"
#include "progress/ListMailItemToggle.h"
#include "progress/ProgressUi.h"
#include "progress/VMailBox.h"
#include "ui/text/TextsStorage.h"
#include "ui/widgets/VColorButton.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowCloseButton.h"

namespace {

using engine::GameObject;
using engine::Transform;

// The template has the toggle and the row component on one object, with the labels and the icon as
// children. SetToggle links the two, as the toggle is not among the references wired by name.
void MakeRow(Transform* grid) {
    GameObject* row = SceneUi::Ui("Row", grid);
    auto* toggle = row->AddComponent<engine::Toggle>();
    auto* item = row->AddComponent<ListMailItemToggle>();
    item->SetToggle(toggle);
    SceneUi::Wire(*item, "_subject", SceneUi::UiWith<engine::Text>("Subject", row->transform()));
    SceneUi::Wire(*item, "_from", SceneUi::UiWith<engine::Text>("From", row->transform()));
    SceneUi::Wire(*item, "_date", SceneUi::UiWith<engine::Text>("Date", row->transform()));
    SceneUi::Wire(*item, "_time", SceneUi::UiWith<engine::Text>("Time", row->transform()));
    SceneUi::Wire(*item, "_icon", SceneUi::UiWith<engine::Image>("Icon", row->transform()));
}

void MakeDetail(VMailBox& view, Transform* panels) {
    GameObject* right = SceneUi::Ui("Right", panels);
    Transform* t = right->transform();
    SceneUi::Wire(view, "_rightPanel", right);
    SceneUi::Wire(view, "_rightHeaderIcon", SceneUi::UiWith<engine::Image>("HeaderIcon", t));
    auto* header = SceneUi::UiWith<TextsStorage>("HeaderTexts", t);
    // Subject goes first and the date second; the list carries no names, so the order is what
    // tells them apart.
    header->SetTextFields({SceneUi::UiWith<engine::RichText>("Subject", header->transform()),
                           SceneUi::UiWith<engine::RichText>("When", header->transform())});
    SceneUi::Wire(view, "_rightHeaderTexts", header);

    auto* scroll = SceneUi::UiWith<engine::ScrollRect>("Scroll", t);
    // The text, the attachments header and the reward tiles are children of this object, so they
    // scroll together while the panel's header and action button stay put.
    auto* content = SceneUi::Ui("Content", scroll->transform())->GetComponent<engine::RectTransform>();
    scroll->SetContent(content);
    SceneUi::Wire(view, "_scrollContentMail", scroll);
    SceneUi::Wire(view, "_mailText", SceneUi::UiWith<engine::Text>("Text", content));
    SceneUi::Wire(view, "_headerItems", SceneUi::Ui("Attachments", content));
    SceneUi::Wire(view, "_gridContentMail", ProgressUi::MakeRewardTiles("Tiles", content));

    // The faces follow VMailBox::TAKE_STATE and DELETE_STATE.
    VColorButton* action = ProgressUi::MakeStateButton("Action", t, {"take", "delete"});
    // The listener holds a Ref rather than the bare pointer, so a click after the view is gone
    // does nothing.
    const engine::Ref<VMailBox> bound(&view);
    action->Button()->onClick().AddPersistentListener([bound] {
        if (bound) bound->OnClickTakeAll();
    });
    SceneUi::Wire(view, "_buttonAction", action);
}

}  // namespace

CMailBox* MailBoxContent::Build(Transform* parent) {
    GameObject* root = SceneUi::Ui("Mailbox", parent);
    // Made inactive first, so that every part wakes with its references set.
    root->SetActive(false);
    Transform* t = root->transform();
    root->AddComponent<VWindowAnimation>()->IsDestroyed = false;
    auto* group = root->AddComponent<engine::ToggleGroup>();
    auto* view = root->AddComponent<VMailBox>();

    Transform* grid = SceneUi::Ui("Grid", t)->transform();
    // The template lives inside the grid, and the view is given no separate reference to it.
    MakeRow(grid);
    SceneUi::Wire(*view, "_grid", grid);
    SceneUi::Wire(*view, "_group", group);
    SceneUi::Wire(*view, "_noLettersLabel", SceneUi::Ui("NoLetters", t));
    MakeDetail(*view, SceneUi::Ui("Panels", t)->transform());
    engine::FieldByName::Set(*view, "noreadSprite", ProgressUi::Shape("unread"));
    engine::FieldByName::Set(*view, "_itemsSprite", ProgressUi::Shape("items"));
    engine::FieldByName::Set(*view, "_emptySprite", ProgressUi::Shape("empty"));

    const engine::Ref<VMailBox> bound(view);
    SceneUi::MakeButton("Help Button", t)->onClick().AddPersistentListener([bound] {
        if (bound) bound->OnClickTuttorial();
    });
    SceneUi::MakeButton("Close Button", t)->gameObject()->AddComponent<WindowCloseButton>();
    // Added last, when the view beside it has its references; the root is still inactive on
    // return.
    return root->AddComponent<CMailBox>();
}
