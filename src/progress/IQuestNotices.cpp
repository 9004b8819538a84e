#include "progress/IQuestNotices.h"

#include <utility>

#include "engine/core/Singletons.h"

namespace {
struct NoticesState {
    std::shared_ptr<IQuestNotices> notices;
    std::function<void()> create;
};
}  // namespace

void IQuestNotices::Install(std::shared_ptr<IQuestNotices> notices) {
    engine::ResettableState<NoticesState>().notices = std::move(notices);
}

std::shared_ptr<IQuestNotices> IQuestNotices::Installed() {
    auto& state = engine::ResettableState<NoticesState>();
    if (!state.notices && state.create) {
        // Taken first: a creator that asks for the service while it is being made finds none
        // instead of running again.
        const auto create = std::exchange(state.create, nullptr);
        create();
    }
    return engine::ResettableState<NoticesState>().notices;
}

void IQuestNotices::SetCreator(std::function<void()> create) {
    engine::ResettableState<NoticesState>().create = std::move(create);
}
