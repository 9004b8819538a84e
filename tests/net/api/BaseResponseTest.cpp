/*
 * Pins down how BaseResponse::Parse turns a server answer into a record or an exception. The
 * answer must be a list whose first element is an object; that object is converted first, and its
 * code is judged afterwards. Code 0 returns the record, code 2 throws a message meant for the
 * player, and the other codes tried throw a server error.
 */
#include "net/api/BaseResponse.h"
#include "net/api/ParseException.h"
#include "net/api/ServerErrorException.h"
#include "net/api/ServerMessageException.h"

#include <gtest/gtest.h>
#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <string>

namespace {

boost::json::value Json(const std::string& text) {
    return boost::json::parse(text);
}

// Absent error fields read as empty and do not make the answer invalid.
TEST(BaseResponseParse, OnlyCodeZeroGivesEmptyFields) {
    const auto answer = BaseResponse::Parse<BaseResponse>(Json(R"([{"code": 0}])"));
    EXPECT_EQ(answer.Code, 0);
    EXPECT_TRUE(answer.Error.empty());
    EXPECT_TRUE(answer.UserError.empty());
}

TEST(BaseResponseParse, CodeTwoCarriesErrorAndDescriptions) {
    // Two keys come with two parameter lists, the first of them empty, which must stay in place so
    // that the positions still match.
    const auto data = Json(
        R"([{"code": 2, "error": "x", "user_text": [{"key": ["no_gold", "need"], "params": [[], [5, "gold", 1.5]]}]}])");
    try {
        BaseResponse::Parse<BaseResponse>(data);
        FAIL() << "expected ServerMessageException";
    } catch (const ServerMessageException& e) {
        EXPECT_STREQ(e.what(), "x");
        ASSERT_EQ(e.UserMessageForLocalize.size(), 1u);
        const auto& d = e.UserMessageForLocalize[0];
        EXPECT_EQ(d.Key, (std::vector<std::string>{"no_gold", "need"}));
        ASSERT_EQ(d.Params.size(), 2u);
        EXPECT_TRUE(d.Params[0].empty());
        // The comparison covers the held type as well as the value: 5 must be a 64-bit integer and
        // 1.5 a double.
        EXPECT_EQ(d.Params[1], (std::vector<DescriptionParam>{std::int64_t{5}, std::string("gold"), 1.5}));
    }
}

TEST(BaseResponseParse, OtherCodesAreServerErrors) {
    // Codes on both sides of 0 and 2 are tried, so a test for "greater than zero" would fail on
    // -1.
    for (const char* code : {"1", "-1", "3", "500"}) {
        const auto data = Json(std::string(R"([{"code": )") + code + R"(, "error": "boom"}])");
        try {
            BaseResponse::Parse<BaseResponse>(data);
            // Records the failure and goes on, so that one code does not hide the next.
            ADD_FAILURE() << "code " << code << " did not throw";
        } catch (const ServerErrorException& e) {
            EXPECT_STREQ(e.what(), "boom") << code;
        }
    }
}

TEST(BaseResponseParse, UnusableArgumentsAreParseErrors) {
    // In turn: an empty list, a null element, no list at all, a bare object, a text element, and a
    // list one level too deep.
    for (const char* text :
         {R"([])", R"([null])", R"(null)", R"({"code": 0})", R"(["text"])", R"([[{"code": 0}]])"}) {
        EXPECT_THROW(BaseResponse::Parse<BaseResponse>(Json(text)), ParseException) << text;
    }
}

TEST(BaseResponseParse, ConversionComesBeforeTheCodeTest) {
    try {
        // The code cannot be read as a number, so the error text beside it must not turn this into
        // a server error.
        BaseResponse::Parse<BaseResponse>(Json(R"([{"code": {"nested": 1}, "error": "x"}])"));
        FAIL() << "expected ParseException";
    } catch (const ParseException& e) {
        EXPECT_NE(std::string(e.what()).find("BaseResponse.code"), std::string::npos) << e.what();
        EXPECT_TRUE(e.InnerException() != nullptr);
    }
}

}  // namespace
