#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"

// Decides which windows are open. Features queue a window's (inactive) object with
// ShowWindow; once a frame, after the late updates, the manager opens what may open above
// the current top window, keeps the open ones on a stack, pops a window when it closes,
// closes the top window on Escape and forgets everything on a scene load.
class WindowsService : public engine::Singleton<WindowsService> {
public:
    static constexpr int ZERO_LEVEL = 0;
    static constexpr int FIRST_LEVEL = 1;
    static constexpr int SECOND_LEVEL = 2;

    class WindowDescription {
    public:
        // The object name of the window this one may open under; empty: under any window
        // (and a root candidate).
        std::string Parent;
        int Level = 0;
        bool IsModal = false;
        engine::Ref<engine::GameObject> Instance;

        std::string ToString() const;
    };

    ~WindowsService();

    // Queues the window; a window already queued or open is ignored. Force puts it first
    // among the waiting windows of its level. The object is activated by a later pass.
    void ShowWindow(engine::GameObject* instance, int level, bool isModal = false, std::string parent = {},
                    bool force = false);
    // Moves the last queued window of `level` to the front of the queue.
    void ForceShowLastWindow(int level);
    bool HasOpenWindow() const { return !_openStack.empty(); }

    // While set, Escape closes nothing (a message box that answered the key sets it in its
    // Update). Cleared at the end of every late update.
    bool SkipNextEscapeKeyDown = false;

    // Raised after each window close has been applied.
    const rx::Event<>& OnWindowClosed() const { return _onWindowClosed; }

private:
    friend class engine::Singleton<WindowsService>;
    using Description = std::shared_ptr<WindowDescription>;

    WindowsService();

    void LateUpdate();
    void ProccesKey();
    void SceneLoadedHandle();
    void ProcessList();
    void Open(const Description& description);
    // Returns the hook itself, for a close that its watches cannot see.
    std::function<void()> AddCloseHandle(const Description& description);
    // Takes the closed window off the queue and the stack, wherever on the stack it is.
    void CloseLastWindow(const Description& closed);
    bool IsOpen(const Description& description) const;

    std::vector<Description> _list;
    std::vector<Description> _openStack;
    Description _currentWindow;
    bool _isDirty = false;
    rx::CompositeDisposable _disposables;
    rx::CompositeDisposable _engineHooks;
    rx::Event<> _onWindowClosed;
};
