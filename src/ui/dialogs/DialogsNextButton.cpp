/*
 * Looks up the dialog player among its parents once on waking and passes button clicks on to it
 * while that player exists.
 */
#include "ui/dialogs/DialogsNextButton.h"

#include "engine/ui/Button.h"
#include "ui/dialogs/VDialogs.h"

void DialogsNextButton::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    const engine::Ref<VDialogs> player(GetComponentInParent<VDialogs>(true));
    rx::AddTo(button->OnClickAsObservable().Subscribe([player](rx::Unit) {
        if (player) player->NextPressedHandle();
    }),
              *this);
}
