#pragma once

#include <any>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

namespace Extensions {

// The face of an ordered dictionary for callers that hold keys and values without their
// static types. An empty std::any stands for null. Each operation checks the types of its
// arguments before it does what the typed operation of the same name does.
class IUntypedDictionary {
public:
    using Entry = std::pair<std::any, std::any>;

    virtual ~IUntypedDictionary() = default;

    virtual int Count() const = 0;
    virtual bool IsFixedSize() const = 0;
    virtual bool IsReadOnly() const = 0;
    virtual bool IsSynchronized() const = 0;
    // One lock per dictionary for callers that share it between threads; the dictionary
    // itself never takes it.
    virtual std::mutex& SyncRoot() const = 0;

    virtual void Add(const std::any& key, const std::any& value) = 0;
    virtual void Insert(int index, const std::any& key, const std::any& value) = 0;
    virtual std::any Get(const std::any& key) const = 0;
    virtual void Set(const std::any& key, const std::any& value) = 0;
    virtual std::any GetAt(int index) const = 0;
    virtual void SetAt(int index, const std::any& value) = 0;
    virtual bool Contains(const std::any& key) const = 0;
    virtual void Remove(const std::any& key) = 0;
    virtual void RemoveAt(int index) = 0;
    virtual void Clear() = 0;

    // Each entry as a key/value pair in a std::any, in order, from array[index] on.
    virtual void CopyTo(std::span<std::any> array, int index) const = 0;
    // The entries in order.
    virtual std::vector<Entry> Entries() const = 0;
    // The entries in the order of the underlying hash map, which callers must not rely on.
    virtual std::vector<Entry> DictionaryEntries() const = 0;
};

}  // namespace Extensions
