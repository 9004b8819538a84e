/*
 * Keeps a window's splash set on the TutorialManager stack between enable and disable, and asks
 * for it to be shown when the stored flag reads as not shown. Awake resolves the manager, the
 * target transform and the name, so it has to run before OnEnable pushes the set and builds the
 * flag key from that name. The id returned by Push stays in _splashesId until OnDisable pops it.
 */
#include "tutorial/TutorialContainer.h"

#include "core/storage/DataStorageService.h"
#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "net/api/ParseException.h"
#include "tutorial/TutorialManager.h"
#include "ui/windows/CanvasFinder.h"

void TutorialContainer::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_container", _container);
    visitor.Field("_splashes", _splashes);
    visitor.Field("_containerName", _containerName);
}

void TutorialContainer::Awake() {
    _tutorialManager = engine::Ref<TutorialManager>(TutorialManager::Instance());
    if (!_container) {
        // Without the canvas's tutorials child the splashes go on the default canvas itself.
        if (engine::Canvas* canvas = CanvasFinder::DefaultCanvas())
            _container = engine::Ref<engine::Transform>(canvas->transform()->Find(TUTORIALS_CONTAINER));
    }
    // The name ends the storage key, so it has to be settled before the first flag is read:
    // "Mailbox" gives "TutorialContainer.Mailbox".
    if (_containerName.empty()) _containerName = gameObject()->name();
}

TutorialManager* TutorialContainer::Manager() {
    // A manager made again after the first went: registrations and pops go to the same one.
    if (!_tutorialManager) _tutorialManager = engine::Ref<TutorialManager>(TutorialManager::Instance());
    return _tutorialManager.Get();
}

int TutorialContainer::ReadFlag(const std::string& key) {
    try {
        return DataStorageService::Instance().Get<int>(key, NOT_SHOWN, false);
    } catch (const ParseException& e) {
        // Read as never shown: it is shown once more and the flag written anew.
        engine::Debug::LogWarning(CompositeFormat::Format(UNREADABLE_FLAG_WARNING, {key, e.what()}));
        return NOT_SHOWN;
    }
}

void TutorialContainer::WriteFlag(const std::string& key, int value) {
    DataStorageService::Instance().Set<int>(key, value, false);
}

void TutorialContainer::OnEnable() {
    // No set at all leaves both the stack and the flag untouched.
    const std::optional<std::vector<TutorialSplashInfo>> splashes = GetSplashes();
    if (!splashes) return;
    _splashesId = Manager()->Push(*splashes, _container.Get());
    const std::string key = FlagKey();
    if (ReadFlag(key) != NOT_SHOWN) return;
    // The set just pushed has the highest id, so the top that ShowSplashes takes is this one.
    Manager()->ShowSplashes();
    WriteFlag(key, SHOWN);
}

void TutorialContainer::OnDisable() {
    // The held reference is used and not Manager(), which could create a manager just to pop from
    // it. Popping the default id -1 erases nothing, since ids start at 5000.
    if (TutorialManager* manager = _tutorialManager.Get()) manager->Pop(_splashesId);
    _splashesId = DEFAULT_SPLASHES_ID;
}

void TutorialContainer::ResetIsShownFlag() {
    WriteFlag(FlagKey(), NOT_SHOWN);
}

void TutorialContainer::SetContainerName(std::string name) {
    _containerName = std::move(name);
    if (gameObject()->activeInHierarchy() && _splashesId == DEFAULT_SPLASHES_ID &&
        ReadFlag(FlagKey()) == NOT_SHOWN)
        Manager()->ShowSplashes();
}
