#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/AudioRecord.h"
#include "engine/core/Singleton.h"

namespace engine {

// Headless output: nothing is heard, every start, one-shot, stop and end is logged with
// the real time at which it happened, so tests can read what played and how loud.
class AudioMixer : public Singleton<AudioMixer> {
public:
    void Record(AudioRecord record) { _records.push_back(std::move(record)); }
    const std::vector<AudioRecord>& Records() const { return _records; }
    // The records of one kind, in order.
    std::vector<AudioRecord> RecordsOf(AudioRecord::Kind kind) const;
    // Play and one-shot records of that clip.
    int TimesPlayed(std::string_view clipName) const;
    void Clear() { _records.clear(); }

private:
    friend class Singleton<AudioMixer>;
    AudioMixer() = default;

    std::vector<AudioRecord> _records;
};

}  // namespace engine
