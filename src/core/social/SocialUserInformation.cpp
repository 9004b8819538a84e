/*
 * Turns the record into JSON by walking Fields through its member pointers; boost::json keeps
 * insertion order, so ToTicket's text follows the order of that table.
 */
#include "core/social/SocialUserInformation.h"

#include <boost/json/serialize.hpp>

boost::json::object SocialUserInformation::ToJson() const {
    boost::json::object json;
    for (const Field& field : Fields) {
        const auto& value = this->*field.Member;
        if (value)
            json[field.JsonName] = *value;
        else if (field.WrittenWhenNull)
            json[field.JsonName] = nullptr;
    }
    return json;
}

std::string SocialUserInformation::ToTicket() const {
    return boost::json::serialize(ToJson());
}
