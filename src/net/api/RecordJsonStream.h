#pragma once

// Conversion straight from JSON text into a record, without building a JSON value first:
// the parser's events are routed into the record's fields as they arrive, so a large
// document (the world configuration) never exists twice in memory. The rules and the
// failure messages are those of RecordJsonConversion.h; include this header only where
// KESTROM_RECORD_TEXT_CONVERSION instantiates it.

#include "net/api/RecordJsonConversion.h"

#include <cstddef>
#include <new>
#include <string_view>

namespace RecordJson::Detail {

class Sink;

// One level of the document being read: the sink of the value at that level and the
// step (member, map key or index) that led to it, for failure paths.
struct Frame {
    enum class Step { Root, Member, Key, Index };

    Frame() = default;
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    ~Frame() { Clear(); }

    template <class S, class... Args>
    void Emplace(Step step, std::string_view label, Args&&... args) {
        static_assert(sizeof(S) <= sizeof(storage) && alignof(S) <= alignof(std::max_align_t));
        Clear();
        sink = ::new (static_cast<void*>(storage)) S(std::forward<Args>(args)...);
        owned = true;
        this->step = step;
        this->label = label;
        record = {};
    }
    void Clear();

    alignas(std::max_align_t) unsigned char storage[32];
    Sink* sink = nullptr;
    bool owned = false;
    Step step = Step::Root;
    std::string_view label;    // member name (static) or map key (held by the map)
    std::string_view record;   // for members: the record that declares the field
    std::size_t index = 0;     // for elements
    bool isArray = false;      // for containers being read
    std::size_t elements = 0;  // elements seen so far, for arrays
};

// Receives the events of one value.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void Null() = 0;
    virtual void Scalar(const boost::json::value& scalar) = 0;  // a boolean or a number
    virtual void Text(std::string_view text) = 0;
    virtual void BeginArray() = 0;
    virtual void BeginObject() = 0;
    virtual void Element(Frame& child, std::size_t index) = 0;
    virtual void Member(std::string_view key, Frame& child) = 0;
};

inline void Frame::Clear() {
    if (sink != nullptr && owned) sink->~Sink();
    sink = nullptr;
    owned = false;
}

// Ignores a value of any shape: members the record does not declare.
class SkipSink final : public Sink {
public:
    void Null() override {}
    void Scalar(const boost::json::value&) override {}
    void Text(std::string_view) override {}
    void BeginArray() override {}
    void BeginObject() override {}
    void Element(Frame& child, std::size_t index) override;
    void Member(std::string_view key, Frame& child) override;
};

// Elements of a list of flags, which has no element references.
class FlagElementSink final : public Sink {
public:
    explicit FlagElementSink(std::vector<bool>* list) : _list(list) {}
    void Null() override;
    void Scalar(const boost::json::value& scalar) override;
    void Text(std::string_view text) override;
    void BeginArray() override;
    void BeginObject() override;
    void Element(Frame&, std::size_t) override {}
    void Member(std::string_view, Frame&) override {}

private:
    std::vector<bool>* _list;
};

[[noreturn]] void FailText(std::string_view expected, std::string_view text);
[[noreturn]] void FailArray(std::string_view expected);
[[noreturn]] void FailObject(std::string_view expected);

// Reads the text into the root sink, which must expect an object; ParseException names
// recordName and the path on failure.
void ReadStream(std::string_view text, std::string_view recordName, Sink& root);

template <class T>
class TypedSink final : public Sink {
public:
    explicit TypedSink(T* out) : _out(out) {}

    void Null() override {
        if constexpr (!NullConverts<T>()) {
            Fail(ExpectedShape<T>(), boost::json::value(nullptr));
        } else if constexpr (IsShared<T>::value) {
            **_out = {};
        } else {
            *_out = T{};
        }
    }
    void Scalar(const boost::json::value& scalar) override { Read(scalar, *_out); }
    void Text(std::string_view text) override { ReadText(text, *_out); }
    void BeginArray() override {
        auto& target = Open(*_out);
        using U = std::remove_reference_t<decltype(target)>;
        if constexpr (IsVector<U>::value) {
            target.clear();
        } else {
            FailArray(ExpectedShape<T>());
        }
    }
    void BeginObject() override {
        auto& target = Open(*_out);
        using U = std::remove_reference_t<decltype(target)>;
        if constexpr (IsStringMap<U>::value) {
            target.clear();
        } else if constexpr (Record<U>) {
            // A member given twice holds its last value whole, as in a parsed JSON value: the
            // second object must not fill in over what the first one left.
            target = U{};
        } else {
            FailObject(ExpectedShape<T>());
        }
    }
    void Element(Frame& child, std::size_t index) override {
        auto& target = Current(*_out);
        using U = std::remove_reference_t<decltype(target)>;
        if constexpr (IsVector<U>::value) {
            using E = typename U::value_type;
            if constexpr (std::is_same_v<E, bool>) {
                child.Emplace<FlagElementSink>(Frame::Step::Index, {}, &target);
            } else {
                target.emplace_back();
                child.Emplace<TypedSink<E>>(Frame::Step::Index, {}, &target.back());
            }
            child.index = index;
        }
    }
    void Member(std::string_view key, Frame& child) override {
        auto& target = Current(*_out);
        using U = std::remove_reference_t<decltype(target)>;
        if constexpr (IsStringMap<U>::value) {
            auto slot = target.try_emplace(std::string(key)).first;
            child.Emplace<TypedSink<typename U::mapped_type>>(Frame::Step::Key, slot->first, &slot->second);
        } else if constexpr (Record<U>) {
            if (!MemberOf(target, key, child)) child.Emplace<SkipSink>(Frame::Step::Member, {});
        }
    }

private:
    template <class V>
    static void ReadText(std::string_view text, V& out) {
        if constexpr (std::is_same_v<V, std::string>) {
            out.assign(text.data(), text.size());
        } else if constexpr (std::is_same_v<V, DescriptionParam>) {
            out = std::string(text);
        } else if constexpr (IsOptional<V>::value) {
            ReadText(text, out.emplace());
        } else if constexpr (IsShared<V>::value) {
            ReadText(text, *out);
        } else {
            FailText(ExpectedShape<V>(), text);
        }
    }
    // The container a value's opening fills: a fresh optional, the shared value.
    template <class V>
    static auto& Open(V& out) {
        if constexpr (IsOptional<V>::value) {
            return Open(out.emplace());
        } else if constexpr (IsShared<V>::value) {
            return Open(*out);
        } else {
            return out;
        }
    }
    template <class V>
    static auto& Current(V& out) {
        if constexpr (IsOptional<V>::value) {
            return Current(*out);
        } else if constexpr (IsShared<V>::value) {
            return Current(*out);
        } else {
            return out;
        }
    }
    template <class R, class F>
    static void TryField(R& record, std::string_view key, Frame& child, const F& field, bool& found) {
        if (found || key != field.JsonName) return;
        using M = std::remove_reference_t<decltype(record.*(field.Pointer))>;
        child.Emplace<TypedSink<M>>(Frame::Step::Member, field.JsonName, &(record.*(field.Pointer)));
        child.record = R::RecordName;
        found = true;
    }
    template <class R>
    static bool MemberOf(R& record, std::string_view key, Frame& child) {
        using Base = typename R::RecordBase;
        if constexpr (!std::is_void_v<Base>) {
            if (MemberOf<Base>(static_cast<Base&>(record), key, child)) return true;
        }
        bool found = false;
        std::apply([&](const auto&... field) { (TryField(record, key, child, field, found), ...); },
                   R::RecordFields());
        return found;
    }

    T* _out;
};

}  // namespace RecordJson::Detail

namespace RecordJson {

template <class T>
T FromJsonText(std::string_view text) {
    static_assert(Detail::Record<T>, "FromJsonText converts records only");
    T record;
    Detail::TypedSink<T> root(&record);
    Detail::ReadStream(text, T::RecordName, root);
    return record;
}

}  // namespace RecordJson

// Instantiates the conversion from text of a record (in its family's source).
#define KESTROM_RECORD_TEXT_CONVERSION(Type) template Type RecordJson::FromJsonText<Type>(std::string_view);
