/*
 * Answers questions about the log by scanning it from oldest to newest; the filtered records are
 * copies, so they outlast a later Clear.
 */
#include "engine/audio/AudioMixer.h"

namespace engine {

std::vector<AudioRecord> AudioMixer::RecordsOf(AudioRecord::Kind kind) const {
    std::vector<AudioRecord> out;
    for (const auto& r : _records)
        if (r.kind == kind) out.push_back(r);
    return out;
}

int AudioMixer::TimesPlayed(std::string_view clipName) const {
    int n = 0;
    for (const auto& r : _records)
        if ((r.kind == AudioRecord::Kind::Play || r.kind == AudioRecord::Kind::OneShot) && r.clip == clipName)
            ++n;
    return n;
}

}  // namespace engine
