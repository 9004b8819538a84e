#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/Toggle.h"
#include "rx/Disposable.h"

// One talent branch's tab: a toggle with an active and an inactive label. The active label
// shows only while the toggle is on; the inactive one is left as the content has it.
class BranchTab : public engine::MonoBehaviour {
public:
    // The key's translation, upper-cased, in both labels.
    void Name(const std::string& key);
    engine::Toggle* Toggle() const { return _toggle.Get(); }

    void Configure(engine::Toggle* toggle, engine::TextBase* activeLabel, engine::TextBase* inactiveLabel);
    void Visit(engine::Visitor& visitor) override;

    // Upper case of UTF-8 text over the Latin and Cyrillic letters; other text unchanged.
    static std::string ToUpper(const std::string& text);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void WatchToggle();

    rx::Disposable _toggleWatch;
    bool _awake = false;
    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::TextBase> _activeLabel;
    engine::Ref<engine::TextBase> _inactiveLabel;
};
