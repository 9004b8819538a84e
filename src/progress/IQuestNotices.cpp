#include "progress/IQuestNotices.h"

#include "engine/core/Singletons.h"

namespace {
struct NoticesState {
    std::shared_ptr<IQuestNotices> notices;
};
}  // namespace

void IQuestNotices::Install(std::shared_ptr<IQuestNotices> notices) {
    engine::ResettableState<NoticesState>().notices = std::move(notices);
}

std::shared_ptr<IQuestNotices> IQuestNotices::Installed() {
    return engine::ResettableState<NoticesState>().notices;
}
