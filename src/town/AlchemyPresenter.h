#pragma once

#include <array>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "net/api/SubclassDescription.h"
#include "rx/CompositeDisposable.h"

namespace engine {
class Animation;
class Animator;
class AudioClip;
class AudioSource;
class Button;
class ParticleSystem;
class Text;
}  // namespace engine
class VColorButton;
class VCurrencyItem;

// The gold-exchange wheel: the player pays the world's "midas" price, the wheel spins while
// the server picks one of three sectors, then runs down onto it; the prize is shown for 2 s
// and credited to the local inventory. The emergency stop cuts the run-down or the prize
// display short and credits at once. A failed spin puts the wheel back to idle and gives
// the price back.
class AlchemyPresenter : public engine::MonoBehaviour {
public:
    static constexpr int SECTORS = 3;
    static constexpr const char* START_TRIGGER = "Start";
    static constexpr const char* IDLE_STATE = "Idle";
    static constexpr const char* NOT_ENOUGH_KEY = "ex_not_enough";
    static constexpr double PRIZE_SECONDS = 2.0;
    // The rest angle of each sector, in degrees.
    static constexpr std::array<float, SECTORS> _slot2angel{240.0f, 120.0f, 360.0f};

    enum class Phase { Idle, Asking, RunningDown, ShowingPrize };

    struct Parts {
        std::array<engine::Text*, SECTORS> Slots{};
        engine::Transform* Baraban = nullptr;
        engine::GameObject* AnimBonus = nullptr;
        engine::Animator* AnimAltar = nullptr;
        VCurrencyItem* AnimBonusCurrencyItem = nullptr;
        VCurrencyItem* AltarCurrencyItem = nullptr;
        VColorButton* ActionButton = nullptr;
        engine::GameObject* CloseButton = nullptr;
        engine::Button* EnergencyButton = nullptr;
        engine::AnimationCurve CurveStoping;
        float EndDuration = 3.0f;
        int EndAdditionRound = 3;
        engine::ParticleSystem* ParticleAltar = nullptr;
        std::array<engine::ParticleSystem*, 3> ParticleBarabanLoop{};
        std::array<engine::ParticleSystem*, 3> ParticleBarabanEnd{};
    };
    void Configure(const Parts& parts);

    void OnMagicHandler();
    void EnergencyStop();

    Phase CurrentPhase() const { return _phase; }
    int WinIndex() const { return _winIdex; }
    float EndDuration() const { return _endDuration; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using Effects = std::array<engine::Ref<engine::ParticleSystem>, 3>;

    bool IsCanRotateWheel();
    void SpendWhatNeedToBeSpended();
    void RotateWheel();
    void SetFullRotate(int loops);
    void Answered(int winIndex);
    void Response(int slot);
    void PrizeStep();
    void ResetBarabanAndAddReward();
    void SpinFailed();
    void PlayOnSource(engine::AudioClip* clip, bool loop);
    void StopSound();
    static void StopParticles(bool finalStop, const Effects& effects);
    static void StopParticles(engine::ParticleSystem* effect);

    std::array<engine::Ref<engine::Text>, SECTORS> _slots;
    engine::Ref<engine::Transform> _baraban;
    engine::Ref<engine::GameObject> _animBonus;
    engine::Ref<engine::Animator> _animAltar;
    engine::Ref<VCurrencyItem> _animBonusCurrencyItem;
    engine::Ref<VCurrencyItem> _altarCurrencyItem;
    engine::Ref<VColorButton> _actionButton;
    engine::Ref<engine::GameObject> _closeButton;
    engine::Ref<engine::Button> _energencyButton;
    engine::AnimationCurve _curveStoping;
    float _endDuration = 3.0f;
    int _endAdditionRound = 3;
    engine::Ref<engine::ParticleSystem> _particleAltar;
    Effects _particleBarabanLoop;
    Effects _particleBarabanEnd;
    engine::Tween _idleRorarte;
    rx::CompositeDisposable _subscriber;
    std::vector<SubclassDescription> _noMoreWarning;
    int _winIdex = -1;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Sequence _mySequence;
    bool _isEnergencyComplete = false;
    float _fullRotateTime = 0.3f;
    // Presses are taken only at rest, so a second press cannot pay twice or call twice.
    Phase _phase = Phase::Idle;
};
