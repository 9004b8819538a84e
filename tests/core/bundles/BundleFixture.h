/*
 * Gives the bundle tests a recorder for observables and a fixture that takes bundles through
 * start-up on disk. Pack fills the shipped folder and registers the catalogue, Copy moves the
 * bundles to the copied folder, and Initialize reads them from there, so the three must run in
 * that order. Copy and Initialize run the engine until their Seen has ended and return it for the
 * test to judge.
 */
#pragma once

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/bundles/AssetBundlesManager.h"
#include "core/bundles/AssetBundlesSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "platform/bundles/BundlePacker.h"
#include "platform/bundles/FileAccess.h"
#include "support/FixturePath.h"
#include "support/TestHost.h"

// What one subscription saw.
template <class T>
struct Seen {
    std::vector<T> values;
    std::optional<std::string> error;
    bool completed = false;
    // A failure ends a subscription just as completion does, so waiting on this also stops when a
    // load goes wrong.
    bool Ended() const { return completed || error.has_value(); }

    // The callbacks capture this object, so it must stay in place until the subscription has
    // ended.
    rx::Disposable Watch(const rx::Observable<T>& source) {
        return source.Subscribe([this](const T& v) { values.push_back(v); },
                                [this](std::exception_ptr e) {
                                    // An exception_ptr cannot be inspected directly; rethrowing it
                                    // is the way to reach its message.
                                    try {
                                        std::rethrow_exception(e);
                                    } catch (const std::exception& x) {
                                        error = x.what();
                                    } catch (...) {
                                        error = "?";
                                    }
                                },
                                [this] { completed = true; });
    }
};

// Packs a fixture folder of tests/fixtures/bundles as the application's shipped bundles and
// registers its catalogue, then runs the copy and Initialize as the start-up does.
class BundleTest : public engine::testing::EngineTest {
protected:
    std::filesystem::path Data() { return std::filesystem::path(Host().dataPath()); }
    std::filesystem::path Shipped() { return Data() / "shipped"; }
    std::filesystem::path Copied() { return Data() / "StreamingAssets"; }

    void Pack(const std::filesystem::path& content) {
        const auto catalogue = Data() / "catalogue.json";
        platform::BundlePacker::Pack(content, Shipped(), catalogue);
        engine::Application::SetStreamingAssetsPath(Shipped().string());
        RegisterCatalogue(platform::FileAccess::ReadAll(catalogue));
    }
    void PackFixture(const std::string& name = "basic") { Pack(FixturePath("bundles/" + name)); }
    static void RegisterCatalogue(std::string text) {
        // The text is captured by value and parsed inside the factory, so the caller's string may
        // go away after registration.
        engine::Resources::RegisterAsset(AssetBundlesManager::ASSET_BUNDLES_SETTINGS_PATH,
                                         [text] { return AssetBundlesSettings::FromJson(text); });
    }

    Seen<float> Copy() {
        Seen<float> seen;
        seen.Watch(AssetBundlesManager::Instance().MoveBundlesToPersistentDataPath());
        RunUntil([&] { return seen.Ended(); });
        // An error is returned and not asserted, so tests can also expect a failure.
        return seen;
    }
    Seen<rx::Unit> Initialize() {
        Seen<rx::Unit> seen;
        seen.Watch(AssetBundlesManager::Instance().Initialize());
        RunUntil([&] { return seen.Ended(); });
        return seen;
    }
    void Start(const std::string& fixture = "basic") {
        PackFixture(fixture);
        // ASSERT_TRUE needs a void function, so Start returns nothing; a failed step leaves Start,
        // and Initialize is not tried after a failed copy.
        ASSERT_TRUE(Copy().completed);
        ASSERT_TRUE(Initialize().completed);
    }
};
