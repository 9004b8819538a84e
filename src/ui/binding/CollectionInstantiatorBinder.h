#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <ranges>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "rx/CompositeDisposable.h"
#include "rx/Disposable.h"
#include "rx/ObjectDisposedException.h"
#include "rx/ReactiveCollection.h"
#include "rx/ReactiveDictionary.h"
#include "ui/binding/CollectionInstantiator.h"

// Binds a reactive collection (or a reactive dictionary with string keys) of models to the
// children of a container and keeps them in step with its changes until disposed. Links[i]
// pairs model i with child i; the connector fills a shown view from its model and returns
// what it subscribed, which the binder disposes when the model leaves the view. Models are
// added at the end only. Main thread only.
template <class TV, class TM>
class CollectionInstantiator {
public:
    using ReactiveModifyState = CollectionInstantiator<>::ReactiveModifyState;
    using Connector = std::function<rx::Disposable(TV*, const TM&)>;

    class Link {
    public:
        Link(TV* view, TM model, rx::Disposable disposeObject) : _view(view), _model(std::move(model)) {
            // A connector that gave no disposable made a link that counts as released.
            if (!disposeObject.IsEmpty()) _disposableObject = std::move(disposeObject);
        }
        Link(const Link&) = delete;
        Link& operator=(const Link&) = delete;
        virtual ~Link() = default;

        TV* View() const { return _view.Get(); }
        const TM& Model() const { return _model; }
        void SetModel(TM model) { _model = std::move(model); }

        // Releases what the connector subscribed; a second time is an error.
        virtual void Dispose() {
            if (!_disposableObject) {
                const TV* view = _view.Get();
                throw rx::ObjectDisposedException(
                    view ? view->gameObject()->name() : std::string("(destroyed view)"),
                    "The link to the model " + Describe(_model) + " is already disposed.");
            }
            rx::Disposable disposable = std::move(*_disposableObject);
            _disposableObject.reset();
            disposable.Dispose();
        }

    protected:
        void SetView(TV* view) { _view = view; }
        // Null once the link is disposed.
        std::optional<rx::Disposable> _disposableObject;

    private:
        friend class CollectionInstantiator;
        engine::Ref<TV> _view;
        TM _model;
        rx::Disposable _membership;  // its entry in the binder's set
    };
    using LinkPtr = std::shared_ptr<Link>;

    CollectionInstantiator() = default;
    CollectionInstantiator(const CollectionInstantiator&) = delete;
    CollectionInstantiator& operator=(const CollectionInstantiator&) = delete;
    virtual ~CollectionInstantiator() {
        if (_disposables.IsDisposed()) return;
        try {
            Dispose();
        } catch (const std::exception& error) {
            engine::Debug::LogException(error);
        }
    }

    const std::vector<LinkPtr>& Links() const { return _links; }
    ReactiveModifyState ModifyState() const { return _modifyState; }

    // Reuses the container's children in order (copies of child 0 when they run out),
    // hides the children left over, then follows the collection.
    void UpdateAndSubscribeReactive(engine::Transform& container,
                                    const rx::ReactiveCollection<TM>& collection, Connector connector) {
        if (container.childCount() == 0) CollectionInstantiator<>::ThrowEmptyContainer(container);
        auto binding = MakeBinding(container, nullptr, std::move(connector));
        const int childrenAtStart = container.childCount();
        TV* templateView = CollectionInstantiator<>::ViewOf<TV>(*container.GetChild(0));
        // A copy: a connector may change the collection while it is bound.
        const std::vector<TM> models = collection.Items();
        for (const TM& model : models) ReuseAndAddLink(container, *templateView, model, binding->connector);
        for (int i = static_cast<int>(models.size()); i < childrenAtStart && i < container.childCount(); ++i)
            container.GetChild(i)->gameObject()->SetActive(false);

        _disposables.Add(
            collection.ObserveRemove().Subscribe([this, binding](const rx::CollectionRemoveEvent<TM>& e) {
                if (HasLink(e.Index)) RemoveLinkForUpdate(e.Index);
            }));
        _disposables.Add(
            collection.ObserveAdd().Subscribe([this, binding](const rx::CollectionAddEvent<TM>& e) {
                ReuseFromFirstChild(*binding, e.Value);
            }));
        SubscribeMove(collection);
        _disposables.Add(
            collection.ObserveReplace().Subscribe([this, binding](const rx::CollectionReplaceEvent<TM>& e) {
                ReplaceLink(e.Index, e.NewValue, binding->connector, ReactiveModifyState::Replace);
            }));
        _disposables.Add(collection.ObserveReset().Subscribe([this, binding](rx::Unit) {
            while (!_links.empty()) RemoveLinkForUpdate(0);
        }));
    }

    // The same for a dictionary, in its enumeration order; children beyond the entries
    // keep their state.
    void UpdateAndSubscribeReactive(engine::Transform& container,
                                    const rx::ReactiveDictionary<std::string, TM>& dictionary,
                                    Connector connector) {
        if (container.childCount() == 0) CollectionInstantiator<>::ThrowEmptyContainer(container);
        auto binding = MakeBinding(container, nullptr, std::move(connector));
        TV* templateView = CollectionInstantiator<>::ViewOf<TV>(*container.GetChild(0));
        const auto entries = Entries(dictionary);
        for (const auto& [key, model] : entries) {
            const int position = static_cast<int>(binding->keyIndex.size());
            ReuseAndAddLink(container, *templateView, model, binding->connector);
            binding->keyIndex[key] = position;
        }
        if (entries.empty()) container.GetChild(0)->gameObject()->SetActive(false);

        _disposables.Add(dictionary.ObserveRemove().Subscribe(
            [this, binding](const rx::DictionaryRemoveEvent<std::string, TM>& e) {
                RemoveKey(*binding, e.Key, true);
            }));
        _disposables.Add(dictionary.ObserveAdd().Subscribe(
            [this, binding](const rx::DictionaryAddEvent<std::string, TM>& e) {
                const int position = static_cast<int>(binding->keyIndex.size());
                ReuseFromFirstChild(*binding, e.Value);
                binding->keyIndex[e.Key] = position;
            }));
        SubscribeKeyReplace(dictionary, binding);
        _disposables.Add(dictionary.ObserveReset().Subscribe([this, binding](rx::Unit) {
            binding->keyIndex.clear();
            while (!_links.empty()) RemoveLinkForUpdate(0);
        }));
    }

    // A new copy of the template per model, now and for every later addition; removed
    // models take their views with them.
    void AppendAndSubscribeReactive(engine::Transform& container, const TV& templateView,
                                    const rx::ReactiveCollection<TM>& collection, Connector connector) {
        auto binding = MakeBinding(container, &templateView, std::move(connector));
        Append(container, templateView, collection.Items(), binding->connector);

        _disposables.Add(
            collection.ObserveRemove().Subscribe([this, binding](const rx::CollectionRemoveEvent<TM>& e) {
                if (HasLink(e.Index)) RemoveLink(e.Index);
            }));
        _disposables.Add(
            collection.ObserveAdd().Subscribe([this, binding](const rx::CollectionAddEvent<TM>& e) {
                CreateAndAddLink(*binding->container, *binding->templateView, e.Value, binding->connector);
            }));
        SubscribeMove(collection);
        _disposables.Add(
            collection.ObserveReplace().Subscribe([this, binding](const rx::CollectionReplaceEvent<TM>& e) {
                ReplaceLink(e.Index, e.NewValue, binding->connector, ReactiveModifyState::None);
            }));
        _disposables.Add(collection.ObserveReset().Subscribe([this, binding](rx::Unit) {
            while (!_links.empty()) RemoveLink(0);
        }));
    }

    void AppendAndSubscribeReactive(engine::Transform& container, const TV& templateView,
                                    const rx::ReactiveDictionary<std::string, TM>& dictionary,
                                    Connector connector) {
        auto binding = MakeBinding(container, &templateView, std::move(connector));
        for (const auto& [key, model] : Entries(dictionary)) {
            const int position = static_cast<int>(binding->keyIndex.size());
            CreateAndAddLink(container, templateView, model, binding->connector);
            binding->keyIndex[key] = position;
        }

        _disposables.Add(dictionary.ObserveRemove().Subscribe(
            [this, binding](const rx::DictionaryRemoveEvent<std::string, TM>& e) {
                RemoveKey(*binding, e.Key, false);
            }));
        _disposables.Add(dictionary.ObserveAdd().Subscribe(
            [this, binding](const rx::DictionaryAddEvent<std::string, TM>& e) {
                const int position = static_cast<int>(binding->keyIndex.size());
                CreateAndAddLink(*binding->container, *binding->templateView, e.Value, binding->connector);
                binding->keyIndex[e.Key] = position;
            }));
        SubscribeKeyReplace(dictionary, binding);
        _disposables.Add(dictionary.ObserveReset().Subscribe([this, binding](rx::Unit) {
            binding->keyIndex.clear();
            while (!_links.empty()) RemoveLink(0);
        }));
    }

    // One new copy and link per model.
    template <std::ranges::input_range R>
    void Append(engine::Transform& container, const TV& templateView, const R& models,
                const Connector& connector) {
        const std::vector<TM> items(std::ranges::begin(models), std::ranges::end(models));
        for (const TM& model : items) CreateAndAddLink(container, templateView, model, connector);
    }

    // Destroys every view, then disposes.
    void Clear() {
        while (!_links.empty()) RemoveLink(0);
        Dispose();
    }

    // Releases every link and every subscription to the bound collection; the views stay
    // as they are. A second time is an error.
    virtual void Dispose() {
        if (_disposables.IsDisposed()) throw rx::ObjectDisposedException("CollectionInstantiator");
        _disposables.Clear();
        _disposables.Dispose();
    }

protected:
    void SetLinks(std::vector<LinkPtr> links) { _links = std::move(links); }

    // Links the model to the first child that is not a bound view (shown again), or to a
    // new copy of the template when every child is bound.
    void ReuseAndAddLink(engine::Transform& container, const TV& templateView, const TM& model,
                         const Connector& connector) {
        const StateScope scope(_modifyState, ReactiveModifyState::Add);
        if (static_cast<int>(_links.size()) < container.childCount()) {
            for (int i = 0; i < container.childCount(); ++i) {
                engine::Transform* child = container.GetChild(i);
                if (IsBoundViewAt(i, *child)) continue;
                engine::GameObject* object = child->gameObject();
                TV* view = CollectionInstantiator<>::ViewOf<TV>(*child);
                const bool wasActive = object->activeSelf();
                object->SetActive(true);
                rx::Disposable subscriptions;
                try {
                    subscriptions = connector(view, model);
                } catch (...) {
                    // The child goes back to being a free one.
                    if (object->IsAlive() && !wasActive) object->SetActive(false);
                    throw;
                }
                AddLink(view, model, std::move(subscriptions));
                return;
            }
        }
        CreateAndAddLink(container, templateView, model, connector);
    }

    // Links the model to a new copy of the template, appended to the container.
    void CreateAndAddLink(engine::Transform& container, const TV& templateView, const TM& model,
                          const Connector& connector) {
        TV* copy = engine::Object::Instantiate(&templateView, &container);
        engine::GameObject* object = copy->gameObject();
        if (!object->activeSelf()) object->SetActive(true);
        rx::Disposable subscriptions;
        try {
            subscriptions = connector(copy, model);
        } catch (...) {
            // No link for this model, and no unbound copy among the bound views.
            if (object->IsAlive()) engine::Object::Destroy(object);
            throw;
        }
        AddLink(copy, model, std::move(subscriptions));
    }

    // Destroys the link's view (its followers move up at once) and releases the link.
    void RemoveLink(int index) { RemoveAt(index, false); }

    // As RemoveLink, except that the only remaining view is hidden and stays as child 0.
    void RemoveLinkForUpdate(int index) { RemoveAt(index, _links.size() == 1); }

    rx::CompositeDisposable _disposables;

private:
    struct Binding {
        engine::Ref<engine::Transform> container;
        engine::Ref<const TV> templateView;
        Connector connector;
        std::map<std::string, int> keyIndex;
    };

    class StateScope {
    public:
        StateScope(ReactiveModifyState& state, ReactiveModifyState value) : _state(state) { _state = value; }
        ~StateScope() { _state = ReactiveModifyState::None; }
        StateScope(const StateScope&) = delete;
        StateScope& operator=(const StateScope&) = delete;

    private:
        ReactiveModifyState& _state;
    };

    static std::shared_ptr<Binding> MakeBinding(engine::Transform& container, const TV* templateView,
                                                Connector connector) {
        auto binding = std::make_shared<Binding>();
        binding->container = &container;
        binding->templateView = templateView;
        binding->connector = std::move(connector);
        return binding;
    }

    static std::vector<std::pair<std::string, TM>> Entries(
        const rx::ReactiveDictionary<std::string, TM>& dictionary) {
        return {dictionary.begin(), dictionary.end()};
    }

    static std::string Describe(const TM& model) {
        if constexpr (requires(std::ostream & out) { out << model; }) {
            std::ostringstream out;
            out << model;
            return out.str();
        } else {
            return std::string("of type ") + typeid(TM).name();
        }
    }

    bool HasLink(int index) const { return index >= 0 && index < static_cast<int>(_links.size()); }

    bool IsBoundViewAt(int position, const engine::Transform& child) const {
        if (position >= static_cast<int>(_links.size())) return false;
        const TV* view = _links[static_cast<std::size_t>(position)]->View();
        return view && view->transform() == &child;
    }

    // The connector runs before the view is named after its link index and before the link
    // is registered.
    void AddLink(TV* view, const TM& model, rx::Disposable subscriptions) {
        if (view->IsAlive()) view->gameObject()->SetName(std::to_string(_links.size()));
        _links.push_back(Register(view, model, std::move(subscriptions)));
    }

    LinkPtr Register(TV* view, const TM& model, rx::Disposable subscriptions) {
        auto link = std::make_shared<Link>(view, model, std::move(subscriptions));
        link->_membership = rx::Disposable::Create([link] { link->Dispose(); });
        _disposables.Add(link->_membership);
        return link;
    }

    void ReuseFromFirstChild(Binding& binding, const TM& model) {
        engine::Transform& container = *binding.container;
        if (container.childCount() == 0) CollectionInstantiator<>::ThrowEmptyContainer(container);
        ReuseAndAddLink(container, *CollectionInstantiator<>::ViewOf<TV>(*container.GetChild(0)), model,
                        binding.connector);
    }

    void RemoveAt(int index, bool hideInstead) {
        LinkPtr link = _links.at(static_cast<std::size_t>(index));
        if (TV* view = link->View()) {
            if (hideInstead)
                view->gameObject()->SetActive(false);
            else
                engine::Object::Destroy(view->gameObject());
        }
        // Out of the list first, so the binder stays consistent whatever the release does;
        // found again, because the view's own destruction may have changed the list.
        std::erase(_links, link);
        _disposables.Remove(link->_membership);
    }

    void ReplaceLink(int index, const TM& model, const Connector& connector, ReactiveModifyState state) {
        if (!HasLink(index)) return;
        const StateScope scope(_modifyState, state);
        LinkPtr old = _links[static_cast<std::size_t>(index)];
        TV* view = old->View();
        _disposables.Remove(old->_membership);
        if (!view) {
            // Nothing to fill: the view was destroyed behind the binder's back.
            Put(old, Register(nullptr, model, rx::Disposable::Empty()));
            return;
        }
        rx::Disposable subscriptions;
        try {
            subscriptions = connector(view, model);
        } catch (...) {
            // The position keeps a (released) link, so link index and child position agree.
            Put(old, Register(view, model, rx::Disposable::Empty()));
            throw;
        }
        Put(old, Register(view, model, std::move(subscriptions)));
    }

    // The new link takes the old one's place, wherever a callback has moved it; with the
    // old one gone the new one is released at once.
    void Put(const LinkPtr& old, const LinkPtr& replacement) {
        auto it = std::find(_links.begin(), _links.end(), old);
        if (it != _links.end()) {
            *it = replacement;
            return;
        }
        _disposables.Remove(replacement->_membership);
    }

    void RemoveKey(Binding& binding, const std::string& key, bool forUpdate) {
        auto it = binding.keyIndex.find(key);
        if (it == binding.keyIndex.end()) return;
        const int index = it->second;
        binding.keyIndex.erase(it);
        for (auto& [other, position] : binding.keyIndex)
            if (position > index) --position;
        if (!HasLink(index)) return;
        if (forUpdate)
            RemoveLinkForUpdate(index);
        else
            RemoveLink(index);
    }

    void SubscribeMove(const rx::ReactiveCollection<TM>& collection) {
        _disposables.Add(collection.ObserveMove().Subscribe([this](const rx::CollectionMoveEvent<TM>& e) {
            if (!HasLink(e.OldIndex) || !HasLink(e.NewIndex)) return;
            LinkPtr link = _links[static_cast<std::size_t>(e.OldIndex)];
            if (TV* view = link->View()) view->transform()->SetSiblingIndex(e.NewIndex);
            _links.erase(_links.begin() + e.OldIndex);
            _links.insert(_links.begin() + e.NewIndex, std::move(link));
        }));
    }

    void SubscribeKeyReplace(const rx::ReactiveDictionary<std::string, TM>& dictionary,
                             const std::shared_ptr<Binding>& binding) {
        _disposables.Add(dictionary.ObserveReplace().Subscribe(
            [this, binding](const rx::DictionaryReplaceEvent<std::string, TM>& e) {
                auto it = binding->keyIndex.find(e.Key);
                if (it != binding->keyIndex.end())
                    ReplaceLink(it->second, e.NewValue, binding->connector, ReactiveModifyState::None);
            }));
    }

    std::vector<LinkPtr> _links;
    ReactiveModifyState _modifyState = ReactiveModifyState::None;
};
