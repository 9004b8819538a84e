/*
 * Checks the bundle file encoding, the naming rules, the manifest's dependency order, and the
 * packer and folder delete that work on disk. The first tests call the code directly on values
 * held in memory. The fixture tests write JSON descriptions into a content folder under the host's
 * data path, pack them into an out folder beside it, and judge the result by the error text and by
 * what exists on disk afterwards. A packing failure is turned into its message, so an empty string
 * there means that packing went through.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/bundles/AssetBundle.h"
#include "platform/bundles/AssetBundleFile.h"
#include "platform/bundles/AssetBundleManifest.h"
#include "platform/bundles/BundleName.h"
#include "platform/bundles/BundlePacker.h"
#include "platform/bundles/FileAccess.h"
#include "support/TestHost.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

TEST(BundleFormatTest, AnEncodedPayloadDecodesBackAndAnyDamageIsRefused) {
    const std::string file = AssetBundleFile::Encode(R"({"bundle": "x"})");
    EXPECT_EQ(AssetBundleFile::Decode(file), R"({"bundle": "x"})");

    // Each case is one kind of damage, with a fragment the message must hold, so a refusal for the
    // wrong reason fails too.
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    std::string flipped = file;
    // Flipping the lowest bit of the last byte leaves the length and header as they were, so only
    // the checksum can tell.
    flipped.back() ^= 1;
    std::string version = file;
    // Byte 4 is the first one after the four magic characters, and the decoder reports the value
    // put there as the version.
    version[4] = 9;
    const Case cases[] = {
        {"short", file.substr(0, 10), "too short"},
        {"magic", "XXXX" + file.substr(4), "wrong magic"},
        {"version", version, "version 9"},
        {"cut", file.substr(0, file.size() - 1), "length"},
        {"longer", file + "!", "length"},
        {"flipped", flipped, "checksum"},
    };
    for (const auto& c : cases) {
        try {
            AssetBundleFile::Decode(c.bytes);
            // Reached only when Decode returned normally, which means the damaged bytes were
            // accepted.
            ADD_FAILURE() << c.what;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(BundleFormatTest, OnlyRelativeNamesInsideTheFolderAreSafe) {
    // Two dots within a segment, as in "a..b", are an ordinary name; only a whole ".." segment
    // climbs out of the folder.
    for (const char* good : {"shared", "ui/icons", "pets/wolf.v2", "a..b"}) EXPECT_TRUE(BundleName::IsSafe(good)) << good;
    for (const char* bad : {"", "/abs", "../up", "ui/../../up", "a\\b", "a//b", "a/", "./a", "C:x", "a/\n"})
        EXPECT_FALSE(BundleName::IsSafe(bad)) << bad;
    EXPECT_EQ(BundleName::ToReadable("Assets\\UI/Gold"), "assets/ui/gold");
}

TEST(BundleFormatTest, TheManifestListsDependenciesDirectAndIndirectInItsOrder) {
    AssetBundleManifest manifest({{"shared", {}}, {"base", {"shared"}}, {"fx", {}}, {"wolf", {"base", "fx"}}});
    // The order is the manifest's own, not the order of discovery: wolf names base and fx, and
    // shared is reached through base, yet shared comes first because it is listed first.
    EXPECT_EQ(manifest.GetAllDependencies("wolf"), (std::vector<std::string>{"shared", "base", "fx"}));
    EXPECT_TRUE(manifest.GetAllDependencies("unknown").empty());
    using Entries = std::vector<AssetBundleManifest::Entry>;
    // The constructor refuses a dependency that has no entry, then a name listed twice, then a
    // name that leaves the folder.
    EXPECT_THROW(AssetBundleManifest(Entries{{"a", {"b"}}}), std::invalid_argument);
    EXPECT_THROW(AssetBundleManifest(Entries{{"a", {}}, {"a", {}}}), std::invalid_argument);
    EXPECT_THROW(AssetBundleManifest(Entries{{"../a", {}}}), std::invalid_argument);
}

class BundlePackerTest : public engine::testing::EngineTest {
protected:
    fs::path Dir() { return fs::path(Host().dataPath()); }
    void Write(const std::string& name, const std::string& text) {
        platform::FileAccess::WriteAll(Dir() / "content" / name, text);
    }
    std::string PackError() {
        try {
            BundlePacker::Pack(Dir() / "content", Dir() / "out", Dir() / "catalogue.json");
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(BundlePackerTest, RefusedContentNamesItsFaultAndWritesNothing) {
    struct Case {
        const char* file;
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"a.bundle.json", R"({"dependencies": ["missing"]})", "unknown bundle \"missing\""},
        {"a.bundle.json", R"({"dependencies": ["b"]})", "Circular"},
        {"a.bundle.json", R"({"assets": [{"path": "X/b", "type": "Text"}]})", "listed twice"},
        {"a.bundle.json", R"({"sounds": []})", "sounds"},
        {"a.bundle.json", R"({not json)", "a.bundle.json"},
    };
    for (const auto& c : cases) {
        // All cases share one data path, so both folders are cleared first; an out folder left by
        // an earlier case would spoil the check at the end of the loop.
        fs::remove_all(Dir() / "content");
        fs::remove_all(Dir() / "out");
        // Bundle b is the fixed partner of the cases: it depends on a, so a naming b closes a
        // circle, and its asset "x/B" collides with "X/b" because paths that differ only in case
        // count as the same.
        Write("b.bundle.json", R"({"dependencies": ["a"], "assets": [{"path": "x/B", "type": "Text"}]})");
        Write(c.file, c.text);
        const std::string error = PackError();
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
        EXPECT_FALSE(fs::exists(Dir() / "out")) << c.text;
    }
}

TEST_F(BundlePackerTest, AFileOfBadAssetKindsPacksButFailsToOpenWithWhereItIs) {
    // The packer passes an unknown asset type through; it is opening the bundle that rejects it,
    // with the type named in the message.
    Write("a.bundle.json", R"({"assets": [{"path": "x", "type": "Hologram"}]})");
    ASSERT_EQ(PackError(), "");
    try {
        AssetBundle::LoadFromMemory(FileAccess::ReadAll(Dir() / "out" / "a"), "a");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Hologram"), std::string::npos) << e.what();
    }
}

TEST_F(BundlePackerTest, TheRecursiveDeleteRefusesAnEmptyOrUnexpectedBase) {
    const fs::path base = Dir();
    // The inner folder gives a wrongly accepted delete something to destroy, which the check after
    // the refusals would notice.
    fs::create_directories(base / "StreamingAssets" / "x");
    EXPECT_THROW(FileAccess::RemoveTree(base / "StreamingAssets", "", "StreamingAssets"), std::invalid_argument);
    EXPECT_THROW(FileAccess::RemoveTree("/StreamingAssets", "/", "StreamingAssets"), std::invalid_argument);
    EXPECT_THROW(FileAccess::RemoveTree(base, base, "StreamingAssets"), std::invalid_argument);
    // This path contains the expected folder name but resolves to its parent, so looking for the
    // name somewhere in the path would not be enough.
    EXPECT_THROW(FileAccess::RemoveTree(base / "StreamingAssets" / "..", base, "StreamingAssets"),
                 std::invalid_argument);
    EXPECT_TRUE(fs::exists(base / "StreamingAssets" / "x"));
    FileAccess::RemoveTree(base / "StreamingAssets", base, "StreamingAssets");
    EXPECT_FALSE(fs::exists(base / "StreamingAssets"));
}

}  // namespace
