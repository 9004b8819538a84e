#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rx/Observable.h"
#include "rx/Subject.h"

// One recorded battle in the town's list of replays: the two players and their creatures,
// and a watch button. Replays are dormant; nothing creates the list yet.
class ReplayItem : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> FirstPlayerName;
    engine::Ref<engine::Text> SecondPlayerName;
    engine::Ref<engine::Transform> FirstPlayerContainer;
    engine::Ref<engine::Transform> SecondPlayerContainer;
    engine::Ref<engine::Button> WatchButton;

    // The item, on each press of its watch button; one stream shared by every subscriber.
    rx::Observable<engine::Ref<ReplayItem>> OnWatchAsObservable() const { return _watch.AsObservable(); }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    rx::Subject<engine::Ref<ReplayItem>> _watch;
};
