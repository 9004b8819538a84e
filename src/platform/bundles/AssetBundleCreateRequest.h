#pragma once

#include <memory>
#include <string>

namespace platform {

class AssetBundle;

// A bundle load under way: done in a later frame with a bundle, or with an error text.
class AssetBundleCreateRequest {
public:
    struct State {
        bool done = false;
        float progress = 0.0f;
        std::shared_ptr<AssetBundle> bundle;
        std::string error;
    };

    AssetBundleCreateRequest() : _state(std::make_shared<State>()) {}
    explicit AssetBundleCreateRequest(std::shared_ptr<State> state) : _state(std::move(state)) {}

    bool isDone() const { return _state->done; }
    float progress() const { return _state->progress; }
    // Null until done, and when the load failed.
    const std::shared_ptr<AssetBundle>& assetBundle() const { return _state->bundle; }
    // Empty unless the load failed.
    const std::string& error() const { return _state->error; }

private:
    std::shared_ptr<State> _state;
};

}  // namespace platform
