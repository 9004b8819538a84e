/*
 * Gives the quest managers their common life cycle and tools. Start subscribes to quest changes
 * and runs the first check; every later change runs the derived class's Check again while the
 * component is active. The checks read quest states and stored flags, then show splashes or arm
 * window parts found below the default canvas. DestroyManager ends this cycle.
 */
#include "tutorial/quests/QuestTutorialManager.h"

#include <typeinfo>

#include "core/storage/DataStorageService.h"
#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/WhileAlive.h"
#include "net/api/ParseException.h"
#include "progress/QuestsCacheService.h"
#include "tutorial/TutorialContainer.h"
#include "tutorial/TutorialManager.h"
#include "ui/windows/CanvasFinder.h"

// Absent is kept apart from Open, so a check that waits for Open does nothing while the cache
// lacks the quest.
QuestTutorialManager::QuestState QuestTutorialManager::MissionState(const std::string& questId) {
    for (const auto& quest : QuestsCacheService::Instance().MissionQuestItems())
        if (quest && quest->Qid == questId) return quest->IsCompleted ? QuestState::Done : QuestState::Open;
    return QuestState::Absent;
}

// A daily quest that is not held gives false for either completion, so a false answer for true
// does not mean that the quest is open.
bool QuestTutorialManager::HoldsDaily(const std::string& questId, bool completed) {
    for (const auto& quest : QuestsCacheService::Instance().DailyQuestItems())
        if (quest && quest->Qid == questId) return quest->IsCompleted == completed;
    return false;
}

bool QuestTutorialManager::ReadFlag(const std::string& key) {
    const std::optional<std::string> text = DataStorageService::Instance().GetText(key, false);
    if (!text || text->empty()) return false;
    try {
        // Tried as a boolean first; a value that this read rejects is read again as a number,
        // where 1 gives true and 0 gives false.
        return DataStorageService::Instance().Get<bool>(key, false, false);
    } catch (const ParseException&) {
    }
    // A container's shown flag is a number.
    try {
        return DataStorageService::Instance().Get<double>(key, 0.0, false) != 0.0;
    } catch (const ParseException& e) {
        engine::Debug::LogWarning(CompositeFormat::Format(TutorialContainer::UNREADABLE_FLAG_WARNING,
                                                          {key, std::string(e.what())}));
        return false;
    }
}

void QuestTutorialManager::WriteFlag(const std::string& key) {
    DataStorageService::Instance().Set<bool>(key, true, false);
}

void QuestTutorialManager::Start() {
    // Subscribed before the first check, so a DestroyManager inside that check already finds the
    // subscription in _lifetime.
    _lifetime.Add(QuestsCacheService::Instance().OnQuestsChanged().Add(
        engine::WhileAlive(this, [](QuestTutorialManager& me) { me.RunCheck(); })));
    RunCheck();
}

void QuestTutorialManager::RunCheck() {
    if (isActiveAndEnabled()) Check();
}

void QuestTutorialManager::OnDestroy() {
    _lifetime.Dispose();
}

const std::string& QuestTutorialManager::SceneName() const {
    static const std::string none;
    const engine::Scene scene = gameObject()->scene();
    // An invalid scene has an empty name, which equals neither TOWN nor MAP.
    return scene.IsValid() ? scene.name() : none;
}

void QuestTutorialManager::Show(const TutorialSplashInfo& splash) {
    engine::Transform* container = Part(TutorialContainer::TUTORIALS_CONTAINER);
    TutorialManager::Instance()->ShowSplashes(splash, container);
}

void QuestTutorialManager::Once(const std::string& flag, const TutorialSplashInfo& splash) {
    if (ReadFlag(flag)) return;
    Show(splash);
    // Written in the same call as the splash, so the check of the next quest change does not show
    // it again.
    WriteFlag(flag);
}

engine::Transform* QuestTutorialManager::Part(const std::string& path) {
    engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
    return canvas ? canvas->transform()->Find(path) : nullptr;
}

void QuestTutorialManager::Warn(const std::string& missing) const {
    engine::Debug::LogWarning(
        CompositeFormat::Format(MISSING_WARNING, {engine::ShortTypeName(typeid(*this)), missing}));
}

TutorialContainer* QuestTutorialManager::Arm(const std::string& path,
                                             std::vector<TutorialSplashInfo> splashes,
                                             const std::string& nameFirst) {
    engine::Transform* part = Part(path);
    if (!part) {
        Warn(path);
        return nullptr;
    }
    auto* container = part->gameObject()->AddComponent<TutorialContainer>();
    if (!container) return nullptr;
    // The reference goes null if naming the container destroys it; the set is then not given to a
    // dead component.
    const engine::Ref<TutorialContainer> armed(container);
    if (!nameFirst.empty()) container->SetContainerName(nameFirst);
    if (!armed) return nullptr;
    container->SetSplashes(std::move(splashes));
    return container;
}

void QuestTutorialManager::Rearm(TutorialContainer* container) {
    if (!container) return;
    const engine::Ref<TutorialContainer> armed(container);
    // Switching off and on again makes the enable code run for a part that is already open. The
    // container may be destroyed while it is disabled, hence the check before the second call.
    container->SetEnabled(false);
    if (armed) container->SetEnabled(true);
}

void QuestTutorialManager::DestroyManager() {
    // Ends the subscriptions first, so no quest change starts another check. The calling Check
    // still has to return by itself.
    _lifetime.Dispose();
    engine::Object::Destroy(gameObject());
}
