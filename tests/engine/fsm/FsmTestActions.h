#pragma once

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

}  // namespace engine::testing
