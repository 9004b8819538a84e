// Answers from the game server converted both ways the client converts them: through a
// JSON value, and straight from the text. Neither may crash, and on every input both
// accept they must give the same record.

#include <boost/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "battle/MEventsResponse.h"
#include "net/api/BattleBattleOnConnectResponse.h"
#include "net/api/ProfileCreaturesCreatureSkillTreeResponse.h"
#include "net/api/ProfileEventsResponse.h"
#include "net/api/ProfileGetQuestsAndAchievementsResponse.h"
#include "net/api/RecordJson.h"
#include "net/api/RecordJsonStream.h"
#include "net/api/WorldConfigResponse.h"

namespace {

template <class T>
void BothWays(std::string_view text) {
    std::optional<T> fromText;
    std::optional<T> fromValue;
    try {
        fromText = RecordJson::FromJsonText<T>(text);
    } catch (const std::exception&) {
    }
    try {
        boost::system::error_code ec;
        const boost::json::value value = boost::json::parse(text, ec);
        if (!ec) fromValue = RecordJson::FromJson<T>(value);
    } catch (const std::exception&) {
    }
    if (fromText && fromValue && RecordJson::ToJson(*fromText) != RecordJson::ToJson(*fromValue)) __builtin_trap();
}

}  // namespace

// The first byte chooses the record, the rest is the answer's text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
        case 0: BothWays<WorldConfigResponse>(text); break;
        case 1: BothWays<ProfileCreaturesCreatureSkillTreeResponse>(text); break;
        case 2: BothWays<ProfileGetQuestsAndAchievementsResponse>(text); break;
        case 3: BothWays<BattleBattleOnConnectResponse>(text); break;
        case 4: BothWays<ProfileEventsResponse>(text); break;
    }
    return 0;
}
