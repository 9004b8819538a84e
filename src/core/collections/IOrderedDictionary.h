#pragma once

namespace Extensions {

// A dictionary whose entries also have positions.
template <class TKey, class TValue>
class IOrderedDictionary {
public:
    virtual ~IOrderedDictionary() = default;
    // Appends the entry and gives its index.
    virtual int Add(const TKey& key, const TValue& value) = 0;
    virtual void Insert(int index, const TKey& key, const TValue& value) = 0;
    virtual const TValue& ValueAt(int index) const = 0;
    virtual void SetValueAt(int index, const TValue& value) = 0;
};

}  // namespace Extensions
