/*
 * Turns named calls and topics into URIs under the settings' prefix and runs them through the
 * current session. A call is either sent when its stream is subscribed to or, between BatchStart
 * and BatchEnd, queued to travel inside one combined call. A batch answer is converted on a worker
 * and posted back to the main thread, where a BatchTarget hands each record first to its call's
 * stream and then to the batch stream. The user id and ticket live in device preferences as JSON
 * text, and the session's own id replaces a differing stored one once the service is ready.
 */
#include "net/MainServerService.h"

#include <boost/json.hpp>
#include <charconv>
#include <limits>
#include <set>

#include "net/ParseWorkerPool.h"
#include "net/api/ParseException.h"
#include "net/wamp/ISession.h"
#include "platform/prefs/DevicePreferences.h"
#include "rx/CompositeDisposable.h"

namespace json = boost::json;

namespace {

// Procedures whose arguments carry identity or purchase data: their CALL goes out with
// the arguments left out of the log line.
Wamp::ArgumentLogging LoggingOf(const std::string& service, const std::string& func) {
    // Entries are compared with the whole name, built in the same way as in CallRecords: the bare
    // func when the service is empty, otherwise service, dot and func. A procedure called with a
    // service therefore needs its entry in the dotted form.
    static const std::set<std::string> secret = {"link",       "account_change", "gplay_iap",
                                                 "amazon_iap", "samsung_iap",    "ios_iap"};
    return secret.count(service.empty() ? func : service + "." + func) != 0 ? Wamp::ArgumentLogging::Masked
                                                                            : Wamp::ArgumentLogging::Shown;
}

// Parses the stored JSON text of a device value; null when absent or unreadable.
json::value ReadStored(const char* key) {
    auto& prefs = platform::DevicePreferences::Instance();
    if (!prefs.HasKey(key)) return nullptr;
    boost::system::error_code ec;
    // The error_code overload reports malformed text through ec instead of throwing, so a damaged
    // entry reads like an absent one and the getters fall back to their defaults.
    json::value value = json::parse(prefs.GetString(key), ec);
    return ec ? json::value(nullptr) : value;
}

// Values are kept as JSON text, which ReadStored relies on: the id 42 is stored as 42, but the
// ticket abc is stored with its quotes. A ticket written without them would not parse and would
// read back as empty.
void WriteStored(const char* key, const json::value& value) {
    auto& prefs = platform::DevicePreferences::Instance();
    prefs.SetString(key, json::serialize(value));
    prefs.Save();
}

// The batch answer: its own code first, then one entry per command, each converted by
// its call's parser. Runs on a worker.
MainServerService::BatchRecords ConvertBatch(const json::value& positional,
                                             const std::vector<MainServerService::RecordParser>& parsers) {
    // The parsed value is dropped; this call matters only for the exception that ends the
    // conversion before any entry is looked at.
    BaseResponse::Parse<BaseResponse>(positional);
    const json::value* entries = positional.get_array()[0].get_object().if_contains("response");
    if (!entries || !entries->is_array()) throw ParseException("The batch answer has no \"response\" list");
    // Entries carry no key here and are matched to parsers by position alone, so the counts must
    // agree. Two entries for three commands fail the whole batch rather than pair records with the
    // wrong calls.
    if (entries->get_array().size() != parsers.size())
        throw ParseException(MainServerService::RESPONSES_COUNT_MESSAGE);
    MainServerService::BatchRecords records;
    records.reserve(parsers.size());
    // An exception from one parser leaves this function with all records lost, so a batch is
    // delivered whole or not at all.
    for (std::size_t i = 0; i < parsers.size(); ++i) records.push_back(parsers[i](entries->get_array()[i]));
    return records;
}

// Where a batch answer goes on the main thread: each call's own stream first, then the
// batch stream.
struct BatchTarget {
    rx::Observer<MainServerService::BatchRecords> observer;
    std::vector<rx::ReplaySubject<MainServerService::Record>> responses;

    void Deliver(const MainServerService::BatchRecords& records, std::exception_ptr error) const {
        // A stopped batch observer ends the delivery for the calls' own streams too, since this
        // test comes before both.
        if (observer.IsStopped()) return;
        // A failure is reported to the batch stream alone; the loop over the calls' streams is not
        // reached.
        if (error) {
            observer.OnError(error);
            return;
        }
        // Indexing responses by the record's position is valid because ConvertBatch has checked
        // the count and BatchEnd fills parsers and responses in the same loop.
        for (std::size_t i = 0; i < records.size(); ++i) responses[i].OnNext(records[i]);
        observer.OnNext(records);
        observer.OnCompleted();
    }
};

}  // namespace

int MainServerService::UserId() {
    const json::value stored = ReadStored(USER_ID_KEY);
    if (stored.is_int64()) {
        const std::int64_t id = stored.get_int64();
        // The stored number is 64 bits wide, so the range is tested before narrowing: 3000000000
        // gives -1 instead of a wrapped id. A value written as 7.0 parses as a double, fails the
        // is_int64 test above and also gives -1.
        if (id >= std::numeric_limits<int>::min() && id <= std::numeric_limits<int>::max())
            return static_cast<int>(id);
    }
    return -1;
}

void MainServerService::SetUserId(int userId) {
    WriteStored(USER_ID_KEY, userId);
}

std::string MainServerService::Ticket() {
    const json::value stored = ReadStored(TICKET_KEY);
    return stored.is_string() ? std::string(stored.get_string()) : std::string();
}

void MainServerService::SetTicket(const std::string& ticket) {
    WriteStored(TICKET_KEY, json::string(ticket));
}

// With no stored id this is the text "-1", the same form that TakeOverWelcomeId compares with.
std::string MainServerService::GetAuthId() {
    return std::to_string(UserId());
}

std::string MainServerService::GetTicket() {
    return Ticket();
}

rx::Observable<rx::Unit> MainServerService::Start(const ServerSettings& settings) {
    // Only a start from the stopped state adds the handler, so repeated calls while the service
    // runs do not pile up subscriptions. It is added before the base class starts, which puts it
    // ahead of whoever subscribes to the returned stream. The weak pointer keeps the service's own
    // disposables from holding the service alive.
    if (Status() == ServiceStatus::Stopped) {
        std::weak_ptr<SessionServiceBase> weak = weak_from_this();
        _serviceCompositeDisposable.Add(OnReadyAsObservabel().First().Subscribe(
            [weak](const rx::Unit&) {
                if (auto self = std::static_pointer_cast<MainServerService>(weak.lock()))
                    self->TakeOverWelcomeId();
            },
            [](std::exception_ptr) {}));
    }
    return SessionServiceBase::Start(settings);
}

void MainServerService::TakeOverWelcomeId() {
    const auto& session = CurrentSession();
    if (!session) return;
    const std::string authId = session->AuthId().value_or("");
    // An unchanged id ends here, which avoids writing the preferences on each start.
    if (authId == std::to_string(UserId())) return;
    int id = 0;
    const char* end = authId.data() + authId.size();
    const auto [ptr, ec] = std::from_chars(authId.data(), end, id);
    // The id is stored only if the entire text is a number that fits an int. "12a" stops before
    // the end, "3000000000" reports out of range and an empty text has no digits; in each case the
    // stored id stays as it was.
    if (ec == std::errc() && ptr == end && !authId.empty()) SetUserId(id);
}

rx::Observable<MainServerService::Record> MainServerService::CallRecords(const std::string& service,
                                                                         const std::string& func,
                                                                         const CallArguments& args,
                                                                         bool receiveProgress,
                                                                         RecordParser parser) {
    const std::string name = service.empty() ? func : service + "." + func;
    // This test comes before the batch branch, so without settings a call is not queued even while
    // batching; its stream just fails.
    if (!Settings()) return rx::Observable<Record>::Throw(NoSessionError(name));
    const std::string uri = Settings()->FullPrefix() + "." + name;
    json::object arguments = args.ToJsonObject();
    const Wamp::ArgumentLogging logging = LoggingOf(service, func);

    if (_batching) {
        if (receiveProgress) throw std::invalid_argument(BATCH_PROGRESS_MESSAGE);
        BatchEntry entry{uri, std::move(arguments), std::move(parser), rx::ReplaySubject<Record>()};
        // The stream is taken before the entry is moved into the queue. The replay subject keeps
        // the record for callers that subscribe only after the batch has been answered.
        rx::Observable<Record> stream = entry.response.AsObservable();
        _batchQueue.push_back(std::move(entry));
        // Later calls never lower this back to Shown; BatchEnd resets it.
        if (logging == Wamp::ArgumentLogging::Masked) _batchLogging = Wamp::ArgumentLogging::Masked;
        return stream;
    }

    return CallConverted(uri, json::array{std::move(arguments)}, json::object{}, receiveProgress, logging,
                         std::move(parser));
}

// The name goes to the session unchanged, and the call is never queued, even between BatchStart
// and BatchEnd. The session is looked up now, not on subscription.
rx::Observable<json::array> MainServerService::Call(const std::string& func, const json::array& argList,
                                                    const json::object& argDict) {
    const auto& session = CurrentSession();
    if (!session) return rx::Observable<json::array>::Throw(NoSessionError(func));
    return session->Call(func, argList, argDict, false, Wamp::ArgumentLogging::Shown);
}

// Only the flag changes, so batches do not nest: a second BatchStart goes on filling the same
// queue, and the first BatchEnd sends all of it.
void MainServerService::BatchStart() {
    _batching = true;
}

rx::Observable<MainServerService::BatchRecords> MainServerService::BatchEnd() {
    // Flag, queue and logging mode are reset before the settings are tested, so a batch that fails
    // there leaves nothing behind for the next one.
    _batching = false;
    std::vector<BatchEntry> batch = std::move(_batchQueue);
    _batchQueue.clear();
    // One masked call masks the whole batch: its arguments travel inside the batch's.
    const Wamp::ArgumentLogging logging = _batchLogging;
    _batchLogging = Wamp::ArgumentLogging::Shown;

    if (!Settings()) return rx::Observable<BatchRecords>::Throw(NoSessionError(BATCH_FUNC));
    const std::string uri = Settings()->FullPrefix() + "." + BATCH_FUNC;

    json::array commands;
    commands.reserve(batch.size());
    std::vector<RecordParser> parsers;
    std::vector<rx::ReplaySubject<Record>> responses;
    for (auto& entry : batch) {
        json::object command = entry.arguments;
        // The URI joins the call's own arguments, so "cmd" is a reserved key whose earlier value
        // would be replaced. Arguments {"id": 5} for P.shop.buy become {"id": 5, "cmd":
        // "P.shop.buy"}.
        command["cmd"] = entry.uri;
        commands.push_back(std::move(command));
        parsers.push_back(entry.parser);
        responses.push_back(entry.response);
    }
    json::array argList{json::object{{"commands", std::move(commands)}}};

    std::weak_ptr<SessionServiceBase> weak = weak_from_this();
    // The commands are fixed by now, but sending waits for a subscription, and each subscription
    // sends the batch again. An empty queue is sent too, as an empty command list. The service is
    // held weakly because the stream may outlive it.
    return rx::Observable<BatchRecords>::Create(
        [weak, uri, argList = std::move(argList), parsers = std::move(parsers),
         responses = std::move(responses),
         logging](const rx::Observer<BatchRecords>& observer) -> rx::Disposable {
            auto self = std::static_pointer_cast<MainServerService>(weak.lock());
            if (!self || !self->CurrentSession()) {
                observer.OnError(NoSessionError(uri));
                return rx::Disposable::Empty();
            }
            // Main-thread state of this subscription; see PostToMainThread for its release.
            auto target = std::make_shared<BatchTarget>(BatchTarget{observer, responses});
            return self->CurrentSession()
                ->Call(uri, argList, json::object{}, false, logging)
                .Subscribe(
                    [target, parsers](const json::array& result) {
                        // The payload is the second element of the result; a shorter result passes
                        // null on to ConvertBatch. It is copied so that the worker has its own
                        // value.
                        json::value positional = result.size() > 1 ? result[1] : json::value(nullptr);
                        // The lambda must be mutable: in a const one the std::move calls below
                        // would silently copy, and the worker would keep its share of the target.
                        ParseWorkerPool::Instance().Run([target, parsers,
                                                         positional = std::move(positional)]() mutable {
                            BatchRecords records;
                            std::exception_ptr error;
                            // Nothing in the worker loop catches exceptions, so one escaping from
                            // here would end the process. It is carried to the main thread as a
                            // pointer instead.
                            try {
                                records = ConvertBatch(positional, parsers);
                            } catch (...) {
                                error = std::current_exception();
                            }
                            // Moved, not copied: the worker keeps no share of what the
                            // main thread reads, so the last release happens there.
                            ParseWorkerPool::PostToMainThread(
                                [target = std::move(target), records = std::move(records),
                                 error = std::move(error)]() mutable { target->Deliver(records, error); });
                        });
                    },
                    [observer](std::exception_ptr error) { observer.OnError(error); }, [] {});
        });
}

rx::Observable<json::value> MainServerService::SubscribeEvents(const std::string& topic,
                                                               std::function<void()> subscribed) {
    if (!Settings()) return rx::Observable<json::value>::Throw(NoSessionError(topic));
    const std::string uri = Settings()->FullPrefix() + "." + topic;
    std::weak_ptr<SessionServiceBase> weak = weak_from_this();
    return rx::Observable<json::value>::Create(
        [weak, uri,
         subscribed = std::move(subscribed)](const rx::Observer<json::value>& observer) -> rx::Disposable {
            auto self = std::static_pointer_cast<MainServerService>(weak.lock());
            if (!self || !self->CurrentSession()) {
                observer.OnError(NoSessionError(uri));
                return rx::Disposable::Empty();
            }
            // Shared because it gains its second member later: first the subscription request,
            // then, once that is confirmed, the topic's event stream. Disposing the returned
            // handle releases both.
            auto events = std::make_shared<rx::CompositeDisposable>();
            events->Add(self->CurrentSession()->Subscribe(uri).Subscribe(
                [observer, subscribed, events](const rx::Observable<json::value>& topicEvents) {
                    events->Add(topicEvents.Subscribe(
                        [observer](const json::value& payload) { observer.OnNext(payload); },
                        [observer](std::exception_ptr e) { observer.OnError(e); },
                        [observer] { observer.OnCompleted(); }));
                    // Called after the event handlers are attached, so the callback can trigger
                    // events without missing them.
                    if (subscribed) subscribed();
                },
                [observer](std::exception_ptr e) { observer.OnError(e); }, [] {}));
            return rx::Disposable::Create([events] { events->Dispose(); });
        });
}

// Takes the topic without prefix, as SubscribeEvents does, so both build the same URI. Settings
// and session are tested at the call, not on subscription.
rx::Observable<rx::Unit> MainServerService::Unsubscribe(const std::string& topic) {
    if (!Settings() || !CurrentSession()) return rx::Observable<rx::Unit>::Throw(NoSessionError(topic));
    return CurrentSession()->Unsubscribe(Settings()->FullPrefix() + "." + topic);
}
