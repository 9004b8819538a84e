#pragma once

#include <functional>
#include <ranges>
#include <string>
#include <type_traits>
#include <vector>

#include "core/errors/ArgumentException.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// Binding of models to the children of a container whose child 0 is the template. The
// binder over reactive collections is CollectionInstantiator<TV, TM>
// (ui/CollectionInstantiatorBinder.h); CollectionInstantiator<> holds the one-shot
// operations. Children that are not needed are hidden and reused, never destroyed.
template <class TV = void, class TM = void>
class CollectionInstantiator;

template <>
class CollectionInstantiator<void, void> {
public:
    // Why the binder is calling a connector.
    enum class ReactiveModifyState { None = 0, Add = 1, Replace = 2 };

    template <class T, class M>
    using Connector = std::type_identity_t<std::function<void(T*, const M&)>>;

    // `count` new copies of the template in the container, each named after its copy
    // name and its number, shown.
    template <class T>
    static std::vector<T*> Generate(engine::Transform& container, const T& templateView, int count) {
        std::vector<T*> views;
        for (int i = 0; i < count; ++i) {
            T* copy = engine::Object::Instantiate(&templateView, &container);
            copy->gameObject()->SetName(copy->gameObject()->name() + std::to_string(i));
            Show(*copy->gameObject());
            views.push_back(copy);
        }
        return views;
    }

    // One new copy per model, each handed to the connector with its model.
    template <class T, std::ranges::input_range R>
    static std::vector<T*> Append(engine::Transform& container, const T& templateView, const R& models,
                                  Connector<T, std::ranges::range_value_t<R>> connector) {
        const std::vector<std::ranges::range_value_t<R>> items(std::ranges::begin(models),
                                                               std::ranges::end(models));
        std::vector<T*> views = Generate(container, templateView, static_cast<int>(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) connector(views[i], items[i]);
        return views;
    }

    // Children 0 to n-1 bound to the n models (copies of child 0 made when there are too
    // few), the rest hidden. A null connector only shows and hides.
    template <class T, std::ranges::input_range R>
    static std::vector<T*> Update(engine::Transform& container, const R& models,
                                  Connector<T, std::ranges::range_value_t<R>> connector = nullptr) {
        if (container.childCount() == 0) ThrowEmptyContainer(container);
        const std::vector<std::ranges::range_value_t<R>> items(std::ranges::begin(models),
                                                               std::ranges::end(models));
        const int n = static_cast<int>(items.size());
        if (container.childCount() < n)
            Generate(container, *ViewOf<T>(*container.GetChild(0)), n - container.childCount());
        else
            for (int i = n; i < container.childCount(); ++i)
                container.GetChild(i)->gameObject()->SetActive(false);

        std::vector<T*> views;
        for (int i = 0; i < n; ++i) {
            T* view = ViewOf<T>(*container.GetChild(i));
            views.push_back(view);
            Show(*view->gameObject());
            if (connector) connector(view, items[static_cast<std::size_t>(i)]);
        }
        return views;
    }

    // The same over a fixed set of views.
    template <class T, std::ranges::input_range R>
    static std::vector<T*> Update(const std::vector<T*>& fixViews, const R& models,
                                  Connector<T, std::ranges::range_value_t<R>> connector = nullptr) {
        if (fixViews.empty()) throw ArgumentException("Container is empty. Need at least one child element.");
        const std::vector<std::ranges::range_value_t<R>> items(std::ranges::begin(models),
                                                               std::ranges::end(models));
        if (fixViews.size() < items.size())
            throw ArgumentException("Container have small elements.", "fixViews");
        for (T* view : fixViews)
            if (!view) throw ArgumentException("A view of the container is missing.", "fixViews");
        for (std::size_t i = items.size(); i < fixViews.size(); ++i)
            fixViews[i]->gameObject()->SetActive(false);
        std::vector<T*> views;
        for (std::size_t i = 0; i < items.size(); ++i) {
            views.push_back(fixViews[i]);
            Show(*fixViews[i]->gameObject());
            if (connector) connector(fixViews[i], items[i]);
        }
        return views;
    }

    // Shows the object when it is not active in the scene.
    static void Show(engine::GameObject& object);
    [[noreturn]] static void ThrowEmptyContainer(const engine::Transform& container);
    [[noreturn]] static void ThrowMissingView(const engine::Transform& child);

    // The child's view; an argument error when it carries none.
    template <class T>
    static T* ViewOf(const engine::Transform& child) {
        T* view = child.GetComponent<T>();
        if (!view) ThrowMissingView(child);
        return view;
    }
};
