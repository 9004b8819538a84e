/*
 * Fills the join tab with the guilds of the chosen language and sends the request to enter one.
 * SetupJoinTab attaches the handlers of the name filter and the language dropdown; both lead to
 * RefreshGuildsList, whose answer goes to ShowGuilds, which binds the rows and listens for their
 * join presses. A press runs Join, and its reply goes to Joined, which loads the chats unless the
 * player is only a requester. One disposable holds the widgets' handlers, the other the list
 * request together with the rows' handlers.
 */
#include "guild/GuildJoin.h"

#include <optional>

#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "guild/ChatService.h"
#include "guild/GuildLangDropdown.h"
#include "guild/GuildPresenter.h"
#include "guild/GuildWidgetEvents.h"
#include "guild/VGuildElement.h"
#include "guild/VJoinTab.h"
#include "net/MainServerService.h"
#include "net/ServerConstants.h"
#include "net/api/ChatGetChatsResponse.h"
#include "net/api/GuildsListResponse.h"
#include "net/api/ServerRequest.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/dialogs/ServerRequestChain.h"

void GuildJoin::Configure(GuildPresenter* window, VJoinTab* tab) {
    _window = window;
    _tab = tab;
}

void GuildJoin::OnDestroy() {
    ClearSubscribers();
}

void GuildJoin::ClearSubscribers() {
    _guildsListSubscribeDispose.Clear();
    _guildsJoinTabSubscribeDispose.Clear();
}

void GuildJoin::SetupJoinTab() {
    // Handlers of an earlier set-up go first; otherwise one edit of the filter would ask for the
    // list twice.
    _guildsJoinTabSubscribeDispose.Clear();
    VJoinTab* tab = _tab.Get();
    if (!tab) return;
    engine::Dropdown* lang = tab->DropdownLang();
    engine::InputField* filter = tab->FilterName();
    // The options may not be ready yet, so they are filled in from a later update, by which time
    // the handlers below are attached and hear the locale being chosen.
    if (lang && _window)
        _guildsJoinTabSubscribeDispose.Add(GuildLangDropdown::FillWhenReady(*_window, *lang));
    const engine::Ref<engine::Dropdown> langRef(lang);
    const engine::Ref<engine::InputField> filterRef(filter);
    if (filter)
        _guildsJoinTabSubscribeDispose.Add(
            ListenWidget(*filter, &engine::InputField::onEndEdit,
                         engine::WhileAlive(this, [langRef](GuildJoin& me, const std::string& text) {
                             engine::Debug::Log(CompositeFormat::Format(END_EDIT_LOG, {text}));
                             // Without a chosen language there is nothing to ask for.
                             if (const auto key = GuildLangDropdown::KeyAt(langRef ? langRef->value() : -1))
                                 me.RefreshGuildsList(*key, text);
                         })));
    if (lang)
        _guildsJoinTabSubscribeDispose.Add(
            ListenWidget(*lang, &engine::Dropdown::onValueChanged,
                         engine::WhileAlive(this, [filterRef](GuildJoin& me, int index) {
                             if (const auto key = GuildLangDropdown::KeyAt(index))
                                 me.RefreshGuildsList(*key, filterRef ? filterRef->text() : std::string());
                         })));
    // A dropdown that already has a choice raises no change, so its list is asked for here. With
    // no choice, -1, KeyAt gives none and the request comes from the handler once a language is
    // chosen.
    if (lang)
        if (const auto key = GuildLangDropdown::KeyAt(lang->value())) RefreshGuildsList(*key, std::string());
    ShowGuilds({});
}

void GuildJoin::RefreshGuildsList(const std::string& langKey, const std::string& filter) {
    // Drops a request still under way, so that a slow answer to an older filter cannot overwrite
    // the newer list. The rows already shown stop answering join presses until the new ones are
    // bound.
    _guildsListSubscribeDispose.Clear();
    _guildsListSubscribeDispose.Add(ServerRequestChain::Run<GuildsListResponse>(
        [langKey, filter] { return ServerRequest::GuildsGuildsList(langKey, filter); }, *this,
        engine::WhileAlive(
            this, [](GuildJoin& me, const GuildsListResponse& answer) { me.ShowGuilds(answer.Guilds); })));
}

void GuildJoin::ShowGuilds(const std::vector<SubclassGuild>& guilds) {
    engine::Transform* content = _tab ? _tab->GuildsListContent() : nullptr;
    if (!content) return;
    CollectionInstantiator<>::Update<VGuildElement>(
        *content, guilds, [this](VGuildElement* row, const SubclassGuild& guild) {
            row->Binding(guild);
            _guildsListSubscribeDispose.Add(row->OnJoin().Add(engine::WhileAlive(
                this, [](GuildJoin& me, VGuildElement* pressed) { me.Join(pressed->GuildId()); })));
        });
}

// The call is not put in the tab's disposables, so a new set-up of the tab does not cancel it. The
// join command is sent between BatchStart and BatchEnd, and its own reply, not the batch's, is
// what Joined receives.
void GuildJoin::Join(int guildId) {
    ServerRequestChain::Run<MainServerService::BatchRecords>(
        [this, guildId] {
            MainServerService& server = MainServerService::Instance();
            server.BatchStart();
            ServerRequest::GuildsGuildMemberJoin(guildId).Subscribe(
                engine::WhileAlive(
                    this, [](GuildJoin& me, const GuildsMemberJoinResponse& answer) { me.Joined(answer); }),
                [](std::exception_ptr) {});
            return server.BatchEnd();
        },
        *this, nullptr);
}

// A member takes the guild's chat at once; a requester waits for the guild's leaders.
void GuildJoin::Joined(const GuildsMemberJoinResponse& answer) {
    if (answer.GuildRankId == ServerConstants::GuildRankId::REQUEST) return;
    rx::AddTo(ServerRequest::ChatGetChats().Subscribe(
                  [](const ChatGetChatsResponse& chats) {
                      ChatService& service = ChatService::Instance();
                      // The chats are added first, so that the guild's channel can be found among
                      // them below.
                      service.AddChats(chats.Chats);
                      service.SetMaxMessageSize(chats.MaxMessageSize);
                      if (const ChatService::Channel channel = service.GetGuildChat())
                          channel->ReadAllMessage();
                      if (const auto& show = GuildPresenter::GetTownHooks().ShowChat) show();
                  },
                  // The player is in the guild already; the town reads the chats again when it starts.
                  [](std::exception_ptr error) { engine::Debug::LogException(error); }),
              *this);
}

void GuildJoin::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_window", _window);
    visitor.Reference("_tab", _tab);
}
