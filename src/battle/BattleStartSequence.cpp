/*
 * Carries a battle from its start signal to the first playable moment while the atom player is
 * held on pause. StartBattleHandle opens a numbered run, and the steps follow one another through
 * LoadTemplate and Then: hero choice, player set-up, PvP intro, field. The pause ends when the
 * view reports the loading screen hidden and the start dialogs are over, or when the resume
 * guard's timer runs out first. SplashHandle holds the same player for a tutorial splash.
 * Callbacks keep only weak pointers to the sequence, so it has to be owned by a shared_ptr.
 */
#include "battle/BattleStartSequence.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "battle/BattlePresenter.h"
#include "battle/CAnimationSystem.h"
#include "battle/ChooseSex.h"
#include "battle/FirstLookTarget.h"
#include "battle/IBattleView.h"
#include "battle/IPauseMenu.h"
#include "core/bundles/AssetBundlesManager.h"
#include "core/caches/BattleCacheService.h"
#include "core/storage/DataStorageService.h"
#include "core/text/LocalizationService.h"
#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/LifecycleTrigger.h"
#include "engine/core/Singletons.h"
#include "engine/core/Transform.h"
#include "engine/fsm/StateMachine.h"
#include "engine/ui/RectTransform.h"
#include "net/ServerConstants.h"
#include "rx/Rx.h"
#include "ui/dialogs/VSplash.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/windows/CanvasFinder.h"
#include "ui/windows/FullscreenCreator.h"

namespace {

// Kept in the engine's resettable state. An empty loader means that LoadTemplate asks
// AssetBundlesManager.
struct LoaderState {
    BattleStartSequence::TemplateLoader loader;
};

// Rethrows the error to read its text. A null pointer, or something thrown that is not a
// std::exception, ends at the fixed text below.
std::string Message(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
    }
    return "unknown failure";
}

void Log(const std::string& text) { engine::Debug::LogWarning("[BattleStartSequence] " + text); }

void HideLoadingScreen() {
    if (VLoadingScreen* screen = VLoadingScreen::Instance()) screen->SetVisible(false);
}

// A copy of an interface template over `parent` (or the default canvas) whose root carries T;
// a template without T is copied and removed again.
template <class T>
T* CreateFullscreen(const engine::GameObject& original, engine::Transform* parent) {
    engine::RectTransform* root = FullscreenCreator::Create<engine::RectTransform>(&original, parent);
    if (!root) throw std::invalid_argument("the template's root is not an interface rectangle");
    T* component = root->gameObject()->GetComponent<T>();
    if (!component) {
        // The copy already hangs in the scene at this point, so it has to go before the throw or
        // it would stay on the canvas.
        engine::Object::Destroy(root->gameObject());
        throw std::invalid_argument("the template " + original.name() + " lacks its view");
    }
    return component;
}

}  // namespace

BattleStartSequence::BattleStartSequence(BattlePresenter& presenter, Scene scene)
    : _presenter(&presenter), _scene(std::move(scene)) {}

BattleStartSequence::~BattleStartSequence() { Stop(); }

// Passing an empty function brings the asset bundles back as the source of templates.
void BattleStartSequence::SetTemplateLoader(TemplateLoader loader) {
    engine::ResettableState<LoaderState>().loader = std::move(loader);
}

// Ends the sequence for good: nothing sets the flag back. The flag comes first, so that a callback
// triggered by the disposals already finds Alive() false. The player's Pause is left as it is.
void BattleStartSequence::Stop() {
    _stopped = true;
    _resumeGuard.Dispose();
    _subscriptions.Dispose();
}

bool BattleStartSequence::Alive() const { return !_stopped && _presenter; }

// Tells whether a step may still act. If a second start raises _run from 1 to 2 while run 1 still
// waits for its template, that answer compares 1 with 2 and is dropped. ANY_RUN skips the
// comparison for work that outlives a restart of the sequence.
bool BattleStartSequence::Live(int run) const { return Alive() && (run == ANY_RUN || run == _run); }

// Only the presence of the key counts, not the value stored under it.
bool BattleStartSequence::HeroChosen() {
    return DataStorageService::Instance().HasKey(ChooseSex::HERO_KEY, false);
}

// Holds are not counted: two of them are undone by a single Resume.
void BattleStartSequence::Hold() {
    _holding = true;
    if (_scene.Player) _scene.Player->Pause = true;
}

// Disposes the guard as well, so a pause taken later is not lifted by an old timer. The reason is
// logged only if the player was really held, which is why the log comes before _holding is
// cleared.
void BattleStartSequence::Resume(const std::string& reason) {
    _resumeGuard.Dispose();
    if (_holding && !reason.empty()) Log("the battle goes on: " + reason);
    _holding = false;
    if (_scene.Player) _scene.Player->Pause = false;
}

void BattleStartSequence::StartBattleHandle() {
    if (!Alive()) return;
    // A new number makes the waiting steps of an earlier start fail their Live check, so two
    // starts do not run side by side.
    const int run = ++_run;
    _resumeGuard.Dispose();
    Hold();
    // With a hero already chosen no template is loaded, and the empty one lets ShowChooseSex pass
    // at once.
    if (HeroChosen()) return StartBattleContinue({});
    const std::weak_ptr<BattleStartSequence> weak = weak_from_this();
    LoadTemplate(CHOOSE_SEX_PATH, [weak, run](Template loaded, const std::string& failure) {
        const auto self = weak.lock();
        if (!self || !self->Live(run)) return;
        // A failed load costs only the hero choice: the empty template travels on and the start
        // continues without it.
        if (!loaded) Log("no hero choice (" + failure + ")");
        self->StartBattleContinue(std::move(loaded));
    });
}

void BattleStartSequence::StartBattleContinue(Template chooseSexTemplate) {
    if (!Alive()) return;
    const int run = _run;
    const std::weak_ptr<BattleStartSequence> weak = weak_from_this();
    // The hero choice is built only after the video step has given its value. If the sequence is
    // gone by then, the empty stream ends the chain without creating a view.
    const rx::Observable<rx::Unit> steps =
        ShowIntroVideo().SelectMany([weak, chooseSexTemplate](rx::Unit) -> rx::Observable<rx::Unit> {
            const auto self = weak.lock();
            if (!self) return rx::Observable<rx::Unit>::Empty();
            return self->ShowChooseSex(chooseSexTemplate);
        });
    Then(steps, run, "the hero choice", [run](BattleStartSequence& self) { self.AfterHeroChoice(run); });
}

// Everything that needs the connect reply happens here, in one pass, before the PvP intro.
void BattleStartSequence::AfterHeroChoice(int run) {
    BattlePresenter* presenter = _presenter.Get();
    const auto& response = presenter->InitializeResponse();
    if (!response) {
        // Without a reply there is nobody to set up and no field to show, so the pause is lifted
        // here; no later step would do it.
        Resume("the battle's connect reply is missing");
        return;
    }
    // Both conditions are needed. An arena battle that is not multiplayer skips the intro and may
    // get the first-look marker instead.
    const bool showPvp = response->BattleType == ServerConstants::BattleTypes::ARENA && response->Multiplayer;
    const SubclassPlayerData* own = presenter->OwnData();
    const SubclassPlayerData* opponent = presenter->OpponentData();
    if (_scene.View)
        _scene.View->SetupPlayers(own ? std::optional(own->User) : std::nullopt, own ? own->PositionInElo : 0,
                                  opponent ? std::optional(opponent->User) : std::nullopt,
                                  opponent ? opponent->PositionInElo : 0);
    // The view, the state machines and the marker are outside code that may stop or restart the
    // sequence within the call. The run is therefore checked again after such calls, before the
    // next step touches anything.
    if (!Live(run)) return;
    engine::StateMachine::BroadcastEvent(CLOUD_ANIM_EVENT);
    if (!Live(run)) return;
    if (!showPvp) SetupPlayFovPetLookIfNeed();
    if (!Live(run)) return;
    HideLoadingScreen();
    if (_scene.View) _scene.View->HideSkillButtons();
    if (!Live(run)) return;
    // When no intro is due the step answers at once, and ShowField runs before this call returns.
    Then(ShowPvpIntro(showPvp), run, "the PvP intro", [run](BattleStartSequence& self) { self.ShowField(run); });
}

void BattleStartSequence::ShowField(int run) {
    // Armed first: the view may report the loading screen hidden within the call.
    ArmResumeGuard();
    BattlePresenter* presenter = _presenter.Get();
    if (presenter->ShowMapCallback) presenter->ShowMapCallback();
    if (!Live(run)) return;
    if (_scene.FirstLook) _scene.FirstLook->ActivateCanvas();
}

// A view that does not report the loading screen hidden would otherwise leave the player paused.
// Unscaled time lets the limit run out even while the game's time scale is zero. The timer is not
// tied to a run; StartBattleHandle disposes it instead.
void BattleStartSequence::ArmResumeGuard() {
    _resumeGuard.Dispose();
    const std::weak_ptr<BattleStartSequence> weak = weak_from_this();
    _resumeGuard = rx::Timer(RESUME_WAIT_LIMIT, rx::TimeKind::Unscaled).Subscribe([weak](std::int64_t) {
        if (const auto self = weak.lock(); self && self->Alive())
            self->Resume("the loading screen was not reported hidden");
    });
}

void BattleStartSequence::LoadingScreenHiddenHandle() {
    if (!Alive()) return;
    if (BattleCacheService::Instance().IsReplay) return Resume();
    const auto& response = _presenter->InitializeResponse();
    // The pause stays here, and a guard that is already armed still lifts it later.
    if (!response) return;
    // Start dialogs belong to turn 1 only. A rejoin at turn 4, for example, logs the turn and lets
    // the player go on directly.
    if (response->Turn != 1) {
        Resume("the battle is at turn " + std::to_string(response->Turn) + ", without start dialogs");
        return;
    }
    // Reading the dialogs may take longer than the guard's limit, and the timer would then start
    // the battle behind them.
    _resumeGuard.Dispose();
    PlayStartDialogs();
}

void BattleStartSequence::PlayStartDialogs() {
    // The field may be shown twice (a rejoin); the dialogs play once at a time.
    if (_dialogsPlaying) return;
    if (!_scene.View) return Resume("no battle view for the start dialogs");
    // Set before the step is subscribed, because the routine may finish within Then; set
    // afterwards, the flag would stay true and block later dialogs.
    _dialogsPlaying = true;
    const auto lines = _presenter->Dialogs(ServerConstants::DialogType::START);
    // Not bound to a run: if a newer start dropped this callback, _dialogsPlaying would never be
    // cleared.
    Then(_scene.View->ShowDialogsRoutine(lines, nullptr), ANY_RUN, "the start dialogs", [](BattleStartSequence& self) {
        self._dialogsPlaying = false;
        self.Resume();
    });
}

void BattleStartSequence::SplashHandle(const std::string& splashId) {
    if (!Alive()) return;
    Hold();
    VLoadingOverlay* overlay = VLoadingOverlay::Instance();
    _overlay = overlay;
    // One flag per splash, shared by the three ways its overlay can go: a failed load, the splash
    // becoming ready, or its removal. It starts false when there is no overlay to hide.
    auto overlayShown = std::make_shared<bool>(overlay != nullptr);
    if (overlay) overlay->SetIsVisible(true);
    const std::weak_ptr<BattleStartSequence> weak = weak_from_this();
    LoadTemplate(SPLASHES_PATH + splashId, [weak, overlayShown, splashId](Template loaded, const std::string& failure) {
        const auto self = weak.lock();
        if (!self || !self->Alive()) return;
        if (!loaded) {
            self->HideOverlay(overlayShown);
            self->Resume("the splash " + splashId + " is skipped (" + failure + ")");
            return;
        }
        self->ShowSplash(loaded, overlayShown);
    });
}

void BattleStartSequence::ShowSplash(const Template& splashTemplate, const std::shared_ptr<bool>& overlayShown) {
    VSplash* splash = nullptr;
    try {
        engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
        splash = CreateFullscreen<VSplash>(*splashTemplate, canvas ? canvas->transform() : nullptr);
    } catch (...) {
        // The copy could not be made, so no removal will follow to end the wait; the overlay and
        // the pause are both undone here.
        HideOverlay(overlayShown);
        Resume("the splash is skipped (" + Message(std::current_exception()) + ")");
        return;
    }
    engine::GameObject* copy = splash->gameObject();
    const engine::Ref<engine::GameObject> splashObject(copy);
    const std::weak_ptr<BattleStartSequence> weak = weak_from_this();
    rx::AddTo(splash->OnReady().Add([weak, overlayShown] {
        if (const auto self = weak.lock()) self->HideOverlay(overlayShown);
    }),
              *copy);
    // OK only destroys the copy. Lifting the pause is left to the removal handler below, so every
    // way out takes the same path.
    rx::AddTo(splash->OnOk().Add([splashObject] {
        if (splashObject) engine::Object::Destroy(splashObject.Get());
    }),
              *copy);
    // However the splash goes (its OK, or anything else removing it), the battle goes on.
    _subscriptions.Add(engine::LifecycleTrigger::Of(*copy).OnDestroyAsObservable().Subscribe([weak, overlayShown](rx::Unit) {
        const auto self = weak.lock();
        if (!self || !self->Alive()) return;
        self->HideOverlay(overlayShown);
        self->Resume();
    }));
}

void BattleStartSequence::HideOverlay(const std::shared_ptr<bool>& overlayShown) {
    // The first caller clears the flag and later ones return here, so a splash that was ready and
    // is then removed hides the overlay once.
    if (!*overlayShown) return;
    *overlayShown = false;
    if (_overlay) _overlay->SetIsVisible(false);
}

// Gives its value at once, so the chain goes straight on to the hero choice.
rx::Observable<rx::Unit> BattleStartSequence::ShowIntroVideo() { return rx::Observable<rx::Unit>::Return(rx::Unit{}); }

rx::Observable<rx::Unit> BattleStartSequence::ShowChooseSex(Template chooseSexTemplate) {
    if (HeroChosen() || !chooseSexTemplate) return rx::Observable<rx::Unit>::Return(rx::Unit{});
    const engine::Ref<IPauseMenu> pauseMenu = _scene.PauseMenu;
    // Deferred so that the view is created on subscription, not while the chain is being put
    // together. A template without ChooseSex throws in here; Then logs that and the start goes on.
    return rx::Observable<rx::Unit>::Defer([chooseSexTemplate, pauseMenu]() -> rx::Observable<rx::Unit> {
        if (!chooseSexTemplate) return rx::Observable<rx::Unit>::Return(rx::Unit{});
        engine::Transform* parent = pauseMenu ? pauseMenu->transform()->parent() : nullptr;
        ChooseSex* view = CreateFullscreen<ChooseSex>(*chooseSexTemplate, parent);
        // The choice waits for the player, so the loading screen must not cover it.
        HideLoadingScreen();
        // The removal of the view is the signal that the step is over, whatever removed it.
        return engine::LifecycleTrigger::Of(*view->gameObject()).OnDestroyAsObservable();
    });
}

rx::Observable<rx::Unit> BattleStartSequence::ShowPvpIntro(bool show) {
    if (!show) return rx::Observable<rx::Unit>::Return(rx::Unit{});
    const engine::Ref<engine::GameObject> intro = _scene.PvpIntro;
    return rx::Observable<rx::Unit>::Create([intro](const rx::Observer<rx::Unit>& observer) -> rx::Disposable {
        // Shared by the normal end and the fallback, so the default canvas is active again before
        // the next step in either case.
        const auto ended = [observer] {
            if (engine::Canvas* canvas = CanvasFinder::DefaultCanvas()) canvas->gameObject()->SetActive(true);
            observer.OnNext(rx::Unit{});
            observer.OnCompleted();
        };
        engine::Camera* camera = engine::Camera::main();
        engine::StateMachine* machine = camera ? camera->gameObject()->GetComponent<engine::StateMachine>() : nullptr;
        bool* playIntro = machine ? machine->Variables().Find<bool>(SHOW_PVP_VARIABLE) : nullptr;
        // Without the intro, or without the camera's machine that plays and ends it, nothing
        // would ever end it.
        if (!intro || !playIntro) {
            Log(!intro ? "no PvP intro in the scene" : "the main camera has no machine to play the PvP intro");
            ended();
            return rx::Disposable::Empty();
        }
        // Checked every frame: the intro is over once its object is inactive or destroyed. The
        // watch is in place before the variable below starts the intro.
        rx::Disposable watch = rx::EveryUpdate()
                                   .Where([intro](std::int64_t) { return !intro || !intro->activeSelf(); })
                                   .Take(1)
                                   .Subscribe([ended](std::int64_t) { ended(); });
        *playIntro = true;
        // The subscription goes back to Then, which keeps it in _subscriptions, so Stop also ends
        // the polling.
        return watch;
    });
}

// Marks one enemy creature the player has not met yet and remembers the ids, so the same creature
// is not introduced again in a later battle.
void BattleStartSequence::SetupPlayFovPetLookIfNeed() {
    const SubclassPlayerData* opponent = _presenter ? _presenter->OpponentData() : nullptr;
    if (!opponent) return;
    DataStorageService& storage = DataStorageService::Instance();
    std::vector<std::string> seen =
        storage.Get<std::vector<std::string>>(BattlePresenter::SEE_PETS_TYPE, std::vector<std::string>{}, false);
    const auto isSeen = [&seen](const std::string& id) { return std::find(seen.begin(), seen.end(), id) != seen.end(); };
    const auto& creatures = opponent->BattleCreatures;
    // Also true for an empty list, so an opponent without creatures ends here.
    if (std::all_of(creatures.begin(), creatures.end(), [&](const auto& creature) { return isSeen(creature.Id); }))
        return;

    std::optional<int> chosen;
    std::string label;
    // Slot 1 has priority, then 0, then 2. With a, b and c in slots 0, 1 and 2 and b already seen,
    // slot 1 is skipped, a gets the marker, and c is only noted: the stored list becomes b, a, c.
    for (int slotId : {1, 0, 2}) {
        const auto creature = std::find_if(creatures.begin(), creatures.end(),
                                           [slotId](const auto& candidate) { return candidate.Slot->SlotId == slotId; });
        if (creature == creatures.end() || isSeen(creature->Id)) continue;
        seen.push_back(creature->Id);
        if (chosen) continue;
        chosen = slotId;
        label = LocalizationService::Instance().GetValue(creature->Name);
    }
    // Reached with nothing chosen when the unseen creatures stand in none of the three slots; the
    // list is then not saved.
    if (!chosen) return;

    if (_scene.FirstLook) {
        _scene.FirstLook->SetLabel(label);
        _scene.FirstLook->SetPositionPetAndActivate(_scene.View ? _scene.View->GetDefaultPetPosition(false, *chosen)
                                                                : engine::Vector3{});
    } else {
        Log("no first-look marker in the scene");
    }
    // Saved even when the scene has no marker, so these creatures count as seen from now on.
    storage.Set(BattlePresenter::SEE_PETS_TYPE, seen, false);
}

// Calls `done` at most once, with a template or with an empty one and the reason. That can happen
// before this method returns, if the source answers at once. After Stop the load is cancelled and
// `done` may not be called.
void BattleStartSequence::LoadTemplate(const std::string& path,
                                       std::function<void(Template, const std::string& failure)> done) {
    auto answered = std::make_shared<bool>(false);
    auto answer = [answered, done = std::move(done)](Template loaded, const std::string& failure) {
        // A delivered template is followed by the stream's completion, which would otherwise
        // report that nothing arrived.
        if (*answered) return;
        *answered = true;
        done(std::move(loaded), failure);
    };
    try {
        const TemplateLoader& custom = engine::ResettableState<LoaderState>().loader;
        rx::Observable<Template> load = custom ? custom(path)
                                               : AssetBundlesManager::Instance().LoadAssetAsync<engine::GameObject>(path);
        _subscriptions.Add(load.Take(1)
                               .Timeout(ASSET_WAIT_LIMIT, rx::TimeKind::Unscaled)
                               .Subscribe(
                                   [answer, path](const Template& loaded) {
                                       // The stream can deliver an empty template; it is passed on
                                       // with a reason, just like a failed load.
                                       answer(loaded, loaded ? "" : path + " is empty");
                                   },
                                   [answer, path](std::exception_ptr error) {
                                       answer({}, path + ": " + Message(error));
                                   },
                                   [answer, path] { answer({}, path + " did not arrive"); }));
    } catch (...) {
        answer({}, path + ": " + Message(std::current_exception()));
    }
}

// Runs `next` once, on whichever comes first: a value, a failure or the plain end of the step. A
// failed step is logged and does not stop the start. If the run is over by then, `next` is dropped
// silently.
void BattleStartSequence::Then(const rx::Observable<rx::Unit>& step, int run, const std::string& what,
                               std::function<void(BattleStartSequence&)> next) {
    const std::weak_ptr<BattleStartSequence> weak = weak_from_this();
    auto called = std::make_shared<bool>(false);
    auto go = [weak, run, called, what, next = std::move(next)](const std::string& failure) {
        // A step that gives a value and then completes gets here twice; without this check the
        // following steps would run twice.
        if (*called) return;
        *called = true;
        const auto self = weak.lock();
        if (!self || !self->Live(run)) return;
        if (!failure.empty()) Log(what + " failed (" + failure + "); the start goes on");
        next(*self);
    };
    try {
        _subscriptions.Add(step.Subscribe([go](rx::Unit) { go({}); },
                                          [go](std::exception_ptr error) { go(Message(error)); }, [go] { go({}); }));
    } catch (...) {
        // An exception thrown while subscribing is treated like a failure reported by the step
        // itself.
        go(Message(std::current_exception()));
    }
}
