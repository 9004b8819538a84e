/*
 * Declares the mailbox view around two pieces of run-time state, the row manager and the selected
 * mail. Setup must come first, because without its manager SelectMail sees an empty mailbox and
 * row changes are ignored. The three events hand a mail to their subscribers, and changes to the
 * collection given to Setup are what bring results back into the view.
 */
#pragma once

#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/ToggleGroup.h"
#include "net/api/SubclassMailContent.h"
#include "progress/ListMailItemToggle.h"
#include "progress/MailService.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"
#include "ui/binding/CollectionInstantiatorBinder.h"
#include "ui/text/TextsStorage.h"
#include "ui/widgets/VColorButton.h"

// The mailbox's view: one row per mail of the store, the selected mail's text and
// attachments, and one action button (take the attachments, or delete a mail without
// any). It raises the actions; the controller talks to the server.
class VMailBox : public engine::MonoBehaviour {
public:
    using Mail = MailService::Mail;

    // State indices of the action button, chosen by whether the mail has rewards.
    static constexpr int TAKE_STATE = 0;
    static constexpr int DELETE_STATE = 1;
    static constexpr const char* NO_MAIL_SELECTED_WARNING = "Не выбрано письмо";

    void Setup(const rx::ReactiveCollection<Mail>& mails);
    // Takes any index and clamps it; on an empty list it clears the selection.
    void SelectMail(int index);
    void OnChangeSelectedMail(ListItemToggle* row);
    // Null hides the right panel; a mail fills it and enables the action button. _selectedMail is
    // not touched.
    void UpdateMailContent(const Mail& mail);
    // Null for a mail without any content.
    static const SubclassMailContent* GetMailContentByLocale(const SubclassMail& mail);

    void OnClickTakeAll();
    void OnClickTuttorial();

    // May still hold a mail while the panel is hidden, as deselecting a row does not clear it.
    const Mail& SelectedMail() const { return _selectedMail; }
    VColorButton* ActionButton() const { return _buttonAction.Get(); }

    // Raised when an unread mail is selected; the view does not change the Read flag itself.
    const rx::Event<Mail>& ActionMarkReadMail() const { return _actionMarkReadMail; }
    const rx::Event<Mail>& ActionTakeAllFromMail() const { return _actionTakeAllFromMail; }
    const rx::Event<Mail>& ActionDeleteMail() const { return _actionDeleteMail; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    rx::Disposable SetupRow(ListMailItemToggle& row, const Mail& mail);
    std::shared_ptr<engine::Sprite> KindSprite(const SubclassMail& mail) const;
    void ShowList(bool hasMail);

    engine::Ref<engine::Transform> _grid;
    engine::Ref<engine::ToggleGroup> _group;
    engine::Ref<engine::GameObject> _noLettersLabel;
    engine::Ref<engine::GameObject> _rightPanel;
    engine::Ref<engine::Image> _rightHeaderIcon;
    engine::Ref<TextsStorage> _rightHeaderTexts;
    engine::Ref<engine::TextBase> _mailText;
    engine::Ref<engine::GameObject> _headerItems;
    engine::Ref<engine::Transform> _gridContentMail;
    engine::Ref<engine::ScrollRect> _scrollContentMail;
    engine::Ref<VColorButton> _buttonAction;
    std::shared_ptr<engine::Sprite> noreadSprite;
    std::shared_ptr<engine::Sprite> _itemsSprite;
    std::shared_ptr<engine::Sprite> _emptySprite;

    // Owns the links between rows and mails; null before Setup and after OnDestroy.
    std::unique_ptr<CollectionInstantiator<ListMailItemToggle, Mail>> _collectionManager;
    Mail _selectedMail;
    rx::CompositeDisposable _subscriptions;
    rx::Event<Mail> _actionMarkReadMail;
    rx::Event<Mail> _actionTakeAllFromMail;
    rx::Event<Mail> _actionDeleteMail;
};
