/*
 * Drives the start-up step that brings the world configuration up to date. The step asks the
 * server for /world_version, uses the copy stored on the device if its version matches, and
 * otherwise downloads /world, checks it, assigns it to the cache service and stores it. The
 * fixture points the step at a local HTTP server and records what the player would see, while the
 * tests compare the requests made, the cached configuration and the stored copy. Decompression and
 * the address conversion are also tested on their own.
 */
#include "core/preload/WorldConfigDownload.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/caches/WorldConfigCacheService.h"
#include "core/errors/ExceptionInfo.h"
#include "core/preload/ClientVersionCheck.h"
#include "core/storage/DataStorageService.h"
#include "devserver/WorldArchive.h"
#include "platform/codec/Base64.h"
#include "support/FakeHttpServer.h"
#include "support/TestHost.h"

namespace {

using test_support::FakeHttpServer;

// What the start-up would have shown, in order.
class RecordingStatus : public IPreloadStatus {
public:
    void SetMessage(const std::optional<LocalizedTexts>& messages) override {
        // Keeps only the first text of the list; a missing or empty list is recorded as "-", so
        // the call itself still leaves a line.
        lines.push_back("message:" + (messages && !messages->empty() ? messages->front().second : std::string("-")));
    }
    void ShowError(const std::string& message) override { lines.push_back("error:" + message); }
    void ShowErrorNoConnection(const std::string& message) override { lines.push_back("no connection:" + message); }
    void ShowErrorOutdatedVersion(const std::string& message) override { lines.push_back("outdated:" + message); }

    std::vector<std::string> lines;
};

// Builds a small configuration with one item. The item id lets a test tell which copy was loaded,
// the stored one or the downloaded one.
std::string World(const std::string& version, const std::string& itemId = "gold") {
    return R"({"code":0,"version":")" + version + R"(","consumable_items":[{"id":")" + itemId +
           R"("}],"translation":[{"key":"en","language_values":{"a":"b"}}]})";
}

std::string Archive(const std::string& text) { return devserver::WorldArchive::Compress(text); }

class WorldConfigDownloadTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        settings.ServerUrl = "ws://127.0.0.1:" + std::to_string(server.Port()) + "/ws";
        document.PreloadStep2 = LocalizedTexts{{"en", "Checking the world"}};
    }

    void StoreCopy(const std::string& bytes) {
        // The copy is kept as Base64 text over the compressed bytes, the same form in which the
        // step stores a download.
        DataStorageService::Instance().Set<std::string>(WorldConfigDownload::WORLD_CONFIG_KEY,
                                                        platform::Base64::Encode(bytes), true);
    }
    std::string StoredCopy() {
        return DataStorageService::Instance().Get(WorldConfigDownload::WORLD_CONFIG_KEY, "", true);
    }

    // Runs the step until it went on or showed an ending.
    bool RunStep() {
        bool assigned = false;
        handle = WorldConfigDownload::Run(settings, document, status, [&] { assigned = true; });
        // The first line is the "Checking the world" message, so one line means the step is still
        // running and a second one means it has shown an ending.
        WaitFor([&] { return assigned || status.lines.size() > 1; });
        return assigned;
    }

    std::vector<std::string> Requests() const {
        std::vector<std::string> paths;
        for (const auto& target : server.Targets()) paths.push_back(target);
        return paths;
    }

    FakeHttpServer server;
    ServerSettings settings;
    ServerVersion document;
    RecordingStatus status;
    rx::Disposable handle;
};

TEST_F(WorldConfigDownloadTest, DecompressionRefusesWhatIsNotAValidConfigurationWithItsMessage) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The message tells the stage that failed. Bytes without the expected framing are refused
    // first; a stream that breaks off, or inflates to something that is not JSON, shares one
    // message; readable JSON with a member of the wrong type, here a number as version, has its
    // own.
    const std::vector<Case> cases = {
        {"empty", "", WorldConfigDownload::NOT_DEFLATE_MESSAGE},
        {"one byte", "\x00", WorldConfigDownload::NOT_DEFLATE_MESSAGE},
        {"zlib framing", std::string("\x78\x9c\x01\x02", 4), WorldConfigDownload::NOT_DEFLATE_MESSAGE},
        {"damaged stream", Archive(World("1")).substr(0, 40), WorldConfigDownload::DECOMPRESS_MESSAGE},
        {"not JSON", Archive("this is not { json"), WorldConfigDownload::DECOMPRESS_MESSAGE},
        {"wrong member type", Archive(R"({"version":5})"), WorldConfigDownload::DESERIALIZATION_MESSAGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            WorldConfigDownload::DecompressWorldConfig(c.bytes);
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << "accepted";
        } catch (const WorldConfigException& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    EXPECT_EQ(WorldConfigDownload::DecompressWorldConfig(Archive(World("7"))).Version, "7");
}

TEST_F(WorldConfigDownloadTest, AStreamInflatingPastTheCapIsRefused) {
    // The filler alone is as long as the cap, so the JSON around it takes the text past the limit.
    // The text is otherwise well formed, which leaves its size as the only ground for refusal.
    const std::string huge = R"({"version":")" + std::string(WorldConfigDownload::MAX_INFLATED_BYTES, 'x') + R"("})";
    try {
        WorldConfigDownload::DecompressWorldConfig(Archive(huge));
        FAIL() << "accepted";
    } catch (const WorldConfigException& error) {
        EXPECT_STREQ(error.what(), WorldConfigDownload::DECOMPRESS_MESSAGE);
        // The outer message is the one a damaged stream gets too, so only the inner exception
        // shows that the size limit stopped the inflation.
        EXPECT_NE(ExceptionInfo::Of(error.InnerException()).Message.find("larger than"), std::string::npos);
    }
}

TEST_F(WorldConfigDownloadTest, BaseAddressFollowsTheServerAddress) {
    // The scheme keeps its security, wss to https and ws to http; host and port stay, and the path
    // is replaced by a single slash. Brackets around an IPv6 host must survive.
    EXPECT_EQ(WorldConfigDownload::BaseAddress("wss://game.example/ws"), "https://game.example/");
    EXPECT_EQ(WorldConfigDownload::BaseAddress("ws://game.example:8080/ws"), "http://game.example:8080/");
    EXPECT_EQ(WorldConfigDownload::BaseAddress("ws://[::1]:9000/ws"), "http://[::1]:9000/");
    EXPECT_THROW(WorldConfigDownload::BaseAddress("not an address"), std::invalid_argument);
}

TEST_F(WorldConfigDownloadTest, ACachedCopyOfTheSameVersionIsUsedEvenWhenTheAnswerEndsInALineBreak) {
    StoreCopy(Archive(World("2024.1", "cached_item")));
    // The stored version has no line break, so the step must ignore the one in the answer.
    // Otherwise the versions would differ and /world would be requested.
    server.Answer("/world_version", 200, "2024.1\n", "text/plain");
    ASSERT_TRUE(RunStep());
    EXPECT_EQ(WorldConfigCacheService::Instance().Cache().Version, "2024.1");
    EXPECT_TRUE(WorldConfigCacheService::Instance().ConsumableItems().ContainsKey("cached_item"));
    // A single request proves that the configuration came from the device and not from a download.
    EXPECT_EQ(Requests(), std::vector<std::string>{"/world_version"});
    EXPECT_EQ(status.lines, std::vector<std::string>{"message:Checking the world"});
}

TEST_F(WorldConfigDownloadTest, ANewVersionIsDownloadedAssignedAndStored) {
    StoreCopy(Archive(World("old")));
    const std::string fresh = Archive(World("new", "fresh_item"));
    server.Answer("/world_version", 200, "new", "text/plain");
    server.Answer("/world", 200, fresh);
    ASSERT_TRUE(RunStep());
    EXPECT_EQ(WorldConfigCacheService::Instance().Cache().Version, "new");
    // The archive is stored exactly as received, not compressed again from the parsed
    // configuration.
    EXPECT_EQ(StoredCopy(), platform::Base64::Encode(fresh));
    EXPECT_EQ(Requests(), (std::vector<std::string>{"/world_version", "/world"}));
    EXPECT_TRUE(HasLog("Get new WorldConfig."));
    EXPECT_TRUE(HasLog("Old.Version: old | New.Version: new"));
}

TEST_F(WorldConfigDownloadTest, ARejectedOrFailedDownloadKeepsTheDevicesCopy) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"not deflate", 200, "plain text", std::string("error:") + WorldConfigDownload::NOT_DEFLATE_MESSAGE},
        {"not convertible", 200, Archive(R"({"version":[]})"),
         std::string("error:") + WorldConfigDownload::DESERIALIZATION_MESSAGE},
        {"HTTP error", 503, "busy", std::string("no connection:") + IPreloadStatus::MAINTENANCE_FILE_NOT_FOUND},
    };
    const std::string old = Archive(World("old"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back for every case, so each one starts with an older version on the device and has
        // to attempt the download.
        StoreCopy(old);
        status.lines.clear();
        server.Answer("/world_version", 200, "new", "text/plain");
        server.Answer("/world", c.status, c.body);
        EXPECT_FALSE(RunStep());
        ASSERT_EQ(status.lines.size(), 2u);
        EXPECT_EQ(status.lines[1], c.shown);
        // A download may replace the stored copy only after it has been inflated and converted;
        // storing it earlier would lose a usable configuration to a bad answer.
        EXPECT_EQ(StoredCopy(), platform::Base64::Encode(old));
    }
}

TEST_F(WorldConfigDownloadTest, ADamagedCachedCopyIsLoggedAndTheConfigurationDownloaded) {
    // The percent signs are outside the Base64 alphabet, so decoding fails before there is
    // anything to inflate. The step must treat this as having no copy and go on to the download,
    // not end with an error.
    DataStorageService::Instance().Set<std::string>(WorldConfigDownload::WORLD_CONFIG_KEY, "%%%not base64", true);
    server.Answer("/world_version", 200, "v2", "text/plain");
    server.Answer("/world", 200, Archive(World("v2")));
    ASSERT_TRUE(RunStep());
    EXPECT_EQ(WorldConfigCacheService::Instance().Cache().Version, "v2");
    EXPECT_TRUE(HasLog("The stored WorldConfig is not base64"));
}

TEST_F(WorldConfigDownloadTest, AFailedVersionRequestShowsTheLostServerText) {
    server.Answer("/world_version", 500, "oops", "text/plain");
    EXPECT_FALSE(RunStep());
    // The player gets the general text, while the server's own answer, "oops", goes to the log.
    EXPECT_EQ(status.lines.back(), std::string("no connection:") + IPreloadStatus::MAINTENANCE_FILE_NOT_FOUND);
    EXPECT_TRUE(HasLog("oops"));
}

}  // namespace
