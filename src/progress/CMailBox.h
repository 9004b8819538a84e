#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "progress/MailService.h"
#include "rx/CompositeDisposable.h"

class VMailBox;

// The mailbox's controller: reads, takes and deletes mail through the server and, on
// success, changes the mail store, which the view follows. Shown and hidden by the window
// manager; the town's button panel opens it with Open.
class CMailBox : public engine::MonoBehaviour {
public:
    using Mail = MailService::Mail;

    // Queues the scene's mailbox on the window manager at level 0, not modal, without
    // parent; false when the loaded scenes hold none.
    static bool Open();

    void MarkReadMailHandle(const Mail& mail);
    void TakeAllFromMailHandle(const Mail& mail);
    void DeleteMailHandle(const Mail& mail);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Ref<VMailBox> _view;
    rx::CompositeDisposable _wiring;
};
