#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/CallArguments.h"
#include "net/SessionService.h"
#include "net/api/BaseResponse.h"
#include "rx/Observable.h"
#include "rx/ReplaySubject.h"
#include "rx/Unit.h"

// The client's connection to the game server: the login identity kept on the device,
// procedure and topic URIs under the settings' prefix and version, calls whose answers
// are converted into records on a worker thread and delivered on the main thread in the
// order they arrived, batches of calls sent as one "batch.batch" call, and topic
// subscriptions. Main thread only.
class MainServerService : public SessionService<MainServerService> {
public:
    static constexpr const char* USER_ID_KEY = "USER_ID_KEY";
    static constexpr const char* TICKET_KEY = "TICKET_KEY";
    static constexpr const char* BATCH_FUNC = "batch.batch";
    static constexpr const char* BATCH_PROGRESS_MESSAGE =
        "Batched function can't use receiveProgress argument";
    static constexpr const char* RESPONSES_COUNT_MESSAGE = "Responses count not equal requests";

    using Record = SessionServiceBase::Record;
    using BatchRecords = std::vector<Record>;
    using RecordParser = SessionServiceBase::RecordParser;

    // The player's server id in device preferences (a JSON number); -1 when absent.
    static int UserId();
    static void SetUserId(int userId);
    // The login ticket in device preferences (a JSON string); empty when absent.
    static std::string Ticket();
    static void SetTicket(const std::string& ticket);

    // The battle being entered or played, and whether it is against another player.
    static inline std::string BattleId;
    static inline bool IsMultiplayer = false;

    std::string GetAuthId() override;
    std::string GetTicket() override;
    // Also takes over the id that the server's welcome reports, before the returned
    // stream says ready.
    rx::Observable<rx::Unit> Start(const ServerSettings& settings) override;

    template <class T>
    rx::Observable<T> CallFunc(const std::string& func, const CallArguments& args,
                               bool receiveProgress = false) {
        return CallFunc<T>(std::string(), func, args, receiveProgress);
    }

    // Calls FullPrefix.[service.]func with the arguments as one JSON object, built now.
    // Outside a batch the stream is cold: each subscription sends one CALL. Inside a
    // batch the call is queued and the stream receives its record once the batch answer
    // is delivered (and never completes). receiveProgress inside a batch throws
    // std::invalid_argument at once.
    template <class T>
    rx::Observable<T> CallFunc(const std::string& service, const std::string& func, const CallArguments& args,
                               bool receiveProgress = false) {
        static_assert(std::is_base_of_v<BaseResponse, T>, "answers derive from BaseResponse");
        RecordParser parser = [](const boost::json::value& data) -> Record {
            return std::make_shared<T>(BaseResponse::Parse<T>(data));
        };
        return CallRecords(service, func, args, receiveProgress, std::move(parser))
            .Select([](const Record& record) -> T { return static_cast<const T&>(*record); });
    }

    // A raw call of a full URI without progressive results: the session's RESULT arrays.
    rx::Observable<boost::json::array> Call(const std::string& func, const boost::json::array& argList,
                                            const boost::json::object& argDict);

    // Events of FullPrefix.topic, each converted by `parser` (or as the record T); runs
    // `subscribed` once the server confirmed the subscription.
    template <class T>
    rx::Observable<T> Subscribe(const std::string& topic,
                                std::function<T(const boost::json::value&)> parser = nullptr,
                                std::function<void()> subscribed = nullptr) {
        if (!parser) {
            if constexpr (requires { T::RecordFields(); }) {
                parser = [](const boost::json::value& payload) { return RecordJson::FromJson<T>(payload); };
            } else {
                throw std::invalid_argument("Subscribe needs a parser for a type that is not a record");
            }
        }
        return SubscribeEvents(topic, std::move(subscribed)).Select(std::move(parser));
    }

    rx::Observable<rx::Unit> Unsubscribe(const std::string& topic);

    void BatchStart();
    // Sends every call queued since BatchStart as one call; the stream gives their records
    // in call order after each call's own stream has received its record.
    rx::Observable<BatchRecords> BatchEnd();

private:
    struct BatchEntry {
        std::string uri;
        boost::json::object arguments;
        RecordParser parser;
        rx::ReplaySubject<Record> response;
    };

    rx::Observable<Record> CallRecords(const std::string& service, const std::string& func,
                                       const CallArguments& args, bool receiveProgress, RecordParser parser);
    rx::Observable<boost::json::value> SubscribeEvents(const std::string& topic,
                                                       std::function<void()> subscribed);
    void TakeOverWelcomeId();

    bool _batching = false;
    Wamp::ArgumentLogging _batchLogging = Wamp::ArgumentLogging::Shown;
    std::vector<BatchEntry> _batchQueue;
};
