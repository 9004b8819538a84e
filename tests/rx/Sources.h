#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "rx/Observable.h"

namespace rx::test {

// A cold stream of the given values, then completion.
inline Observable<int> Of(std::initializer_list<int> values) {
    std::vector<int> items(values);
    return Observable<int>::Create([items](const Observer<int>& o) {
        for (int v : items) o.OnNext(v);
        o.OnCompleted();
        return Disposable::Empty();
    });
}

// A cold stream of the given values, then a std::runtime_error with `message`.
inline Observable<int> Failing(std::initializer_list<int> values, const std::string& message = "boom") {
    std::vector<int> items(values);
    return Observable<int>::Create([items, message](const Observer<int>& o) {
        for (int v : items) o.OnNext(v);
        o.OnError(std::make_exception_ptr(std::runtime_error(message)));
        return Disposable::Empty();
    });
}

}  // namespace rx::test
