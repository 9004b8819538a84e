/*
 * Turns the change events of a reactive collection into text, so that a test can compare a whole
 * sequence of changes with a list of strings. The constructor makes all the subscriptions, and
 * their callbacks append to the public Lines. Keys gives the matching view of the current
 * contents, using the same text for each entry.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rx/CompositeDisposable.h"
#include "rx/ReactiveCollection.h"

// Writes every event of a collection of shared records as one line: "add 1 qid",
// "remove 0 qid", "replace 2 old>new", "move 3>0 qid", "reset"; an empty entry reads "-".
template <class T>
class CollectionLog {
public:
    using Entry = std::shared_ptr<T>;

    // The callbacks keep `this`, so the log must stay at the address where it was built for as
    // long as the subscriptions last.
    explicit CollectionLog(const rx::ReactiveCollection<Entry>& items) {
        _subscriptions.Add(items.ObserveAdd().Subscribe(
            [this](const rx::CollectionAddEvent<Entry>& e) { Write("add", e.Index, Key(e.Value)); }));
        _subscriptions.Add(items.ObserveRemove().Subscribe(
            [this](const rx::CollectionRemoveEvent<Entry>& e) { Write("remove", e.Index, Key(e.Value)); }));
        _subscriptions.Add(
            items.ObserveReplace().Subscribe([this](const rx::CollectionReplaceEvent<Entry>& e) {
                // Replacing "a" with "b" at index 2 gives "replace 2 a>b"; replacing it with an
                // empty entry gives "replace 2 a>-".
                Write("replace", e.Index, Key(e.OldValue) + ">" + Key(e.NewValue));
            }));
        _subscriptions.Add(items.ObserveMove().Subscribe([this](const rx::CollectionMoveEvent<Entry>& e) {
            // A move has two indexes, so it cannot go through Write, which takes one.
            Lines.push_back("move " + std::to_string(e.OldIndex) + ">" + std::to_string(e.NewIndex) + " " +
                            Key(e.Value));
        }));
        _subscriptions.Add(items.ObserveReset().Subscribe([this](rx::Unit) { Lines.push_back("reset"); }));
    }

    static std::string Key(const Entry& entry) {
        if (!entry) return "-";
        // Decided at compile time: a record with a Qid is named by it, any other by its Id. The
        // branch not taken is discarded, so a record type needs only one of the two.
        if constexpr (requires { entry->Qid; })
            return entry->Qid;
        else
            return entry->Id;
    }

    std::vector<std::string> Lines;

private:
    void Write(const char* what, int index, const std::string& text) {
        Lines.push_back(std::string(what) + " " + std::to_string(index) + " " + text);
    }

    // Declared after Lines and so destroyed before it, while the vector the callbacks write to
    // still exists.
    rx::CompositeDisposable _subscriptions;
};

// The keys of a collection's entries in order.
template <class T>
std::vector<std::string> Keys(const rx::ReactiveCollection<std::shared_ptr<T>>& items) {
    std::vector<std::string> keys;
    for (const auto& entry : items) keys.push_back(CollectionLog<T>::Key(entry));
    return keys;
}
