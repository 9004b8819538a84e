#pragma once

#include <cstddef>
#include <vector>

#include "rx/Disposable.h"

namespace rx {

// A set of subscriptions disposed together. `Clear` disposes the members and stays
// usable; `Dispose` does the same and closes the set, so a later `Add` is disposed at
// once. Destroying the set disposes it too, so no callback outlives its owner.
class CompositeDisposable : public IDisposableOwner {
public:
    CompositeDisposable() = default;
    ~CompositeDisposable() override;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    void Add(Disposable disposable);
    void AddDisposable(Disposable disposable) override { Add(std::move(disposable)); }

    // Removes and disposes the member; false when it is not a member.
    bool Remove(const Disposable& disposable);

    void Clear();
    void Dispose();

    bool IsDisposed() const { return _disposed; }
    std::size_t Count() const { return _members.size(); }
    bool Contains(const Disposable& disposable) const;

private:
    void DisposeAll();

    std::vector<Disposable> _members;
    bool _disposed = false;
};

}  // namespace rx
