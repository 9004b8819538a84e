#include "rx/CompositeDisposable.h"

#include <algorithm>

namespace rx {

CompositeDisposable::~CompositeDisposable() {
    Dispose();
}

void CompositeDisposable::Add(Disposable disposable) {
    if (_disposed) {
        disposable.Dispose();
        return;
    }
    if (disposable.IsDisposed()) return;  // ended already: nothing left to undo
    // Members that ended by themselves are dropped here so a long-lived set does not grow.
    if (_members.size() >= 16 && _members.size() == _members.capacity()) {
        std::erase_if(_members, [](const Disposable& d) { return d.IsDisposed(); });
    }
    _members.push_back(std::move(disposable));
}

bool CompositeDisposable::Remove(const Disposable& disposable) {
    auto it = std::find(_members.begin(), _members.end(), disposable);
    if (it == _members.end()) return false;
    Disposable removed = std::move(*it);
    _members.erase(it);
    removed.Dispose();
    return true;
}

bool CompositeDisposable::Contains(const Disposable& disposable) const {
    return std::find(_members.begin(), _members.end(), disposable) != _members.end();
}

void CompositeDisposable::Clear() {
    DisposeAll();
}

void CompositeDisposable::Dispose() {
    if (_disposed) return;
    _disposed = true;
    DisposeAll();
}

void CompositeDisposable::DisposeAll() {
    // A member's disposal may add to or clear this set again; take the list first.
    while (!_members.empty()) {
        std::vector<Disposable> members;
        members.swap(_members);
        for (auto& d : members) d.Dispose();
    }
}

}  // namespace rx
