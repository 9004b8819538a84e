/*
 * Keeps windows in a queue and a stack, and opens queued ones in a late-update pass. ShowWindow
 * and CloseLastWindow set _isDirty; LateUpdate then lets ProcessList pick windows and Open
 * activate them. An open window stays in _list as well as in _openStack until CloseLastWindow
 * removes it from both, and _currentWindow follows the top of the stack. Closes are noticed
 * through the hooks AddCloseHandle puts on a window's object, whoever closed it. A scene load
 * drops all of this state.
 */
#include "ui/windows/WindowsService.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/LifecycleTrigger.h"
#include "engine/core/SceneManager.h"
#include "rx/MainThreadScheduler.h"
#include "rx/Observable.h"
#include "ui/windows/VWindowAnimation.h"

using engine::GameObject;

std::string WindowsService::WindowDescription::ToString() const {
    const GameObject* object = Instance.Get();
    return "Level: " + std::to_string(Level) + "; IsModal: " + (IsModal ? "True" : "False") +
           "; Parent: " + Parent + "; Name: " + (object ? object->name() : std::string("null"));
}

WindowsService::WindowsService() {
    _engineHooks.Add(engine::SceneManager::sceneLoaded().Add(
        [this](engine::Scene, engine::LoadSceneMode) { SceneLoadedHandle(); }));
    _engineHooks.Add(rx::MainThread().EveryLateUpdate([this] { LateUpdate(); }));
    // Global every-update work runs after the components' Update, so a message box that
    // answered Escape in its own Update has set the skip flag by now.
    _engineHooks.Add(rx::MainThread().EveryUpdate([this] { ProccesKey(); }));
}

WindowsService::~WindowsService() {
    _engineHooks.Dispose();
    _disposables.Dispose();
}

void WindowsService::ShowWindow(GameObject* instance, int level, bool isModal, std::string parent,
                                bool force) {
    if (!instance) return;
    // Open windows are still in _list, so this search covers them too.
    const bool known = std::any_of(_list.begin(), _list.end(),
                                   [&](const Description& d) { return d->Instance == instance; });
    if (known) return;
    auto description = std::make_shared<WindowDescription>();
    description->Parent = std::move(parent);
    description->Level = level;
    description->IsModal = isModal;
    description->Instance = instance;
    _list.push_back(description);
    if (force) ForceShowLastWindow(level);
    _isDirty = true;
}

void WindowsService::ForceShowLastWindow(int level) {
    auto it =
        std::find_if(_list.rbegin(), _list.rend(), [&](const Description& d) { return d->Level == level; });
    if (it == _list.rend()) return;
    Description description = *it;
    // A reverse iterator's base lies one element further on, hence std::next. With levels [1, 2,
    // 1] and level 1 asked for, the third entry moves to the front.
    _list.erase(std::next(it).base());
    _list.insert(_list.begin(), std::move(description));
    _isDirty = true;
}

void WindowsService::LateUpdate() {
    if (_isDirty) {
        // Reset before the pass, so that a window queued or closed during it asks for another pass
        // next frame.
        _isDirty = false;
        // A queued window whose object is gone can never open.
        std::erase_if(_list, [&](const Description& d) { return !d->Instance && !IsOpen(d); });
        if (!_list.empty()) ProcessList();
    }
    // Cleared also when nothing changed, so one answered key press never leaves Escape dead.
    SkipNextEscapeKeyDown = false;
}

void WindowsService::ProccesKey() {
    if (_openStack.empty() || SkipNextEscapeKeyDown) return;
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    GameObject* top = _openStack.back()->Instance.Get();
    if (!top) return;
    // A top window without an animation ignores Escape.
    if (auto* animation = top->GetComponent<VWindowAnimation>()) animation->CloseHandle();
}

void WindowsService::SceneLoadedHandle() {
    _list.clear();
    _openStack.clear();
    // Drops the old windows' hooks, so their later destruction raises no OnWindowClosed; unlike
    // Dispose, Clear leaves the container ready for new hooks.
    _disposables.Clear();
    _currentWindow.reset();
    _isDirty = false;
}

void WindowsService::ProcessList() {
    // Repeats because a window may close while it wakes, which empties _currentWindow again. Level
    // plays no part here: the first parentless entry opens, even a level 2 ahead of a level 0.
    while (!_currentWindow) {
        auto root = std::find_if(_list.begin(), _list.end(),
                                 [](const Description& d) { return d->Parent.empty() && d->Instance; });
        if (root == _list.end()) {
            engine::Debug::LogWarning("Try to open window with parent while no one is opened! win.count: " +
                                      std::to_string(_list.size()));
            return;
        }
        Open(*root);
    }

    if (_currentWindow->IsModal) return;

    bool opened = true;
    while (opened && _currentWindow) {
        opened = false;
        // A copy, because Open may replace _currentWindow.
        const Description top = _currentWindow;
        GameObject* topObject = top->Instance.Get();
        if (!topObject) return;
        const std::string topName = topObject->name();
        for (std::size_t i = 0; i < _list.size(); ++i) {
            const Description candidate = _list[i];
            if (candidate == top || !candidate->Instance) continue;
            const bool underTop = candidate->Parent.empty() || candidate->Parent == topName;
            // The level must be strictly higher: over a level 1 window, level 2 opens and another
            // level 1 waits. Levels therefore rise along the stack, which also keeps open entries
            // still in _list from being opened twice.
            if (underTop && candidate->Level > top->Level) {
                Open(candidate);
                opened = true;
                break;
            }
        }
    }
}

void WindowsService::Open(const Description& description) {
    // The state and the hook come before SetActive, since a window that closes while waking must
    // already be found on the stack.
    _currentWindow = description;
    _openStack.push_back(description);
    const std::function<void()> close = AddCloseHandle(description);
    GameObject* object = description->Instance.Get();
    if (!object) return;
    object->SetActive(true);
    // A window that destroyed itself, or (without animation) switched itself off, while it
    // woke was never seen active by its hook, yet it has closed. The hook fires once.
    if (!close) return;
    if (!object->IsAlive() || (!object->activeSelf() && !object->GetComponent<VWindowAnimation>())) close();
}

std::function<void()> WindowsService::AddCloseHandle(const Description& description) {
    GameObject* object = description->Instance.Get();
    if (!object) return nullptr;
    auto hook = std::make_shared<rx::Disposable>();
    std::weak_ptr<WindowDescription> weak = description;
    auto fire = [this, hook, weak] {
        // One close can give two signals, such as OnClosed and then the destruction; the first
        // disposes the hook, so the second stops here.
        if (hook->IsEmpty() || hook->IsDisposed()) return;
        _disposables.Remove(*hook);
        if (Description closed = weak.lock()) CloseLastWindow(closed);
    };

    std::vector<rx::Disposable> watches;
    engine::LifecycleTrigger& trigger = engine::LifecycleTrigger::Of(*object);
    // For an animated window, deactivating the object alone does not count as a close.
    if (auto* animation = object->GetComponent<VWindowAnimation>()) {
        watches.push_back(animation->OnClosed().Add(fire));
        // A window destroyed without its closing animation is closed all the same.
        watches.push_back(trigger.OnDestroyAsObservable().Subscribe([fire](rx::Unit) { fire(); }));
    } else {
        watches.push_back(trigger.OnDisableAsObservable().Subscribe([fire](rx::Unit) { fire(); }));
    }
    *hook = rx::Disposable::Create([watches] {
        for (const auto& watch : watches) watch.Dispose();
    });
    _disposables.Add(*hook);
    return fire;
}

void WindowsService::CloseLastWindow(const Description& closed) {
    std::erase(_list, closed);
    std::erase(_openStack, closed);
    // Closing B in the stack [A, B, C] leaves C current. The new top is set before the event, so
    // listeners see the state after the close.
    _currentWindow = _openStack.empty() ? nullptr : _openStack.back();
    _onWindowClosed.Raise();
    _isDirty = true;
}

bool WindowsService::IsOpen(const Description& description) const {
    return std::find(_openStack.begin(), _openStack.end(), description) != _openStack.end();
}
