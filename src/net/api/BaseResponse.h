#pragma once

#include "net/api/RecordFields.h"
#include "net/api/RecordJson.h"
#include "net/api/SubclassDescription.h"

#include <boost/json/fwd.hpp>

#include <string>
#include <type_traits>
#include <vector>

// The members every answer of the game server carries besides its own: the result code
// (0 success, 2 a refusal the player is told about, anything else a server error), the
// server's error text and the texts for the player.
struct BaseResponse {
    // clang-format off
    KESTROM_RECORD(BaseResponse,
        (int, Code, "code"),
        (std::string, Error, "error"),
        (std::vector<SubclassDescription>, UserError, "user_text"))
    // clang-format on

    BaseResponse() = default;
    BaseResponse(const BaseResponse&) = default;
    BaseResponse(BaseResponse&&) noexcept = default;
    BaseResponse& operator=(const BaseResponse&) = default;
    BaseResponse& operator=(BaseResponse&&) noexcept = default;
    // Answers may be held and passed on as BaseResponse and recovered as their own type.
    virtual ~BaseResponse() = default;

    // Converts the first element of a RESULT's positional arguments (or of one entry of a
    // batch answer) into T, then turns a failure code into its exception:
    // ParseException when the data does not convert (conversion comes first, whatever the
    // code says), ServerMessageException for code 2, ServerErrorException for any other
    // code but 0.
    template <class T>
    static T Parse(const boost::json::value& data);

    // The answer object of a RESULT's positional arguments; ParseException when data is
    // not a non-empty array or its first element is null.
    static const boost::json::value& FirstElement(const boost::json::value& data);
    // Throws the exception a failure code stands for; does nothing for code 0.
    static void ThrowOnFailure(const BaseResponse& answer);
};

template <class T>
T BaseResponse::Parse(const boost::json::value& data) {
    static_assert(std::is_base_of_v<BaseResponse, T>, "answers derive from BaseResponse");
    T record = RecordJson::FromJson<T>(FirstElement(data));
    ThrowOnFailure(record);
    return record;
}
