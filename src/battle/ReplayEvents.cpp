/*
 * Cuts a recording back into batches, from a key frame's first atom to the end.
 */
#include "battle/ReplayEvents.h"

#include "battle/atoms/Base.h"

std::vector<MEventsResponse::AtomList> ReplayEvents::BatchesFromKeyFrame(int keyFrame) const {
    std::vector<MEventsResponse::AtomList> batches;
    if (keyFrame < 0 || keyFrame >= KeyFramesCount()) return batches;
    const int start = KeyAtoms[static_cast<std::size_t>(keyFrame)];
    if (start < 0 || start >= static_cast<int>(AnimationAtoms.size())) return batches;

    MEventsResponse::AtomList current;
    for (auto atom = AnimationAtoms.begin() + start; atom != AnimationAtoms.end(); ++atom) {
        if (!*atom) continue;
        const bool opensBatch = (*atom)->Type == Atoms::AtomType::BattleOnConnect;
        // With C for a connect atom, the atoms C a C b give [C a] [C b] from index 0 and [a] [C b]
        // from index 1. At the start index nothing is collected yet, so a C there closes no batch.
        if (opensBatch && atom != AnimationAtoms.begin() + start) {
            batches.push_back(std::move(current));
            // A moved-from vector has unspecified contents; clearing makes it surely empty for the
            // next batch.
            current.clear();
        }
        current.push_back(*atom);
    }
    if (!current.empty()) batches.push_back(std::move(current));
    return batches;
}
