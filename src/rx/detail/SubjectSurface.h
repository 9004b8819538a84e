#pragma once

#include <utility>

#include "rx/Disposable.h"
#include "rx/Observable.h"

namespace rx::detail {

// The face every hot source shows its subscribers. `Self` provides `AsObservable()` and
// `Observers()`, the list of its subscribers.
template <class Self, class T>
class SubjectSurface {
public:
    operator Observable<T>() const { return AsSelf().AsObservable(); }

    template <class... A>
    Disposable Subscribe(A&&... args) const {
        return AsSelf().AsObservable().Subscribe(std::forward<A>(args)...);
    }

    bool HasObservers() const { return AsSelf().Observers().HasObservers(); }
    bool IsEnded() const { return AsSelf().Observers().IsEnded(); }

private:
    const Self& AsSelf() const { return static_cast<const Self&>(*this); }
};

}  // namespace rx::detail
