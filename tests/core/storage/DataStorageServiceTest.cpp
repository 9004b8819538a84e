/*
 * Pins down how DataStorageService keeps typed values as JSON text in two stores, chosen by the
 * last argument: true for the device preferences, false for the client data shared with the game
 * server. The StorageTest cases run without a server and check encoding, parsing, defaults, the
 * user guid and Reset. The StorageServerTest cases script a ServerHarness, call Load and compare
 * the cache with the recorded profile.set_client_data calls. Order matters there: an answer is
 * registered before the request that needs it, and client data writes wait for a load before they
 * are sent.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/storage/DataStorageService.h"
#include "core/storage/NotificationState.h"
#include "net/ServerInformation.h"
#include "net/api/ParseException.h"
#include "net/api/ProfileGetClientDataResponse.h"
#include "net/api/ServerRequest.h"
#include "platform/prefs/DevicePreferences.h"
#include "support/RecordFixture.h"
#include "support/ServerHarness.h"
#include "support/TestHost.h"

namespace {

using engine::testing::EngineTest;

// The gap between the values shows that an enumeration is stored as its underlying number: Seen
// must give 3, not its position 1.
enum class Shade : std::int32_t { None = 0, Seen = 3 };

// The closures hide the value's type, so one table can mix flags, numbers, lists, maps and
// records.
struct EncodingCase {
    const char* name;
    std::function<void(bool localStorage)> write;
    std::string text;
    // Reads the key back and answers whether it equals what was written.
    std::function<bool(bool localStorage)> readsBack;
};

// The lambdas capture the value by copy because they live on in a static table after this call
// returns. The read passes T{} as its default, so a lost value shows up as a mismatch unless the
// value itself equals T{}; for "flag false" it is the comparison of the stored text that proves
// the write.
template <class T>
EncodingCase Case(const char* name, T value, std::string text) {
    return {name, [value](bool local) { DataStorageService::Instance().Set<T>("k", value, local); },
            std::move(text),
            [value](bool local) { return DataStorageService::Instance().Get<T>("k", T{}, local) == value; }};
}

const std::vector<EncodingCase>& EncodingCases() {
    // Several values are picked for what a careless encoding would lose. 9007199254740993 is 2^53
    // + 1, which a double cannot hold, so it survives only if integers stay integers. 1.0f must
    // keep its ".0", and 0.1f must not print the digits it gains when widened to double. A vector
    // keeps its order, ["b","a"], while a set comes out sorted, ["a","b"].
    static const std::vector<EncodingCase> cases = {
        Case<std::string>("text", "a \"b\"\n", R"("a \"b\"\n")"),
        Case<bool>("flag true", true, "true"),
        Case<bool>("flag false", false, "false"),
        Case<std::int32_t>("int32", -17, "-17"),
        Case<std::int64_t>("int64", 9007199254740993LL, "9007199254740993"),
        Case<float>("float one", 1.0f, "1.0"),
        Case<float>("float fraction", 0.25f, "0.25"),
        Case<float>("float tenth", 0.1f, "0.1"),
        Case<Shade>("enumeration", Shade::Seen, "3"),
        Case<NotificationState>("notice state", NotificationState::New, "2"),
        Case<std::vector<std::string>>("list of texts", {"b", "a"}, R"(["b","a"])"),
        Case<std::vector<std::int32_t>>("list of integers", {3, 1}, "[3,1]"),
        Case<std::set<std::string>>("set of texts", {"b", "a"}, R"(["a","b"])"),
        Case<std::set<std::int32_t>>("set of integers", {2, 1}, "[1,2]"),
        Case<std::map<std::string, std::set<std::string>>>("map of sets", {{"x", {"b", "a"}}, {"w", {}}},
                                                           R"({"w":[],"x":["a","b"]})"),
        Case<ServerInformation>("record", ServerInformation{std::string("v2"), "Main", "ws://h/ws"},
                                R"({"qox_version":"v2","name":"Main","server_url":"ws://h/ws"})"),
    };
    return cases;
}

class StorageTest : public EngineTest {};

// All cases share the key "k", so each write also has to replace a text left by a case of another
// type.
TEST_F(StorageTest, EveryTypeIsStoredInItsTextAndReadBack) {
    auto& storage = DataStorageService::Instance();
    for (const auto& c : EncodingCases()) {
        SCOPED_TRACE(c.name);
        for (const bool local : {true, false}) {
            c.write(local);
            // The "<absent>" text makes a missing key fail with a readable message instead of
            // reading an empty optional.
            EXPECT_EQ(storage.GetText("k", local).value_or("<absent>"), c.text) << "local " << local;
            EXPECT_TRUE(c.readsBack(local)) << "local " << local;
        }
    }
}

TEST_F(StorageTest, DevicePreferencesPersistTheTextAtOnce) {
    DataStorageService::Instance().Set<float>("KestromAudio.SoundVolume", 1.0f, true);
    // A second object opened on the same directory can see the value only if Set has already
    // written it to disk, as nothing here asks for a save.
    platform::DevicePreferences reloaded(platform::DevicePreferences::Instance().FilePath().parent_path());
    EXPECT_EQ(reloaded.GetString("KestromAudio.SoundVolume"), "1.0");
    EXPECT_FLOAT_EQ(DataStorageService::Instance().Get<float>("KestromAudio.SoundVolume", 0.0f, true), 1.0f);
}

struct BadRead {
    const char* name;
    std::string stored;
    std::function<void()> read;
};

// A text that is present but does not fit the type asked for must throw; the default is not used
// to cover it up. The numeric cases sit outside their ranges: 4294967296 is 2^32,
// 18446744073709551615 is 2^64 - 1 and so above the largest int64, and 1e300 is far above the
// largest float. In "list element" the first entry is fine, yet the 2 after it fails the whole
// read.
TEST_F(StorageTest, AStoredTextOfAnotherTypeThrowsToTheCaller) {
    auto& storage = DataStorageService::Instance();
    const std::vector<BadRead> cases = {
        {"int from flag", "true", [&] { storage.Get<std::int32_t>("k", 0, true); }},
        {"int from fraction", "1.5", [&] { storage.Get<std::int32_t>("k", 0, true); }},
        {"int32 out of range", "4294967296", [&] { storage.Get<std::int32_t>("k", 0, true); }},
        {"flag from text", "\"true\"", [&] { storage.Get<bool>("k", false, true); }},
        {"flag from list", "[1]", [&] { storage.Get<bool>("k", false, true); }},
        {"text from number", "5", [&] { storage.Get<std::string>("k", "", true); }},
        {"list from object", "{}", [&] { storage.Get<std::vector<std::string>>("k", {}, true); }},
        {"list element", "[\"a\",2]", [&] { storage.Get<std::vector<std::string>>("k", {}, true); }},
        {"not JSON", "{oops", [&] { storage.Get<bool>("k", false, true); }},
        {"record from list", "[]", [&] { storage.Get<ServerInformation>("k", {}, true); }},
        {"float from text", "\"1.0\"", [&] { storage.Get<float>("k", 0.0f, true); }},
        {"float out of range", "1e300", [&] { storage.Get<float>("k", 0.0f, true); }},
        {"int64 out of range", "18446744073709551615", [&] { storage.Get<std::int64_t>("k", 0, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetText stores the text without encoding it, which is how a broken text such as {oops
        // can get into the store.
        storage.SetText("k", c.stored, true);
        EXPECT_THROW(c.read(), ParseException);
    }
}

TEST_F(StorageTest, ANumberReadAsAFlagIsTrueWhenNotZero) {
    auto& storage = DataStorageService::Instance();
    const std::vector<std::pair<std::string, bool>> cases = {
        {"0", false}, {"1", true}, {"2", true}, {"-1", true}, {"0.0", false}, {"0.5", true},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        for (const bool local : {true, false}) {
            storage.SetText("k", stored, local);
            // The default is the opposite of the expected flag, so a read that fell back to it
            // would fail. For "0.5" the default is false and the answer must be true, which also
            // rules out cutting the fraction off before the test against zero.
            EXPECT_EQ(storage.Get<bool>("k", !expected, local), expected) << "local " << local;
        }
    }
}

// A key with an empty text counts as present for HasKey but as absent for Get, so the two answers
// must not be used in place of each other. The server tests below depend on this, because a
// deleted key is sent to the server as an empty value.
TEST_F(StorageTest, AbsentAndBlankedKeysAnswerTheDefault) {
    auto& storage = DataStorageService::Instance();
    EXPECT_EQ(storage.Get<std::int32_t>("missing", 7, true), 7);
    EXPECT_EQ(storage.Get<std::int32_t>("missing", 7, false), 7);
    storage.SetText("blank", "", false);
    EXPECT_TRUE(storage.HasKey("blank", false));
    EXPECT_EQ(storage.Get<std::int32_t>("blank", 7, false), 7);
}

// No harness is started in this fixture, so the server status is still Stopped. The read is not
// refused, it only logs a warning that names the key and the status.
TEST_F(StorageTest, ClientDataReadBeforeTheServerIsReadyWarnsWithTheStatus) {
    DataStorageService::Instance().Get<bool>("TUTORIAL", false, false);
    EXPECT_TRUE(
        HasLog("Calling DataStorageService before server initialized. Key: TUTORIAL Status: Stopped"));
    // Without clearing, the warning from the first read would still be in the log and the check on
    // the device read would fail.
    Host().ClearLog();
    DataStorageService::Instance().Get<bool>("TUTORIAL", false, true);
    EXPECT_FALSE(HasLog("Calling DataStorageService"));
}

// The guid has 32 lower-case hex digits and 4 hyphens, 36 characters in all. It is stored without
// JSON quotes, unlike a string written through Set, so the preference text equals the guid itself.
TEST_F(StorageTest, UserGuidIsCreatedOnceAsRawTextAndRenewedAfterReset) {
    auto& storage = DataStorageService::Instance();
    const std::string guid = storage.UserGuid();
    ASSERT_EQ(guid.size(), 36u);
    for (std::size_t i = 0; i < guid.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(guid[i], '-');
        } else {
            EXPECT_TRUE((guid[i] >= '0' && guid[i] <= '9') || (guid[i] >= 'a' && guid[i] <= 'f')) << guid;
        }
    }
    EXPECT_EQ(storage.UserGuid(), guid);
    EXPECT_EQ(platform::DevicePreferences::Instance().GetString("LAST_GUID_KEY"), guid);
    // Reset removes the stored guid from the device, so the next UserGuid call has to make and
    // return a different one.
    storage.Reset();
    EXPECT_FALSE(platform::DevicePreferences::Instance().HasKey("LAST_GUID_KEY"));
    EXPECT_NE(storage.UserGuid(), guid);
}

// Writes one key to each store, since a Reset that cleared only one of them would otherwise pass.
TEST_F(StorageTest, ResetWhileNotReadyClearsTheDeviceAndTheCache) {
    auto& storage = DataStorageService::Instance();
    storage.Set<std::string>("LOCALE_KEY", "ru", true);
    storage.Set<bool>("FLAG", true, false);
    storage.Reset();
    EXPECT_FALSE(storage.HasKey("LOCALE_KEY", true));
    EXPECT_FALSE(storage.HasKey("FLAG", false));
}

// Client data against the game server.
class StorageServerTest : public EngineTest {
protected:
    // The base set-up comes first because the harness is built on Host(). The default answer
    // accepts writes, so a test only scripts that call again when it needs a refusal or a new
    // harness.
    void SetUp() override {
        EngineTest::SetUp();
        _server = std::make_unique<ServerHarness>(Host());
        _server->Answer("profile.set_client_data", R"({"code":0})");
    }
    // Runs in the reverse order of SetUp: the harness goes while the host it was built on is still
    // there.
    void TearDown() override {
        _server.reset();
        EngineTest::TearDown();
    }

    // Scripts the answer, starts the load and waits until the stream has delivered, so the caller
    // can read the cache on the next line. The ASSERT ends only this helper when it fails; the
    // calling test carries on with its failure recorded.
    void Load(const std::string& answer) {
        _server->Answer("profile.get_client_data", answer);
        bool loaded = false;
        DataStorageService::Instance().Load().Subscribe([&](rx::Unit) { loaded = true; });
        ASSERT_TRUE(_server->WaitFor([&] { return loaded; }));
    }
    // Returns the key and value of each recorded write in the order of the calls, counted from the
    // creation of the current harness. The Sync comes first so that writes still on their way are
    // included. It uses EXPECT because a gtest ASSERT cannot be used in a function that returns a
    // value.
    std::vector<std::pair<std::string, std::string>> Sent() {
        EXPECT_TRUE(_server->Sync());
        std::vector<std::pair<std::string, std::string>> sent;
        for (const auto& call : _server->Calls("profile.set_client_data"))
            sent.emplace_back(std::string(call.at("key").as_string()),
                              std::string(call.at("value").as_string()));
        return sent;
    }
    using Sends = std::vector<std::pair<std::string, std::string>>;

    std::unique_ptr<ServerHarness> _server;
};

// The deprecated key arrives as "true", stays present in the cache and reads as an empty text.
// That blanking is local: Sent() is empty, so the server is not told about it.
TEST_F(StorageServerTest, LoadFillsTheCacheFromTheFixtureAndBlanksDeprecatedKeys) {
    Load(R"({"code":0,"client_data":{"TUTORIAL_STEP":"3","ITEMS_TO_EQUIP_EXISTS":"true"}})");
    auto& storage = DataStorageService::Instance();
    EXPECT_EQ(storage.Get<std::int32_t>("TUTORIAL_STEP", 0, false), 3);
    EXPECT_TRUE(storage.HasKey("ITEMS_TO_EQUIP_EXISTS", false));
    EXPECT_EQ(storage.GetText("ITEMS_TO_EQUIP_EXISTS", false), "");
    EXPECT_TRUE(Sent().empty());

    // The entry is copied by value, so it does not depend on how long the parsed document lives.
    const auto fixture = LoadRecordFixture("common.json").as_object().at("profile.get_client_data");
    Load(boost::json::serialize(fixture.as_array()[0]));
    EXPECT_EQ(storage.Get<std::vector<std::string>>("LAST_TEAM", {}, false),
              (std::vector<std::string>{"c_fairy", "c_golem"}));
    EXPECT_TRUE(storage.HasKey("EMPTY", false));
    EXPECT_EQ(storage.Get<std::int32_t>("EMPTY", 7, false), 7) << "an empty stored text reads as absent";
    EXPECT_FALSE(storage.HasKey("ITEMS_TO_EQUIP_EXISTS", false)) << "a load replaces the cache wholesale";
}

// Five operations lead to three sends. KNOWN = 1 matches the loaded text and the second FLAG =
// true matches the cache, so neither goes out. The change to false does, and Delete travels as an
// empty value for its key.
TEST_F(StorageServerTest, WritesAreSentOnlyWhenReadyAndChanged) {
    Load(R"({"code":0,"client_data":{"KNOWN":"1"}})");
    auto& storage = DataStorageService::Instance();
    storage.Set<std::int32_t>("KNOWN", 1, false);  // same text as loaded
    storage.Set<bool>("FLAG", true, false);
    storage.Set<bool>("FLAG", true, false);  // unchanged
    storage.Set<bool>("FLAG", false, false);
    storage.Delete("KNOWN", false);
    EXPECT_EQ(Sent(), (Sends{{"FLAG", "true"}, {"FLAG", "false"}, {"KNOWN", ""}}));
}

// Writes made offline are compared with the loaded data, and only the differences go out. EARLY is
// unknown to the server and is sent. SAME is "2" on both sides and is skipped. GONE was deleted
// here but comes back as "5", so the local deletion wins and a blank is sent.
TEST_F(StorageServerTest, WritesBeforeReadyAreKeptAndSentAfterTheLoad) {
    MainServerService::Instance().Stop("offline");
    auto& storage = DataStorageService::Instance();
    storage.Set<bool>("EARLY", true, false);
    storage.Set<std::int32_t>("SAME", 2, false);
    storage.Set<std::int32_t>("GONE", 1, false);
    storage.Delete("GONE", false);
    EXPECT_TRUE(storage.Get<bool>("EARLY", false, false));

    // A new harness takes the place of the stopped one, so the answer for writes has to be given
    // again. The new one is constructed before the assignment destroys the old one.
    _server = std::make_unique<ServerHarness>(Host());
    _server->Answer("profile.set_client_data", R"({"code":0})");
    EXPECT_TRUE(Sent().empty()) << "nothing is sent before the load";
    Load(R"({"code":0,"client_data":{"SAME":"2","GONE":"5","OTHER":"x"}})");
    EXPECT_TRUE(storage.Get<bool>("EARLY", false, false));
    EXPECT_FALSE(storage.HasKey("GONE", false));
    EXPECT_EQ(storage.Get<std::int32_t>("SAME", 0, false), 2);
    EXPECT_EQ(Sent(), (Sends{{"EARLY", "true"}, {"GONE", ""}})) << "unchanged values are not sent";
}

// Offline, Reset has to drop the pending writes as well as the cached values. If the pending
// Delete of A survived it, the later load would blank A on the server; instead A loads as 1 and
// nothing is sent.
TEST_F(StorageServerTest, ResetWhileNotReadyLeavesTheServersClientDataUntouched) {
    MainServerService::Instance().Stop("offline");
    auto& storage = DataStorageService::Instance();
    storage.Set<bool>("EARLY", true, false);
    storage.Delete("A", false);
    storage.Reset();

    _server = std::make_unique<ServerHarness>(Host());
    _server->Answer("profile.set_client_data", R"({"code":0})");
    Load(R"({"code":0,"client_data":{"A":"1"}})");
    EXPECT_TRUE(Sent().empty()) << "writes dropped by the reset are not sent later";
    EXPECT_FALSE(storage.HasKey("EARLY", false));
    EXPECT_EQ(storage.Get<std::int32_t>("A", 0, false), 1);
}

TEST_F(StorageServerTest, ResetWhileReadyBlanksEveryKeyOnTheServerInOneBatch) {
    Load(R"({"code":0,"client_data":{"A":"1","B":"2"}})");
    // The batch answer holds one result for each of the two loaded keys, A and B.
    _server->Answer("batch.batch", R"({"code":0,"response":[{"code":0},{"code":0}]})");
    DataStorageService::Instance().Reset();
    // Waiting with ASSERT also protects the batch[0] access below, which needs at least one
    // recorded call.
    ASSERT_TRUE(_server->WaitForCalls("batch.batch", 1));
    EXPECT_FALSE(DataStorageService::Instance().HasKey("A", false));
    const auto batch = _server->Calls("batch.batch");
    EXPECT_NE(boost::json::serialize(batch[0]).find("set_client_data"), std::string::npos);
}

// How the server refuses a request: a WAMP error, or an answer whose code is not success.
struct Refusal {
    const char* name;
    // The raw message the peer sends back. In the second refusal the call succeeds as far as WAMP
    // is concerned, and only the code inside the payload says that it failed, so both layers have
    // to be checked by the client.
    const char* reply;
};
const std::vector<Refusal>& Refusals() {
    static const std::vector<Refusal> refusals = {
        {"wamp error", R"([8,48,{id},{},"wamp.error.runtime_error",["storage down"]])"},
        {"error code", R"([50,{id},{},[{"code":1,"error":"storage down"}]])"},
    };
    return refusals;
}

// A refused load must end the stream with an error alone, with no value and no completion, and
// must leave the cache as it was. A comes from the earlier load and B from a write made after it,
// so the test would notice if either kind of entry were lost.
TEST_F(StorageServerTest, AFailedLoadFailsTheStreamAndKeepsTheCache) {
    Load(R"({"code":0,"client_data":{"A":"1"}})");
    auto& storage = DataStorageService::Instance();
    for (const auto& refusal : Refusals()) {
        SCOPED_TRACE(refusal.name);
        storage.Set<std::int32_t>("B", 2, false);
        // Goes to the peer directly because a refusal is a whole raw message, not the body of a
        // successful answer.
        _server->Peer().OnCall(ServerHarness::Uri("profile.get_client_data"),
                               {test_support::FakeWampPeer::Action::Send(refusal.reply)});
        bool delivered = false;
        bool completed = false;
        std::exception_ptr failure;
        storage.Load().Subscribe([&](rx::Unit) { delivered = true; }, [&](std::exception_ptr e) { failure = e; },
                                 [&] { completed = true; });
        ASSERT_TRUE(_server->WaitFor([&] { return failure != nullptr; }));
        EXPECT_FALSE(delivered);
        EXPECT_FALSE(completed);
        EXPECT_EQ(storage.Get<std::int32_t>("A", 0, false), 1) << "the loaded data stays";
        EXPECT_EQ(storage.Get<std::int32_t>("B", 0, false), 2) << "and so does a value set since";
        // Removes B so that the next refusal starts from the same cache; otherwise its Set would
        // find the value unchanged.
        storage.Delete("B", false);
    }
}

// The cache takes the new value when Set is called, not when the server accepts it. A refused
// write therefore leaves the two apart, and setting the same value again does not repair that,
// because Set compares with the cache.
TEST_F(StorageServerTest, AFailedWriteIsNeitherRetriedNorReportedAndTheCacheKeepsTheValue) {
    Load(R"({"code":0,"client_data":{}})");
    auto& storage = DataStorageService::Instance();
    // Running total of expected writes, since the harness keeps its record of calls across both
    // refusals.
    std::size_t sent = 0;
    for (const auto& refusal : Refusals()) {
        SCOPED_TRACE(refusal.name);
        // Each refusal needs its own key. The cache still holds true under the previous one, so
        // writing that key again would send nothing.
        const std::string key = std::string("KEY_") + refusal.name;
        _server->Peer().OnCall(ServerHarness::Uri("profile.set_client_data"),
                               {test_support::FakeWampPeer::Action::Send(refusal.reply)});
        Host().ClearLog();
        storage.Set<bool>(key, true, false);
        ++sent;
        // The refusal has been handled once the harness has synced past it.
        ASSERT_TRUE(_server->Sync());
        EXPECT_TRUE(storage.Get<bool>(key, false, false)) << "the cache keeps the new value for the run";
        EXPECT_EQ(Host().CountLog("", engine::LogType::Error), 0) << Host().LogText();
        EXPECT_EQ(_server->Calls("profile.set_client_data").size(), sent) << "no retry";
        storage.Set<bool>(key, true, false);
        EXPECT_EQ(_server->Calls("profile.set_client_data").size(), sent) << "an unchanged value sends nothing";
    }
    _server->Answer("profile.set_client_data", R"({"code":0})");
    storage.Set<bool>("LATER", true, false);
    ASSERT_TRUE(_server->WaitForCalls("profile.set_client_data", sent + 1));
    const auto calls = _server->Calls("profile.set_client_data");
    // After two refusals the total must be exactly 3. The wait above proves only that the third
    // call arrived; the exact count rules out a late retry of the refused keys.
    ASSERT_EQ(calls.size(), sent + 1);
    EXPECT_EQ(calls.back().at("key").as_string(), "LATER") << "the next write sends only its own key";
}

}  // namespace
