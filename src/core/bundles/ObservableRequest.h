#pragma once

#include <string>
#include <utility>

#include "engine/core/Progress.h"
#include "rx/ReplaySubject.h"
#include "rx/Subject.h"

// One load under way, shared by every caller that asks for the same thing while it runs.
// Reports to Progress reach ProgressChanged's subscribers at once; Subject replays the
// result, so a caller that comes after the end still receives it.
template <class T>
class ObservableRequest {
public:
    explicit ObservableRequest(std::string name)
        : Name(std::move(name)), Progress([changed = ProgressChanged](float value) { changed.OnNext(value); }) {}

    std::string Name;
    rx::Subject<float> ProgressChanged;
    engine::Progress<float> Progress;
    rx::ReplaySubject<T> Subject;
};
