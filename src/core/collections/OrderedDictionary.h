/*
 * Keeps the entries in an unordered_map and their order in a vector of pointers to those entries,
 * so a key is found by hash and a position by plain indexing. This works because unordered_map
 * does not move its elements when it rehashes. Insertions go through Place, which checks the key
 * and fills the map, before the pointer enters the list; if that second step fails, the map entry
 * is taken out again. Removals drop both, so map and list stay the same size. Untyped offers the
 * same object to std::any callers by converting arguments and forwarding.
 */
#pragma once

#include <any>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <cxxabi.h>

#include "core/collections/IEqualityComparer.h"
#include "core/collections/IOrderedDictionary.h"
#include "core/collections/IUntypedDictionary.h"
#include "core/errors/ArgumentException.h"
#include "core/errors/ArgumentNullException.h"
#include "core/errors/ArgumentOutOfRangeException.h"

namespace Extensions {

namespace detail {

// Tells which types have a null state and tests for it. A type without a specialisation counts as
// never null, so an empty std::string is an acceptable key.
template <class T>
struct Nullable : std::false_type {
    static bool IsNull(const T&) { return false; }
};
template <class T>
struct Nullable<T*> : std::true_type {
    static bool IsNull(T* value) { return value == nullptr; }
};
template <class T>
struct Nullable<std::shared_ptr<T>> : std::true_type {
    static bool IsNull(const std::shared_ptr<T>& value) { return !value; }
};
template <class T>
struct Nullable<std::optional<T>> : std::true_type {
    static bool IsNull(const std::optional<T>& value) { return !value.has_value(); }
};

template <class T>
std::string TypeName() {
    int status = 0;
    // The demangler returns a buffer allocated with malloc, hence std::free as the deleter. On
    // failure the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
}

}  // namespace detail

// A dictionary that remembers the order in which its entries were added: entries are
// reached by key (hashed) and by position, inserted at a position and removed from one.
// Enumeration (begin/end, Entries) follows that order; Keys, Values, CopyTo of pairs and
// DictionaryEntries follow the hash map's order, which nobody may rely on.
//
// Each value is held once; the positions refer to the map's entries. Not synchronised.
template <class TKey, class TValue, class THash = std::hash<TKey>, class TEqual = std::equal_to<TKey>>
class OrderedDictionary : public IOrderedDictionary<TKey, TValue> {
public:
    using KeyValuePair = std::pair<TKey, TValue>;
    using Comparer = std::shared_ptr<const IEqualityComparer<TKey>>;
    static constexpr int DefaultInitialCapacity = 0;

private:
    using Stored = std::pair<const TKey, TValue>;

    // The map carries the comparer inside its hash and equality functors, so both follow the same
    // rule and travel with the map when it is copied or swapped. Without a comparer, THash and
    // TEqual decide.
    struct Hasher {
        Comparer comparer;
        std::size_t operator()(const TKey& key) const { return comparer ? comparer->GetHashCode(key) : THash{}(key); }
    };
    struct KeyEqual {
        Comparer comparer;
        bool operator()(const TKey& left, const TKey& right) const {
            return comparer ? comparer->Equals(left, right) : TEqual{}(left, right);
        }
    };
    using Map = std::unordered_map<TKey, TValue, Hasher, KeyEqual>;
    using List = std::vector<Stored*>;

public:
    // Walks the entries in order.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Stored;
        using difference_type = std::ptrdiff_t;
        using pointer = const Stored*;
        using reference = const Stored&;

        const_iterator() = default;
        // Two steps: the iterator leads to a pointer in the list, and the pointer to the entry in
        // the map.
        reference operator*() const { return **_at; }
        pointer operator->() const { return *_at; }
        const_iterator& operator++() {
            ++_at;
            return *this;
        }
        // The inner increment yields the old position, which becomes the result.
        const_iterator operator++(int) { return const_iterator(_at++); }
        const_iterator& operator--() {
            --_at;
            return *this;
        }
        const_iterator operator--(int) { return const_iterator(_at--); }
        const_iterator& operator+=(difference_type n) {
            _at += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            _at -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        // Counts positions, so end() - begin() equals Count().
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a._at - b._at; }
        reference operator[](difference_type n) const { return *_at[n]; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a._at == b._at; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a._at <=> b._at; }

    private:
        friend class OrderedDictionary;
        // Wraps a vector iterator, so adding or removing entries can invalidate it by the vector's
        // rules, even though the entries themselves stay in place.
        explicit const_iterator(typename List::const_iterator at) : _at(at) {}
        typename List::const_iterator _at{};
    };
    using iterator = const_iterator;

    OrderedDictionary() : OrderedDictionary(DefaultInitialCapacity, nullptr) {}
    explicit OrderedDictionary(int capacity) : OrderedDictionary(capacity, nullptr) {}
    explicit OrderedDictionary(Comparer comparer) : OrderedDictionary(DefaultInitialCapacity, std::move(comparer)) {}
    // The functors copy the comparer before it is moved into _comparer, because members are
    // initialised in the order of their declaration and _dictionary comes first. The capacity is
    // only stored here; the first insertion reserves it.
    OrderedDictionary(int capacity, Comparer comparer)
        : _dictionary(0, Hasher{comparer}, KeyEqual{comparer}),
          _comparer(std::move(comparer)),
          _initialCapacity(capacity) {
        if (capacity < 0) throw ArgumentOutOfRangeException("capacity", "'capacity' must be non-negative");
    }

    OrderedDictionary(const OrderedDictionary& other)
        : _dictionary(other._dictionary),
          _comparer(other._comparer),
          _initialCapacity(other._initialCapacity),
          _allocated(other._allocated) {
        _list.reserve(other._list.size());
        // The copied map has entries of its own, so each position is looked up again by key.
        // Copying the pointers would tie this list to the other dictionary's entries.
        for (const Stored* entry : other._list) _list.push_back(&*_dictionary.find(entry->first));
    }
    // Moving the map hands over its elements without relocating them, so the moved pointers stay
    // valid. The lock is not moved, and _untyped is bound to the new object.
    OrderedDictionary(OrderedDictionary&& other) noexcept
        : _dictionary(std::move(other._dictionary)),
          _list(std::move(other._list)),
          _comparer(other._comparer),
          _initialCapacity(other._initialCapacity),
          _allocated(other._allocated) {
        // The standard leaves a moved-from container in an unspecified state. Clearing both makes
        // the source a consistent, empty dictionary.
        other._dictionary.clear();
        other._list.clear();
    }
    // The parameter is already a copy or a moved value, so swapping cannot fail halfway, and the
    // old entries go away with it. _syncRoot and _untyped are left out: each object keeps its own
    // lock and an adapter that refers to itself.
    OrderedDictionary& operator=(OrderedDictionary other) noexcept {
        _dictionary.swap(other._dictionary);
        _list.swap(other._list);
        _comparer.swap(other._comparer);
        std::swap(_initialCapacity, other._initialCapacity);
        std::swap(_allocated, other._allocated);
        return *this;
    }
    ~OrderedDictionary() override { delete _syncRoot.load(); }

    int Count() const { return static_cast<int>(_list.size()); }
    bool IsReadOnly() const { return false; }

    const_iterator begin() const { return const_iterator(_list.cbegin()); }
    const_iterator end() const { return const_iterator(_list.cend()); }

    // Throws ArgumentException for a key already present, ArgumentNullException for a
    // null key; nothing changes then.
    int Add(const TKey& key, const TValue& value) override {
        // The new entry is last, so its index is the new count minus one: the third entry gets 2.
        Append(Place(key, value));
        return Count() - 1;
    }
    void Add(const KeyValuePair& pair) { Add(pair.first, pair.second); }

    // 0 <= index <= Count; at Count it appends.
    void Insert(int index, const TKey& key, const TValue& value) override {
        // Checked before Place, so a bad index leaves the map untouched.
        if (index < 0 || index > Count()) throw ArgumentOutOfRangeException("index");
        Stored* entry = Place(key, value);
        try {
            // Later entries shift by one: C inserted at 1 into A, B gives A, C, B.
            _list.insert(_list.begin() + index, entry);
        } catch (...) {
            // The vector may fail to grow. Without this the key would be in the map but have no
            // position.
            _dictionary.erase(entry->first);
            throw;
        }
    }

    void RemoveAt(int index) {
        CheckIndex(index);
        const auto at = _list.begin() + index;
        // The pointer is read before its slot is erased, and the map entry goes last because its
        // own key is needed to find it.
        Stored* entry = *at;
        _list.erase(at);
        _dictionary.erase(entry->first);
    }

    // std::out_of_range for an index outside the entries.
    const TValue& ValueAt(int index) const override { return _list.at(ToSize(index))->second; }
    void SetValueAt(int index, const TValue& value) override {
        CheckIndex(index);
        // Writes into the map's entry, so a look-up by key sees the new value too.
        _list[static_cast<std::size_t>(index)]->second = value;
    }

    // std::out_of_range for a missing key.
    const TValue& Get(const TKey& key) const {
        CheckKey(key);
        return _dictionary.at(key);
    }
    // A missing key is added at the end; a present one keeps its position.
    void Set(const TKey& key, const TValue& value) {
        CheckKey(key);
        const auto found = _dictionary.find(key);
        if (found == _dictionary.end()) {
            Add(key, value);
            return;
        }
        // Only the value changes. The stored key stays, even when a comparer treats a differently
        // written key as equal.
        found->second = value;
    }

    // The first position whose key equals the given one; -1 when none.
    int IndexOfKey(const TKey& key) const {
        CheckKey(key);
        // The map knows nothing of positions, so this is a linear scan. It uses the same equality
        // as the map.
        for (std::size_t i = 0; i < _list.size(); ++i)
            if (_comparer ? _comparer->Equals(_list[i]->first, key) : TEqual{}(_list[i]->first, key))
                return static_cast<int>(i);
        return -1;
    }

    bool Remove(const TKey& key) {
        const int index = IndexOfKey(key);
        if (index < 0) return false;
        // With a comparer whose hash disagrees with its equality, the scan can match a key the
        // hashed look-up misses. Nothing is removed then.
        if (_dictionary.find(key) == _dictionary.end()) return false;
        RemoveAt(index);
        return true;
    }
    // Removes the pair's key whatever its value.
    bool Remove(const KeyValuePair& pair) { return Remove(pair.first); }

    // Empties both together, since the list's pointers are dead once the map's entries are gone.
    // _allocated stays set, so the initial capacity is not reserved again.
    void Clear() {
        _dictionary.clear();
        _list.clear();
    }

    bool ContainsKey(const TKey& key) const {
        CheckKey(key);
        return _dictionary.find(key) != _dictionary.end();
    }
    bool Contains(const KeyValuePair& pair) const {
        CheckKey(pair.first);
        const auto found = _dictionary.find(pair.first);
        // Both key and value must match. TValue needs operator== only where this method is used,
        // as members of a template are instantiated on use.
        return found != _dictionary.end() && found->second == pair.second;
    }
    bool TryGetValue(const TKey& key, TValue& value) const {
        CheckKey(key);
        const auto found = _dictionary.find(key);
        if (found == _dictionary.end()) return false;
        // Copies the value out. On a miss the caller's variable keeps what it held.
        value = found->second;
        return true;
    }

    // In the hash map's order.
    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        keys.reserve(_dictionary.size());
        for (const auto& entry : _dictionary) keys.push_back(entry.first);
        return keys;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        values.reserve(_dictionary.size());
        for (const auto& entry : _dictionary) values.push_back(entry.second);
        return values;
    }
    // The pairs in the hash map's order into array[arrayIndex] on.
    void CopyTo(std::span<KeyValuePair> array, int arrayIndex) const {
        // Checked before the first write, so an array that is too short is not partly filled.
        CheckCopy(array.size(), arrayIndex);
        auto out = array.begin() + arrayIndex;
        for (const auto& entry : _dictionary) *out++ = KeyValuePair(entry.first, entry.second);
    }

    // The adapter is a member of this dictionary, so the reference is valid only while the
    // dictionary lives.
    IUntypedDictionary& AsUntyped() { return _untyped; }
    const IUntypedDictionary& AsUntyped() const { return _untyped; }

private:
    // Used in the messages for arguments of the wrong type.
    static inline const std::string _keyTypeName = detail::TypeName<TKey>();
    static inline const std::string _valueTypeName = detail::TypeName<TValue>();
    // Decides whether an empty std::any may stand for a value: yes for raw pointers, shared_ptr
    // and optional, no for the rest.
    static constexpr bool _valueTypeIsReferenceType = detail::Nullable<TValue>::value;

    // Holds no entries, only a reference to its owner, so changes made through either face show in
    // the other.
    class Untyped final : public IUntypedDictionary {
    public:
        explicit Untyped(OrderedDictionary& owner) : _owner(owner) {}

        int Count() const override { return _owner.Count(); }
        bool IsFixedSize() const override { return false; }
        bool IsReadOnly() const override { return false; }
        bool IsSynchronized() const override { return false; }
        std::mutex& SyncRoot() const override { return _owner.SyncRoot(); }

        void Add(const std::any& key, const std::any& value) override {
            _owner.Add(ConvertToKeyType(key), ConvertToValueType(value));
        }
        void Insert(int index, const std::any& key, const std::any& value) override {
            // The arguments are converted before Insert runs, so a wrong type is reported ahead of
            // a bad index.
            _owner.Insert(index, ConvertToKeyType(key), ConvertToValueType(value));
        }
        // The result holds a copy of the value as exactly TValue, the type the caller has to cast
        // to.
        std::any Get(const std::any& key) const override { return _owner.Get(ConvertToKeyType(key)); }
        void Set(const std::any& key, const std::any& value) override {
            _owner.Set(ConvertToKeyType(key), ConvertToValueType(value));
        }
        std::any GetAt(int index) const override { return _owner.ValueAt(index); }
        void SetAt(int index, const std::any& value) override { _owner.SetValueAt(index, ConvertToValueType(value)); }
        bool Contains(const std::any& key) const override { return _owner.ContainsKey(ConvertToKeyType(key)); }
        void Remove(const std::any& key) override { _owner.Remove(ConvertToKeyType(key)); }
        void RemoveAt(int index) override { _owner.RemoveAt(index); }
        void Clear() override { _owner.Clear(); }

        void CopyTo(std::span<std::any> array, int index) const override {
            _owner.CheckCopy(array.size(), index);
            auto out = array.begin() + index;
            // Walks the owner's iterators and so keeps the entry order, unlike the typed CopyTo.
            // Each std::any holds a KeyValuePair.
            for (const auto& entry : _owner) *out++ = KeyValuePair(entry.first, entry.second);
        }
        std::vector<Entry> Entries() const override {
            std::vector<Entry> entries;
            entries.reserve(_owner._list.size());
            for (const auto& entry : _owner) entries.emplace_back(entry.first, entry.second);
            return entries;
        }
        std::vector<Entry> DictionaryEntries() const override {
            std::vector<Entry> entries;
            entries.reserve(_owner._dictionary.size());
            for (const auto& entry : _owner._dictionary) entries.emplace_back(entry.first, entry.second);
            return entries;
        }

    private:
        static TKey ConvertToKeyType(const std::any& key) {
            if (!key.has_value()) throw ArgumentNullException("key");
            // any_cast accepts only the exact type and does no conversion: for std::string keys, a
            // std::any holding a const char* is refused.
            const TKey* typed = std::any_cast<TKey>(&key);
            if (!typed) throw ArgumentException("'key' must be of type " + _keyTypeName, "key");
            return *typed;
        }
        static TValue ConvertToValueType(const std::any& value) {
            if (!value.has_value()) {
                // TValue{} is the null state of each of these types.
                if constexpr (_valueTypeIsReferenceType) return TValue{};
                throw ArgumentNullException("value");
            }
            const TValue* typed = std::any_cast<TValue>(&value);
            if (!typed) throw ArgumentException("'value' must be of type " + _valueTypeName, "value");
            return *typed;
        }

        OrderedDictionary& _owner;
    };

    // A negative index becomes the largest size_t, so that the vector's at() rejects it with
    // std::out_of_range.
    static std::size_t ToSize(int index) {
        return index < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(index);
    }
    void CheckIndex(int index) const {
        if (index < 0 || index >= Count())
            throw ArgumentOutOfRangeException("index",
                                              "'index' must be non-negative and less than the size of the collection");
    }
    void CheckCopy(std::size_t size, int index) const {
        // An index equal to the size passes here, which suits an empty dictionary. Refusing larger
        // ones keeps the subtraction below from wrapping around.
        if (index < 0 || static_cast<std::size_t>(index) > size) throw ArgumentOutOfRangeException("index");
        // With three entries, an array of five and index 3, only two places are left, so the copy
        // is refused.
        if (size - static_cast<std::size_t>(index) < _list.size())
            throw ArgumentException("Destination array is not long enough to copy all the items in the collection.",
                                    "array");
    }
    static void CheckKey(const TKey& key) {
        if (detail::Nullable<TKey>::IsNull(key)) throw ArgumentNullException("key");
    }

    // Adds to the map first, so that a refused key changes nothing.
    Stored* Place(const TKey& key, const TValue& value) {
        CheckKey(key);
        // Runs once, on the first insertion, so a dictionary that stays empty reserves nothing.
        if (!_allocated) {
            _dictionary.reserve(static_cast<std::size_t>(_initialCapacity));
            _list.reserve(static_cast<std::size_t>(_initialCapacity));
            _allocated = true;
        }
        auto [at, added] = _dictionary.emplace(key, value);
        if (!added) throw ArgumentException("An item with the same key has already been added.", "key");
        // The address of the map's entry, which the callers store as its position.
        return &*at;
    }
    void Append(Stored* entry) {
        try {
            _list.push_back(entry);
        } catch (...) {
            // Same undo as in Insert: the key leaves the map again if the list cannot grow.
            _dictionary.erase(entry->first);
            throw;
        }
    }

    // Created on the first request; concurrent first requests all get the same one.
    std::mutex& SyncRoot() const {
        std::mutex* root = _syncRoot.load();
        if (root) return *root;
        auto created = std::make_unique<std::mutex>();
        // If another thread stored its mutex first, the exchange fails and loads that one into
        // root, while created frees the spare. On success the dictionary takes ownership and its
        // destructor deletes the mutex.
        if (_syncRoot.compare_exchange_strong(root, created.get())) return *created.release();
        return *root;
    }

    Map _dictionary;
    // One pointer per map entry, in order. A pointer must leave the list when its entry leaves the
    // map.
    List _list;
    // The comparer the map's functors also hold, kept here for the scan in IndexOfKey; null means
    // THash and TEqual.
    Comparer _comparer;
    int _initialCapacity;
    bool _allocated = false;
    // Mutable because const callers may ask for the lock too; null until the first request.
    mutable std::atomic<std::mutex*> _syncRoot{nullptr};
    // This initialiser applies in each constructor, including copy and move, so the adapter refers
    // to its own dictionary.
    Untyped _untyped{*this};
};

}  // namespace Extensions
