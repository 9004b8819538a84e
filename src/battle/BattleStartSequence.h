#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "rx/CompositeDisposable.h"
#include "rx/Disposable.h"
#include "rx/Observable.h"
#include "rx/Unit.h"

class BattlePresenter;
class CAnimationSystem;
class FirstLookTarget;
class IBattleView;
class IPauseMenu;
class VLoadingOverlay;

// What the battle does between the server's start atom and the first atoms after it, and
// while a tutorial splash is up: the atom player is held, the hero chosen (once per
// player), the players and the cloud animation shown, then the PvP intro or the first-look
// marker, the field, and on the first turn the "start" dialogs; then the player goes on.
//
// The battle never stays held for ever: a hero choice or splash asset that fails or has not
// arrived after ASSET_WAIT_LIMIT is skipped, and once the field is asked to show, the
// player goes on when the loading screen is reported hidden on any turn but the first (on
// the first, when the start dialogs end), or after RESUME_WAIT_LIMIT without that report.
// Each such case is logged. Both limits are unscaled seconds on the engine's clock.
class BattleStartSequence : public std::enable_shared_from_this<BattleStartSequence> {
public:
    using Template = engine::Ref<engine::GameObject>;
    // Loads an interface template by its asset path.
    using TemplateLoader = std::function<rx::Observable<Template>(const std::string& assetPath)>;

    static constexpr const char* CHOOSE_SEX_PATH = "Assets/ResourcesNotEmbeded/UI/Prefabs/ChooseSex";
    static constexpr const char* SPLASHES_PATH = "Assets/ResourcesNotEmbeded/UI/Prefabs/Battle/Splashes/";
    static constexpr const char* CLOUD_ANIM_EVENT = "UI/CLOUD ANIM";
    static constexpr const char* SHOW_PVP_VARIABLE = "IsShowPvp";
    static constexpr double ASSET_WAIT_LIMIT = 10.0;
    static constexpr double RESUME_WAIT_LIMIT = 10.0;

    // The battle scene's parts the sequence works on; any may be absent.
    struct Scene {
        engine::Ref<CAnimationSystem> Player;
        engine::Ref<IBattleView> View;
        engine::Ref<IPauseMenu> PauseMenu;
        engine::Ref<FirstLookTarget> FirstLook;
        engine::Ref<engine::GameObject> PvpIntro;
    };

    BattleStartSequence(BattlePresenter& presenter, Scene scene);
    ~BattleStartSequence();
    BattleStartSequence(const BattleStartSequence&) = delete;
    BattleStartSequence& operator=(const BattleStartSequence&) = delete;

    // None goes back to the asset bundles; reset with the singletons.
    static void SetTemplateLoader(TemplateLoader loader);

    void StartBattleHandle();
    // The rest of the start once the hero choice's template is known (none: no choice).
    void StartBattleContinue(Template chooseSexTemplate);
    void LoadingScreenHiddenHandle();
    void SplashHandle(const std::string& splashId);

    // Emits once at once: no video is played.
    static rx::Observable<rx::Unit> ShowIntroVideo();
    // Emits once the hero choice made from the template is gone; at once when the hero is
    // chosen already or there is no template.
    rx::Observable<rx::Unit> ShowChooseSex(Template chooseSexTemplate);
    // Emits once the PvP intro has ended; at once when not shown.
    rx::Observable<rx::Unit> ShowPvpIntro(bool show);
    // Points the marker at one enemy not seen before and stores every new enemy as seen.
    void SetupPlayFovPetLookIfNeed();

    // Whether the sequence holds the atom player now.
    bool IsHolding() const { return _holding; }
    // Ends everything under way; the presenter calls it when it goes.
    void Stop();

private:
    // A step that belongs to no single start run.
    static constexpr int ANY_RUN = -1;

    // Runs `next` once `step` has emitted, ended or failed (a failure is logged and the
    // sequence goes on), while the run is still the current one.
    void Then(const rx::Observable<rx::Unit>& step, int run, const std::string& what,
              std::function<void(BattleStartSequence&)> next);
    // Loads a template with the wait limit; `done` gets it, or null and why not.
    void LoadTemplate(const std::string& path, std::function<void(Template, const std::string& failure)> done);
    void AfterHeroChoice(int run);
    void ShowField(int run);
    void PlayStartDialogs();
    void ShowSplash(const Template& splashTemplate, const std::shared_ptr<bool>& overlayShown);
    void HideOverlay(const std::shared_ptr<bool>& overlayShown);
    bool Live(int run) const;
    bool Alive() const;
    void Hold();
    // Lets the atom player go on; `reason` (when the sequence was holding) is logged.
    void Resume(const std::string& reason = {});
    void ArmResumeGuard();
    static bool HeroChosen();

    engine::Ref<BattlePresenter> _presenter;
    Scene _scene;
    engine::Ref<VLoadingOverlay> _overlay;
    // The current start run; callbacks of an earlier run do nothing.
    int _run = 0;
    bool _holding = false;
    bool _dialogsPlaying = false;
    bool _stopped = false;
    rx::Disposable _resumeGuard;
    rx::CompositeDisposable _subscriptions;
};
