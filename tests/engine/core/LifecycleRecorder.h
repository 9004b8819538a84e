#pragma once

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"

namespace engine::testing {

// A behaviour that writes "<object>.<Hook>" for every lifecycle call into a journal, so
// tests compare whole call orders at once.
class LifecycleRecorder : public MonoBehaviour {
public:
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    // Calls that include per-frame hooks only when asked (they would swamp the rest).
    static inline bool recordFrames = false;

    std::function<void(LifecycleRecorder&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override {
        if (recordFrames) Journal().push_back(name() + ".Update@" + std::to_string(Time::frameCount()));
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (recordFrames) Journal().push_back(name() + ".LateUpdate@" + std::to_string(Time::frameCount()));
    }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    void Note(const char* hook, const std::function<void(LifecycleRecorder&)>& extra) {
        Journal().push_back(name() + "." + hook);
        if (extra) extra(*this);
    }
};

// Resets the journal for each test.
struct LifecycleJournalScope {
    LifecycleJournalScope() {
        LifecycleRecorder::Journal().clear();
        LifecycleRecorder::recordFrames = false;
    }
    ~LifecycleJournalScope() {
        LifecycleRecorder::Journal().clear();
        LifecycleRecorder::recordFrames = false;
    }
};

}  // namespace engine::testing
