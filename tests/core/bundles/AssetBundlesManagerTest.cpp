/*
 * Drives AssetBundlesManager through start-up, loading, failure and disposal with real bundle
 * files in the test host's data folder. The usual path is to pack a fixture, copy the shipped
 * bundles, Initialize from the copied manifest and then load assets; Start runs all of it, while
 * tests of a single stage call the steps themselves. Results are collected in Seen, and RunUntil
 * advances the engine until a subscription has ended. Where a test checks right after Watch,
 * without running frames, it demands an answer during the subscription itself. The manager, the
 * device preferences and the registered catalogue are shared, so each step works on what the
 * previous one left.
 */
#include "core/bundles/AssetBundlesManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/bundles/BundleFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TextAsset.h"
#include "engine/fsm/StateMachine.h"
#include "engine/ui/SpriteAsset.h"
#include "platform/bundles/AssetBundleFile.h"
#include "platform/prefs/DevicePreferences.h"

namespace fs = std::filesystem;
using engine::Ref;
using engine::SpriteAsset;

namespace {

// Loading this template also needs the bundle pets/base besides its own pets/wolf, which makes it
// the dependency case of these tests.
constexpr const char* WOLF = "Assets/ResourcesNotEmbeded/Pets/Wolf/wolf.prefab";
constexpr const char* GOLD = "Assets/ResourcesNotEmbeded/UI/Icons/item/gold";

// Asked for anew on each use, because after Dispose the instance is a different one.
AssetBundlesManager& Manager() { return AssetBundlesManager::Instance(); }
// An unset or cleared flag reads as an empty string, which is what the tests compare with.
std::string MovedFlag() {
    return platform::DevicePreferences::Instance().GetString(AssetBundlesManager::BUNDLES_MOVED_KEY, "");
}

using AssetBundlesManagerTest = BundleTest;

TEST_F(AssetBundlesManagerTest, FirstCopyReportsEachBundleAfterTheManifestAndSetsTheFlagLast) {
    PackFixture();
    fs::create_directories(Copied());
    // A leftover that is not in the manifest. It must be gone afterwards, so the copy has to empty
    // the target folder and not just overwrite files.
    std::ofstream(Copied() / "stale") << "left by an earlier copy";
    engine::Application::SetVersion("2.4.0");

    Seen<float> seen;
    seen.Watch(Manager().MoveBundlesToPersistentDataPath());
    std::vector<std::string> flagWhileReporting;
    RunUntil([&] {
        // Samples the flag between the first report and completion. It must still be empty then: a
        // flag set early would make an interrupted copy look finished at the next start.
        if (!seen.values.empty() && !seen.completed) flagWhileReporting.push_back(MovedFlag());
        return seen.Ended();
    });

    ASSERT_TRUE(seen.completed) << seen.error.value_or("");
    // Five files are copied, the manifest and four bundles. The manifest counts as the first fifth
    // but is not reported, so the first value is 2/5, after the first bundle.
    EXPECT_EQ(seen.values, (std::vector<float>{2.0f / 5, 3.0f / 5, 4.0f / 5, 1.0f}));
    for (const auto& flag : flagWhileReporting) EXPECT_EQ(flag, "");
    EXPECT_EQ(MovedFlag(), "2.4.0");
    EXPECT_FALSE(fs::exists(Copied() / "stale"));
    for (const char* file : {"AssetBundles", "shared", "ui/icons", "pets/base", "pets/wolf"})
        EXPECT_TRUE(fs::exists(Copied() / file)) << file;

    // The next start with the same version reports 1 at once.
    Seen<float> again;
    again.Watch(Manager().MoveBundlesToPersistentDataPath());
    EXPECT_EQ(again.values, std::vector<float>{1.0f});
    EXPECT_TRUE(again.completed);
}

TEST_F(AssetBundlesManagerTest, AManifestWithoutBundlesIsCopiedAloneWithoutAnyReport) {
    fs::create_directories(Data() / "empty");
    // Packing an empty folder still yields a manifest, one that names no bundles. The copy then
    // completes without a value, and the copied manifest is enough for Initialize.
    Pack(Data() / "empty");
    const auto seen = Copy();
    EXPECT_TRUE(seen.completed);
    EXPECT_TRUE(seen.values.empty());
    EXPECT_TRUE(fs::exists(Copied() / "AssetBundles"));
    EXPECT_TRUE(Initialize().completed);
}

TEST_F(AssetBundlesManagerTest, BundlesCopiedByAnotherClientVersionAreCopiedAgain) {
    PackFixture();
    auto& preferences = platform::DevicePreferences::Instance();
    preferences.SetInt(AssetBundlesManager::BUNDLES_MOVED_KEY, 1);  // an older client's bare flag
    // Four reports mean a full copy of the four bundles; a skipped copy would give the single
    // value 1. The integer stored above does not match the client version, so it does not count as
    // done.
    EXPECT_EQ(Copy().values.size(), 4u);
    engine::Application::SetVersion("9.9.9");
    EXPECT_EQ(Copy().values.size(), 4u);
    EXPECT_EQ(MovedFlag(), "9.9.9");
}

TEST_F(AssetBundlesManagerTest, AMissingShippedManifestFailsTheCopyNamingItsPath) {
    engine::Application::SetStreamingAssetsPath((Data() / "nowhere").string());
    const auto seen = Copy();
    ASSERT_TRUE(seen.error);
    EXPECT_NE(seen.error->find((Data() / "nowhere").string() + "/AssetBundles"), std::string::npos) << *seen.error;
    // A failed copy leaves the flag empty, so the next start tries again.
    EXPECT_EQ(MovedFlag(), "");
}

TEST_F(AssetBundlesManagerTest, AFailedInitializeClearsTheFlagSoTheNextStartCopiesAgain) {
    PackFixture();
    ASSERT_TRUE(Copy().completed);
    // The damage is done after a successful copy, when the flag is already set. Unless Initialize
    // cleared it, every later start would skip the copy and meet the same broken manifest.
    std::ofstream(Copied() / "AssetBundles", std::ios::trunc) << "garbage";
    const auto init = Initialize();
    ASSERT_TRUE(init.error);
    EXPECT_NE(init.error->find("not an asset bundle"), std::string::npos) << *init.error;
    EXPECT_EQ(MovedFlag(), "");
    EXPECT_EQ(Copy().values.size(), 4u);
}

TEST_F(AssetBundlesManagerTest, TwoRequestsForOneAssetInOneFrameShareOneLoad) {
    Start();
    Seen<Ref<engine::GameObject>> first, second;
    first.Watch(Manager().LoadAssetAsync<engine::GameObject>(WOLF));
    // Requested before any frame has run, so the first load is still under way and has to be
    // joined.
    second.Watch(Manager().LoadAssetAsync<engine::GameObject>(WOLF));
    RunUntil([&] { return first.Ended() && second.Ended(); });
    ASSERT_EQ(first.values.size(), 1u);
    ASSERT_EQ(second.values.size(), 1u);
    ASSERT_TRUE(first.values[0]);
    // The same object behind both references shows that the template was loaded once and not
    // twice.
    EXPECT_EQ(first.values[0].Get(), second.values[0].Get());
    // The template's clip came from its own bundle.
    auto* source = first.values[0]->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip()->name(), "howl");
    EXPECT_NE(first.values[0]->GetComponent<engine::StateMachine>(), nullptr);
}

TEST_F(AssetBundlesManagerTest, ADependencyChainIsLoadedOnceAndCachedBundlesTouchNoFile) {
    Start();
    Seen<Ref<engine::GameObject>> wolf;
    wolf.Watch(Manager().LoadAssetAsync<engine::GameObject>(WOLF));
    RunUntil([&] { return wolf.Ended(); });
    ASSERT_TRUE(wolf.completed);

    // Both bundles are cached now: with their files gone they still arrive, at once.
    fs::remove(Copied() / "pets/base");
    fs::remove(Copied() / "pets/wolf");
    Seen<AssetBundlesManager::Bundle> base;
    // No frames are run between this call and the checks, so the cached bundle has to arrive
    // within the subscription.
    base.Watch(Manager().LoadAssetBundleAsync("pets/base", (Copied() / "pets/base").string(), true));
    ASSERT_TRUE(base.completed);
    ASSERT_EQ(base.values.size(), 1u);
    auto* text = base.values[0]->LoadAsset<engine::TextAsset>("Assets/ResourcesNotEmbeded/Texts/pets");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "wolf");

    // After ClearCache the bundle is read from its file again: gone, so the load fails.
    Manager().ClearCache();
    // Clearing the cache also invalidates assets already handed out: the reference held here turns
    // empty, so its holder has to load again.
    EXPECT_FALSE(wolf.values[0]);
    Seen<Ref<engine::GameObject>> later;
    later.Watch(Manager().LoadAssetAsync<engine::GameObject>(WOLF));
    RunUntil([&] { return later.Ended(); });
    ASSERT_TRUE(later.error);
}

TEST_F(AssetBundlesManagerTest, PathsResolveWhateverTheirCaseAndSlashes) {
    Start();
    // Look-ups ignore case and accept backslashes, so this spelling finds the same entry as
    // "Assets/ResourcesNotEmbeded/UI/Icons/item/gold".
    EXPECT_EQ(Manager().GetAssetBundleName("ASSETS\\ResourcesNotEmbeded\\UI\\Icons\\item\\GOLD"), "ui/icons");
    EXPECT_EQ(Manager().GetAssetBundleName("Assets/ResourcesNotEmbeded/UI/Icons/item/none"), std::nullopt);
    // The folder is given relative to the content root. What comes back are lower-case asset keys,
    // not bundle names, and they are not sorted: wolf, bear, ant.
    EXPECT_EQ(Manager().GetAssetsBundleNameFromFolder("UI/Icons/avatars/"),
              (std::vector<std::string>{"assets/resourcesnotembeded/ui/icons/avatars/wolf",
                                        "assets/resourcesnotembeded/ui/icons/avatars/bear",
                                        "assets/resourcesnotembeded/ui/icons/avatars/ant"}));
}

TEST_F(AssetBundlesManagerTest, AnUncataloguedSpriteGivesTheDefaultAndATemplateAnError) {
    Start();
    Seen<Ref<SpriteAsset>> sprite;
    sprite.Watch(Manager().LoadAssetAsync<SpriteAsset>("Assets/ResourcesNotEmbeded/UI/Icons/item/NONE"));
    Seen<Ref<engine::GameObject>> prefab;
    prefab.Watch(Manager().LoadAssetAsync<engine::GameObject>("Assets/ResourcesNotEmbeded/Pets/None.prefab"));
    RunUntil([&] { return sprite.Ended(); });
    ASSERT_EQ(sprite.values.size(), 1u);
    EXPECT_EQ(sprite.values[0]->sprite()->name(), "default_sprite");
    // The message quotes the normalised lower-case key, not the path as requested. A template has
    // no default to fall back on, hence the error.
    EXPECT_EQ(prefab.error,
              "Can't find asset bundle for asset \"assets/resourcesnotembeded/pets/none.prefab\"");

    engine::Image* image = engine::GameObject::Create("Icon")->AddComponent<engine::Image>();
    // Icon names are relative to the icon folder: "item/gold" stands for the catalogued
    // "UI/Icons/item/gold".
    Manager().LoadIconSprite(image, "item/gold");
    RunUntil([&] { return image->sprite() != nullptr; });
    EXPECT_EQ(image->sprite()->name(), "gold");
}

TEST_F(AssetBundlesManagerTest, WithoutADefaultSpriteAnUncataloguedSpriteNamesTheDefault) {
    Start();
    RegisterCatalogue(R"({"_bundles": ["ui/icons"], "_assets": ["assets/resourcesnotembeded/ui/icons/item/gold"],
                          "_fullAssets": ["Assets/ResourcesNotEmbeded/UI/Icons/item/gold"]})");
    // The new catalogue takes effect only through another Initialize. It lists the gold icon
    // alone, so the default sprite is now missing too.
    ASSERT_TRUE(Initialize().completed);
    Seen<Ref<SpriteAsset>> sprite;
    sprite.Watch(Manager().LoadAssetAsync<SpriteAsset>("Assets/ResourcesNotEmbeded/UI/Icons/item/none"));
    // The unknown sprite falls back to the default, and that look-up fails in turn. The error
    // therefore names default_sprite and not the icon that was requested.
    EXPECT_EQ(sprite.error, "Can't find full asset name \"assets/resourcesnotembeded/ui/sprites/default_sprite\"");

    engine::Image* image = engine::GameObject::Create("Icon")->AddComponent<engine::Image>();
    Manager().LoadIconSprite(image, "item/none");
    // LoadIconSprite hands no error to its caller: the failure goes to the log and the image keeps
    // its empty sprite.
    EXPECT_TRUE(HasLog("while loading icon item/none"));
    EXPECT_EQ(image->sprite(), nullptr);
}

TEST_F(AssetBundlesManagerTest, CatalogueNamesOutsideTheBundleFolderAreRefused) {
    PackFixture();
    ASSERT_TRUE(Copy().completed);
    // Bundle names become file paths below the copied folder, so only plain relative ones are
    // accepted. The cases are a parent step, an absolute path, a backslash, an empty segment, a
    // "." segment and a drive letter.
    for (const std::string name : {"../outside", "/etc/passwd", "a\\b", "ui//icons", "./ui", "C:/x"}) {
        boost::json::object catalogue{{"_bundles", boost::json::array{name}},
                                      {"_assets", boost::json::array{"x"}},
                                      {"_fullAssets", boost::json::array{"X"}}};
        RegisterCatalogue(boost::json::serialize(catalogue));
        const auto init = Initialize();
        ASSERT_TRUE(init.error) << name;
        // The name is looked for in quotes, so the error has to cite the refused entry itself.
        EXPECT_NE(init.error->find("\"" + name + "\""), std::string::npos) << *init.error;
    }
}

TEST_F(AssetBundlesManagerTest, ADamagedOrMissingBundleFailsItsLoadInsteadOfHanging) {
    Start();
    {
        std::string bytes = platform::FileAccess::ReadAll(Copied() / "ui/icons");
        // Changes the last byte and keeps the length, so the file still looks complete and only
        // its checksum gives it away.
        bytes.back() ^= 0x55;
        platform::FileAccess::WriteAll(Copied() / "ui/icons", bytes);
    }
    // The dependency is removed, not the requested bundle. The wolf's error must name pets/base,
    // the file that is really absent.
    fs::remove(Copied() / "pets/base");
    Seen<Ref<SpriteAsset>> icon;
    icon.Watch(Manager().LoadAssetAsync<SpriteAsset>(GOLD));
    Seen<Ref<engine::GameObject>> wolf;
    wolf.Watch(Manager().LoadAssetAsync<engine::GameObject>(WOLF));
    RunUntil([&] { return icon.Ended() && wolf.Ended(); });
    ASSERT_TRUE(icon.error);
    EXPECT_NE(icon.error->find("checksum"), std::string::npos) << *icon.error;
    ASSERT_TRUE(wolf.error);
    EXPECT_NE(wolf.error->find("pets/base"), std::string::npos) << *wolf.error;
}

TEST_F(AssetBundlesManagerTest, BundleLoadsWithDependenciesNeedInitialize) {
    Seen<AssetBundlesManager::Bundle> seen;
    // Initialize has not run, so there is no manifest to take dependencies from. The load fails on
    // that before the made-up path "x" matters.
    seen.Watch(Manager().LoadAssetBundleAsync("shared", "x", true));
    EXPECT_EQ(seen.error, "Assets bundle manifest is empty.");
}

TEST_F(AssetBundlesManagerTest, EveryPackedAssetLoadsBack) {
    Start();
    const auto catalogue = AssetBundlesSettings::FromJson(platform::FileAccess::ReadAll(Data() / "catalogue.json"));
    catalogue->OptimizeForUsing();
    // An empty folder name matches the whole catalogue, which gives the keys of all eight packed
    // assets.
    const auto keys = catalogue->GetAssetsBundleNameFromFolder("");
    ASSERT_EQ(keys.size(), 8u);
    for (const auto& key : keys) {
        const std::string bundle = *catalogue->GetAssetBundleName(key);
        // The key finds the bundle, but the bundle itself is asked by the full path with its
        // original spelling, so both look-ups are needed for each asset.
        const std::string full = *catalogue->GetFullAssetPath(key);
        Seen<AssetBundlesManager::Bundle> seen;
        seen.Watch(Manager().LoadAssetBundleAsync(bundle, (Copied() / bundle).string(), true));
        RunUntil([&] { return seen.Ended(); });
        ASSERT_EQ(seen.values.size(), 1u) << key;
        // The assets are of different kinds, so one counts as loaded when it is found either as a
        // plain object or as a template.
        const bool loaded = seen.values[0]->LoadAsset<engine::Object>(full) != nullptr ||
                            seen.values[0]->LoadAsset<engine::GameObject>(full) != nullptr;
        EXPECT_TRUE(loaded) << full;
    }
}

TEST_F(AssetBundlesManagerTest, DisposeFreesTheLoadedAssetsAndTheNextInstanceIsFresh) {
    Start();
    Seen<Ref<SpriteAsset>> icon;
    icon.Watch(Manager().LoadAssetAsync<SpriteAsset>(GOLD));
    RunUntil([&] { return icon.Ended(); });
    ASSERT_TRUE(icon.values.at(0));
    AssetBundlesManager* first = &Manager();
    first->Dispose();
    // Disposing invalidates the references already handed out, just as ClearCache does.
    EXPECT_FALSE(icon.values[0]);
    RunFrames(1);
    // The fresh manager has no catalogue until its own Initialize.
    Seen<Ref<SpriteAsset>> again;
    again.Watch(Manager().LoadAssetAsync<SpriteAsset>(GOLD));
    ASSERT_TRUE(again.error);
    // Initialize alone is enough here: the copied files are still on disk, only the new manager's
    // catalogue was missing.
    EXPECT_TRUE(Initialize().completed);
}

TEST_F(AssetBundlesManagerTest, ASecondSceneLoadJoinsTheRunningOneWithItsProgress) {
    engine::SceneManager::RegisterScene("Preloader", [] {});
    engine::SceneManager::RegisterScene("Town", [] { engine::GameObject::Create("TownRoot"); });
    std::vector<float> joined;
    Seen<rx::Unit> first, second;
    first.Watch(Manager().LoadSceneAsync("Town"));
    // Scene names are compared without regard to case, so "TOWN" joins the running load of "Town".
    // The progress listener comes only with this second request and must still be served up to 1.
    second.Watch(Manager().LoadSceneAsync("TOWN", std::make_shared<engine::Progress<float>>(
                                                      [&](float value) { joined.push_back(value); })));
    RunUntil([&] { return first.Ended() && second.Ended(); });
    EXPECT_TRUE(first.completed);
    EXPECT_TRUE(second.completed);
    EXPECT_EQ(first.values.size(), 1u);
    ASSERT_FALSE(joined.empty());
    EXPECT_EQ(joined.back(), 1.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Town");

    Seen<rx::Unit> unknown;
    // An unregistered scene fails during the subscription; no frame is run before the check.
    unknown.Watch(Manager().LoadSceneAsync("Nowhere"));
    EXPECT_TRUE(unknown.error);
}

}  // namespace
