/*
 * Lets a component answer for its game object: name, tag, transform and messages go there, with a
 * fallback while it has none. It also holds disposables until DisposeAll and has the lifecycle
 * refreshed when the enabled flag changes.
 */
#include "engine/core/Component.h"

#include "engine/core/Transform.h"
#include "engine/core/detail/Lifecycle.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const {
    return _gameObject ? _gameObject->transform() : nullptr;
}

const std::string& Component::name() const {
    return _gameObject ? _gameObject->name() : Object::name();
}

void Component::SetName(std::string name) {
    if (_gameObject)
        _gameObject->SetName(std::move(name));
    else
        Object::SetName(std::move(name));
}

const std::string& Component::tag() const {
    // Static because a reference to it is returned.
    static const std::string untagged = "Untagged";
    return _gameObject ? _gameObject->tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const {
    return this->tag() == tag;
}

void Component::SendMessage(std::string_view message, const std::any& argument,
                            SendMessageOptions options) const {
    // Without a game object the message is dropped, whatever the options say.
    if (_gameObject) _gameObject->SendMessage(message, argument, options);
}

void Component::AddDisposable(rx::Disposable disposable) {
    // Once destruction has begun, a late arrival is disposed at once instead of joining a list
    // that may already have been emptied.
    if (!IsAlive() || _destroying) {
        disposable.Dispose();
        return;
    }
    _disposables.Add(std::move(disposable));
}

void Component::Visit(Visitor&) {}

void Component::EnabledChanged() {
    detail::Lifecycle::Refresh(*this);
}

void Component::DisposeAll() {
    _disposables.DisposeAll();
}

}  // namespace engine
