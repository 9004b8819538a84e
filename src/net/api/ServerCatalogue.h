#pragma once

#include <boost/json/fwd.hpp>

#include <memory>
#include <string_view>
#include <vector>

struct BaseResponse;

// A readable description of every procedure and topic, made from the same table as the
// calls themselves, for checks and diagnostics.
class ServerCatalogue {
public:
    enum class ArgumentKind { Text, Int, Flag, TextList };

    struct Argument {
        std::string_view Key;
        ArgumentKind Kind;
    };

    struct Procedure {
        std::string_view Operation;  // the ServerRequest operation or ServerCalls builder
        std::string_view Name;       // the short procedure name
        std::string_view Record;     // the answer record
        std::vector<Argument> Arguments;
        // Converts an answer as its call does (BaseResponse::Parse of the answer record).
        std::unique_ptr<BaseResponse> (*ParseAnswer)(const boost::json::value& data);
    };

    struct Topic {
        std::string_view Prefix;  // the topic is the prefix followed by an id
        std::string_view Record;  // the payload record
    };

    // The 86 operations of ServerRequest, in table order.
    static const std::vector<Procedure>& Requests();
    // The procedures services call directly.
    static const std::vector<Procedure>& DirectProcedures();
    static const std::vector<Topic>& Topics();
};
