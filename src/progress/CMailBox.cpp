/*
 * Connects the mail view's read, take and delete events to server requests, and changes the mail
 * store and the inventory in their success handlers. Start wires the view and gives it the store's
 * mails; OnDestroy ends the wiring. Attachments are copied before a request goes out, and that
 * copy is what the inventory receives. Mail that still has attachments is deleted through a batch
 * that takes them first.
 */
#include "progress/CMailBox.h"

#include <vector>

#include "core/audio/InterfaceSound.h"
#include "creatures/InventoryService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/WhileAlive.h"
#include "net/MainServerService.h"
#include "net/api/BaseResponse.h"
#include "net/api/ServerRequest.h"
#include "progress/VMailBox.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/windows/WindowsService.h"

namespace {

// The attachments of the record the store holds for the mail now: a push may have replaced
// the one the view chose, and the replacement's attachments are the ones to take.
std::vector<SubclassReward> Rewards(const MailService::Mail& mail) {
    const MailService::Mail held = MailService::Instance().Held(mail);
    // Falls back to the view's own record when the store no longer holds the mail. The mail must
    // not be null, which the handlers check first.
    return (held ? held : mail)->Reward;
}

}  // namespace

bool CMailBox::Open() {
    CMailBox* window = engine::Object::FindObjectOfType<CMailBox>(true);
    if (!window) return false;
    WindowsService::Instance().ShowWindow(window->gameObject(), WindowsService::ZERO_LEVEL);
    return true;
}

void CMailBox::Start() {
    _view = gameObject()->GetComponent<VMailBox>();
    if (!_view) return;
    _wiring.Add(_view->ActionDeleteMail().Add(engine::WhileAlive(this, &CMailBox::DeleteMailHandle)));
    _wiring.Add(_view->ActionMarkReadMail().Add(engine::WhileAlive(this, &CMailBox::MarkReadMailHandle)));
    _wiring.Add(
        _view->ActionTakeAllFromMail().Add(engine::WhileAlive(this, &CMailBox::TakeAllFromMailHandle)));
    // Comes after the wiring, so an event raised while the view fills itself already has its
    // handler.
    _view->Setup(MailService::Instance().Mails());
}

void CMailBox::OnEnable() {
    InterfaceSound::Play("KestromAudio / Window");
}

void CMailBox::OnDestroy() {
    _wiring.Dispose();
}

// The store is changed on success, so a failed request does not mark the mail read here.
void CMailBox::MarkReadMailHandle(const Mail& mail) {
    if (!mail) return;
    ServerRequestChain::Run<BaseResponse>(
        [id = mail->Id] { return ServerRequest::ProfileMailRead(id); }, *this,
        [mail](const BaseResponse&) { MailService::Instance().MarkReadMail(mail); });
}

void CMailBox::TakeAllFromMailHandle(const Mail& mail) {
    if (!mail) return;
    // What the take takes is what the store held when it was sent: a push that empties the
    // mail may come before the answer.
    ServerRequestChain::Run<BaseResponse>([id = mail->Id] { return ServerRequest::ProfileMailTake(id); },
                                          *this,
                                          [mail, rewards = Rewards(mail)](const BaseResponse&) {
                                              InterfaceSound::Play("KestromAudio / Award");
                                              InventoryService::Instance().AddRewardItems(rewards);
                                              // The rewards are a separate copy, so emptying the
                                              // mail cannot change what was added.
                                              MailService::Instance().SetEmptyReward(mail);
                                          });
}

void CMailBox::DeleteMailHandle(const Mail& mail) {
    if (!mail) return;
    const std::vector<SubclassReward> rewards = Rewards(mail);
    // Without attachments a single delete request is enough, and nothing is credited.
    if (rewards.empty()) {
        ServerRequestChain::Run<BaseResponse>(
            [id = mail->Id] { return ServerRequest::ProfileMailDelete(id); }, *this,
            [mail](const BaseResponse&) { MailService::Instance().DeleteMail(mail); });
        return;
    }
    ServerRequestChain::Run<MainServerService::BatchRecords>(
        [id = mail->Id] {
            auto& server = MainServerService::Instance();
            server.BatchStart();
            // Take goes before delete, while the mail still exists to take from. The empty
            // handlers ignore the two single results; the chain acts on what BatchEnd returns.
            ServerRequest::ProfileMailTake(id).Subscribe([](const BaseResponse&) {},
                                                         [](std::exception_ptr) {});
            ServerRequest::ProfileMailDelete(id).Subscribe([](const BaseResponse&) {},
                                                           [](std::exception_ptr) {});
            return server.BatchEnd();
        },
        *this,
        [mail, rewards](const MainServerService::BatchRecords&) {
            InterfaceSound::Play("KestromAudio / Award");
            // Credits the copy made before sending, then drops the mail, so its attachments need
            // no emptying first.
            InventoryService::Instance().AddRewardItems(rewards);
            MailService::Instance().DeleteMail(mail);
        });
}
