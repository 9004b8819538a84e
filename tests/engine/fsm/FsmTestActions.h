#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"
#include "engine/fsm/FsmStateAction.h"

namespace engine::testing {

// Writes "enter <tag>", "update <tag>" and "exit <tag>" to a shared log; can finish on
// enter and send an event on enter.
class LogAction : public FsmAction<LogAction> {
public:
    LogAction(std::vector<std::string>* log, std::string tag, bool finish = true, std::string send = {})
        : _log(log), _tag(std::move(tag)), _finish(finish), _send(std::move(send)) {}

    void OnEnter() override {
        _log->push_back("enter " + _tag);
        if (!_send.empty()) SendEvent(_send);
        if (_finish) Finish();
    }
    void OnUpdate() override { _log->push_back("update " + _tag); }
    void OnExit() override { _log->push_back("exit " + _tag); }

private:
    std::vector<std::string>* _log;
    std::string _tag;
    bool _finish;
    std::string _send;
};

// Runs the test's own code on enter and on exit, the way game code called from an action
// would; finishes on enter unless told otherwise.
class HookAction : public FsmAction<HookAction> {
public:
    using Hook = std::function<void(HookAction&)>;
    explicit HookAction(Hook enter, Hook exit = {}, bool finish = true)
        : _enter(std::move(enter)), _exit(std::move(exit)), _finish(finish) {}

    void OnEnter() override {
        if (_enter) _enter(*this);
        if (_finish) Finish();
    }
    void OnExit() override {
        if (_exit) _exit(*this);
    }

private:
    Hook _enter;
    Hook _exit;
    bool _finish;
};

}  // namespace engine::testing
