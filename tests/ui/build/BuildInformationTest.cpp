/*
 * Checks how build data gets from two resources into the running game: a JSON text that fills
 * KestromBuildManifest and a packed KestromVersion asset. The first test registers one manifest
 * text after another under the same path and compares the getters and the number of logged
 * exceptions. The second counts log lines and loader calls, which tells a value read afresh at
 * each access from an object loaded once and kept.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/LogType.h"
#include "engine/core/Resources.h"
#include "engine/core/TextAsset.h"
#include "support/TestHost.h"
#include "ui/build/KestromBuildManifest.h"
#include "ui/build/KestromVersion.h"

namespace {

class BuildInformationTest : public engine::testing::EngineTest {};

TEST_F(BuildInformationTest, TheManifestReadsItsMembersAndLeavesTheRestEmpty) {
    struct Case {
        const char* name;
        const char* text;  // null: no resource
        std::string date;
        int number;
        std::string engineVersion;
        std::string xcode;
        int exceptions;
    };
    const Case cases[] = {
        {"absent", nullptr, "", 0, "", "", 0},  // first: a registration stays for the engine's life
        {"full", R"({"buildDate":"2026-12-01 10:00","buildNumber":77,"engineVersion":"5.2","xcodeVersion":"15.1"})",
         "2026-12-01 10:00", 77, "5.2", "15.1", 0},
        {"date and number", R"({"buildDate":"2026-12-01","buildNumber":123,"other":true})", "2026-12-01", 123, "",
         "", 0},
        {"not json", "build 12", "", 0, "", "", 1},
        {"wrong type", R"({"buildNumber":"12"})", "", 0, "", "", 1},
        {"not an object", "[1,2]", "", 0, "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied before the read, so the exceptions counted below belong to this row
        // alone. The first row registers nothing and expects no exception, so a missing resource
        // is not a failure.
        Host().ResetSingletons();
        Host().ClearLog();
        if (c.text) engine::Resources::RegisterText(KestromBuildManifest::METADATA_PATH, c.text);
        const KestromBuildManifest manifest = KestromBuildManifest::Instance();
        EXPECT_EQ(manifest.BuildDate(), c.date);
        EXPECT_EQ(manifest.BuildNumber(), c.number);
        EXPECT_EQ(manifest.EngineVersion(), c.engineVersion);
        EXPECT_EQ(manifest.XCodeVersion(), c.xcode);
        int exceptions = 0;
        // The comparison yields a bool, which adds 1 for an exception line and 0 for another one.
        for (const auto& line : Host().LogLines()) exceptions += line.type == engine::LogType::Exception;
        EXPECT_EQ(exceptions, c.exceptions) << Host().LogText();
    }
}

TEST_F(BuildInformationTest, TheManifestIsReadAtEveryAccessTheVersionOnce) {
    engine::Resources::RegisterText(KestromBuildManifest::METADATA_PATH, "not json");
    KestromBuildManifest::Instance();
    KestromBuildManifest::Instance();
    int exceptions = 0;
    for (const auto& line : Host().LogLines()) exceptions += line.type == engine::LogType::Exception;
    EXPECT_EQ(exceptions, 2);  // one logged failure per access

    int versionLoads = 0;
    // The null must not be remembered: the asset registered next is found by the following call.
    EXPECT_EQ(KestromVersion::Instance(), nullptr);  // none packed yet
    engine::Resources::RegisterAsset(KestromVersion::KESTROM_VERSION_PATH, [&] {
        ++versionLoads;
        return std::make_unique<KestromVersion>("1.4.2");
    });
    KestromVersion* version = KestromVersion::Instance();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->Version, "1.4.2");
    // Same pointer and one loader run, although Instance was called twice since the registration.
    EXPECT_EQ(KestromVersion::Instance(), version);
    EXPECT_EQ(versionLoads, 1);

    // What the debug options show: the version, a point and the build number.
    engine::Resources::RegisterText(KestromBuildManifest::METADATA_PATH, R"({"buildNumber":123})");
    // The manifest text registered last replaces the unreadable one, so the number is 123 and the
    // joined text 1.4.2.123.
    EXPECT_EQ(version->Version + "." + std::to_string(KestromBuildManifest::Instance().BuildNumber()), "1.4.2.123");
}

}  // namespace
