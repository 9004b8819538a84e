#pragma once

#include <vector>

#include "battle/MEventsResponse.h"

// A recorded battle: every atom in order and where each key frame starts. Replays are
// dormant (nothing records or fetches one); this is what a replay would be played from.
struct ReplayEvents {
    MEventsResponse::AtomList AnimationAtoms;
    // Index in AnimationAtoms where each key frame starts.
    std::vector<int> KeyAtoms;

    int KeyFramesCount() const { return static_cast<int>(KeyAtoms.size()); }
    // The atoms from the key frame to the end, as the batches the battle would have sent: a
    // connect atom after the first one of the walk starts a new batch. A key frame that does
    // not exist, or points outside the atoms, gives none.
    std::vector<MEventsResponse::AtomList> BatchesFromKeyFrame(int keyFrame) const;
};
