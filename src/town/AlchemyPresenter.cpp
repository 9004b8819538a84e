/*
 * Runs one paid spin at a time as a chain of phases. A press takes the price locally, starts an
 * endless turn and asks the server; a valid answer replaces the turn with a timed run-down, whose
 * last step shows the prize and starts a timer that credits it. The normal end, the emergency stop
 * and a failure all finish in ResetBarabanAndAddReward, which credits only if _winIdex names a
 * sector and then restores the buttons and effects. The phase, _winIdex and the emergency flag tie
 * the steps together, so the order in which they change matters.
 */
#include "town/AlchemyPresenter.h"

#include <stdexcept>
#include <utility>

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/caches/WorldConfigCacheService.h"
#include "creatures/InventoryService.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/api/ProfileItemsMidasResponse.h"
#include "net/api/ServerRequest.h"
#include "rx/Rx.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/dialogs/VWarning.h"
#include "ui/widgets/VColorButton.h"

namespace {

// Read from the cache at each use and not kept by the presenter, so a changed world is seen at the
// next call. Copy what is needed before calling code that may change the world.
const SubclassMidas& Midas() {
    return WorldConfigCacheService::Instance().Cache().Midas;
}

// Takes a pointer to member so that the test for a missing audio service is made in one place. A
// null result makes PlayOnSource set no clip and start nothing.
engine::AudioClip* Clip(engine::Ref<engine::AudioClip> AudioService::*clip) {
    AudioService* audio = AudioService::Instance();
    return audio ? (audio->*clip).Get() : nullptr;
}

// The prize of a sector; null for a sector the world's offer does not have.
const SubclassReward* SectorReward(int sector) {
    const std::vector<SubclassReward>& rewards = Midas().Reward;
    // The negative test comes before the cast to an unsigned type. It also catches -1, the value
    // of _winIdex when there is no prize. With two rewards in the world, sector 1 is found and
    // sector 2 gives null.
    if (sector < 0 || static_cast<std::size_t>(sector) >= rewards.size()) return nullptr;
    return &rewards[static_cast<std::size_t>(sector)];
}

}  // namespace

void AlchemyPresenter::Configure(const Parts& parts) {
    for (int i = 0; i < SECTORS; ++i) _slots[i] = parts.Slots[i];
    _baraban = parts.Baraban;
    _animBonus = parts.AnimBonus;
    _animAltar = parts.AnimAltar;
    _animBonusCurrencyItem = parts.AnimBonusCurrencyItem;
    _altarCurrencyItem = parts.AltarCurrencyItem;
    _actionButton = parts.ActionButton;
    _closeButton = parts.CloseButton;
    _energencyButton = parts.EnergencyButton;
    _curveStoping = parts.CurveStoping;
    _endDuration = parts.EndDuration;
    _endAdditionRound = parts.EndAdditionRound;
    _particleAltar = parts.ParticleAltar;
    for (std::size_t i = 0; i < 3; ++i) {
        _particleBarabanLoop[i] = parts.ParticleBarabanLoop[i];
        _particleBarabanEnd[i] = parts.ParticleBarabanEnd[i];
    }
}

// Prepares what stays the same between spins: the sector amounts, the warning text, the price
// chip, the button's watcher and the audio source.
void AlchemyPresenter::Awake() {
    const SubclassMidas& midas = Midas();
    // Stops at the shorter of the two lists, so a world with fewer rewards than sectors leaves the
    // remaining labels as they were.
    for (std::size_t i = 0; i < _slots.size() && i < midas.Reward.size(); ++i)
        if (_slots[i]) _slots[i]->SetText(VCurrencyItem::FormatCount(midas.Reward[i].Count));

    std::string nameKey;
    const SubclassConsumableItems* item = nullptr;
    if (WorldConfigCacheService::Instance().ConsumableItems().TryGetValue(midas.Spend.Id, item) && item)
        nameKey = item->Name;
    SubclassDescription notEnough;
    // Two keys, the message and the name of the missing item, with one empty parameter list entry
    // for each. An item the configuration lacks leaves the second key empty. The warning is built
    // once and shown by IsCanRotateWheel.
    notEnough.Key = {NOT_ENOUGH_KEY, nameKey};
    notEnough.Params = {{DescriptionParam(std::string())}, {DescriptionParam(std::string())}};
    _noMoreWarning = {notEnough};

    if (_altarCurrencyItem) _altarCurrencyItem->Setup(midas.Spend);
    if (_energencyButton) _energencyButton->SetInteractable(false);
    const int price = midas.Spend.Count;
    // The price is copied into the callback here, while IsCanRotateWheel reads the world's price
    // anew at each press, so that check decides whether a spin starts. With a price of 100, a
    // count of 99 passes false and 100 passes true.
    rx::AddTo(InventoryService::Instance().ObserveItem(
                  midas.Spend.Id, engine::WhileAlive(this,
                                                     [price](AlchemyPresenter& me, int count) {
                                                         if (me._actionButton)
                                                             me._actionButton->SetInteractableVisually(
                                                                 count >= price);
                                                     })),
              *this);
    // May be null when the object has no source; each use tests it, and the spin then runs without
    // sound.
    _audioSource = GetComponent<engine::AudioSource>();
}

// The idle turn loops without end, so it has to be killed here; the prize timer and the run-down
// go with it.
void AlchemyPresenter::OnDestroy() {
    _subscriber.Dispose();
    _idleRorarte.Kill();
    _mySequence.Kill();
}

// The phase is tested first, so a press during a spin neither warns nor pays. The price is taken
// before the server is asked, and SpinFailed gives it back if the request fails.
void AlchemyPresenter::OnMagicHandler() {
    if (_phase != Phase::Idle) return;
    if (!IsCanRotateWheel()) return;
    SpendWhatNeedToBeSpended();
    RotateWheel();
}

// Owning exactly the price is enough. On a refusal this also shows the warning, so it is not a
// plain query and should be called only for a real press.
bool AlchemyPresenter::IsCanRotateWheel() {
    const SubclassSpend& price = Midas().Spend;
    if (InventoryService::Instance().GetCountItem(price.Id) >= price.Count) return true;
    if (VWarning* warning = VWarning::Instance()) warning->ShowWithLocalization(_noMoreWarning);
    return false;
}

void AlchemyPresenter::SpendWhatNeedToBeSpended() {
    InventoryService::Instance().SubSpendItem(Midas().Spend);
    InterfaceSound::Play(AudioService::SOUND_PAY_CRYSTAL);
}

void AlchemyPresenter::RotateWheel() {
    // Set before the request because that may fail within the call: SpinFailed then puts the phase
    // back to Idle, and the test after the request relies on seeing the change.
    _phase = Phase::Asking;
    SetFullRotate(-1);
    // Clear drops what was subscribed but leaves the container usable, unlike the Dispose in
    // OnDestroy, so PrizeStep can add this spin's timer to it.
    _subscriber.Clear();
    PlayOnSource(Clip(&AudioService::RouletteLoop), true);
    if (_particleBarabanLoop[0]) _particleBarabanLoop[0]->Play(true);
    if (_animAltar) _animAltar->SetTrigger(START_TRIGGER);
    const auto answered = engine::WhileAlive(
        this,
        [](AlchemyPresenter& me, const ProfileItemsMidasResponse& answer) { me.Answered(answer.WinIndex); });
    const auto failed =
        engine::WhileAlive(this, [](AlchemyPresenter& me, std::exception_ptr) { me.SpinFailed(); });
    // The chain counts the busy overlay and shows the failure; the wheel only has to come
    // back to rest first.
    ServerRequestChain::Run<ProfileItemsMidasResponse>(
        [answered, failed] { return ServerRequest::ProfileItemsMidas().Do(answered, failed); }, *this,
        nullptr);
    // A call that failed at once has already put the buttons back.
    if (_phase != Phase::Asking) return;
    // Hidden only while the answer is still awaited. Doing this after an immediate failure would
    // undo the reset and leave the window without its spin and close buttons.
    if (_actionButton) _actionButton->gameObject()->SetActive(false);
    if (_closeButton) _closeButton->SetActive(false);
}

// Turns the wheel one full round from where it stands, again and again; -1 loops means without
// end. From 90 degrees the target is -270, reached in 0.3 s. FastBeyond360 keeps the whole turn
// instead of taking the shortest way, and linear easing keeps the speed even where one round meets
// the next.
void AlchemyPresenter::SetFullRotate(int loops) {
    if (!_baraban) return;
    const float angle = _baraban->localEulerAngles().z;
    _idleRorarte =
        engine::TransformTweens::LocalRotate(*_baraban, engine::Vector3(0.0f, 0.0f, angle - 360.0f),
                                             _fullRotateTime, engine::RotateMode::FastBeyond360)
            .SetEase(engine::Ease::Linear)
            .SetLoops(loops, engine::LoopType::Restart);
}

// The index must fit both the wheel's sectors and the world's reward list, since Response looks up
// an angle by it and PrizeStep a prize.
void AlchemyPresenter::Answered(int winIndex) {
    // An index the wheel has no sector for is a broken answer, not a prize.
    if (winIndex < 0 || winIndex >= SECTORS || !SectorReward(winIndex)) {
        // Done before the throw, so the wheel is at rest and the price returned by the time the
        // failure is shown.
        SpinFailed();
        // Shown by the request's chain like any other failure.
        throw std::out_of_range("profile.items.midas: no sector " + std::to_string(winIndex));
    }
    _phase = Phase::RunningDown;
    // The emergency stop works only from here on, when the winning sector is known; the reset
    // switches it off again.
    if (_energencyButton) _energencyButton->SetInteractable(true);
    Response(winIndex);
    // Has to be set before the sequence reaches PrizeStep, which looks up the prize by it. Until
    // the reset it marks a prize that is still to be credited.
    _winIdex = winIndex;
}

// Jumps the wheel to the winning sector's rest angle and then turns it by whole rounds, so it ends
// on the angle it started from. The pitch falls alongside, and PrizeStep follows as the last step
// of the sequence.
void AlchemyPresenter::Response(int slot) {
    const float angle = _slot2angel[static_cast<std::size_t>(slot)];
    if (_baraban) _baraban->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, -angle));
    StopParticles(false, _particleBarabanLoop);
    // With a run-down of 3 s, the first two effects last 1.5 s and the third lasts 0.9 s, with
    // particles that live equally long.
    for (std::size_t i = 0; i < 2; ++i)
        if (_particleBarabanEnd[i]) _particleBarabanEnd[i]->SetDuration(_endDuration * 0.5f);
    if (engine::ParticleSystem* third = _particleBarabanEnd[2].Get()) {
        third->SetDuration(_endDuration * 0.3f);
        third->SetStartLifetime(_endDuration * 0.3f);
    }
    if (_particleBarabanEnd[0]) _particleBarabanEnd[0]->Play(true);
    // The endless turn must end before the run-down starts, or two tweens would write the same
    // rotation.
    _idleRorarte.Kill();

    _mySequence = engine::Tweens::NewSequence();
    if (_baraban) {
        // Sector 0 rests at 240 degrees: with three extra rounds the wheel goes from -240 to -240
        // - 1080 = -1320, which is the same position. A fractional number of rounds would end on
        // another sector.
        const float end = -angle - 360.0f * static_cast<float>(_endAdditionRound);
        _mySequence.Append(engine::TransformTweens::LocalRotate(*_baraban, engine::Vector3(0.0f, 0.0f, end),
                                                                _endDuration,
                                                                engine::RotateMode::FastBeyond360)
                               .SetEase(_curveStoping));
    } else {
        // Without a wheel an equal pause keeps the time, so the prize still comes after the same
        // delay.
        _mySequence.AppendInterval(_endDuration);
    }
    if (_audioSource) {
        const engine::Ref<engine::AudioSource> source = _audioSource;
        // Joined to the turn, so both run side by side. The pitch starts from its current value,
        // 1.0 as set by PlayOnSource, and falls to 0.5 over the same time and curve.
        _mySequence.Join(engine::Tweens::To([source] { return source ? source->pitch() : 0.0f; },
                                            [source](const float& pitch) {
                                                if (source) source->SetPitch(pitch);
                                            },
                                            0.5f, _endDuration)
                             .SetEase(_curveStoping));
    }
    _mySequence.AppendCallback(engine::WhileAlive(this, [](AlchemyPresenter& me) { me.PrizeStep(); }));
}

void AlchemyPresenter::PrizeStep() {
    // Reached from EnergencyStop when it completes the sequence: the prize display and its timer
    // are skipped and the prize is credited at once.
    if (_isEnergencyComplete) {
        ResetBarabanAndAddReward();
        return;
    }
    _phase = Phase::ShowingPrize;
    if (_audioSource) _audioSource->Stop();
    // PlayOnSource also sets the pitch back to 1.0, which the run-down left at 0.5; otherwise the
    // win sound would play too low.
    PlayOnSource(Clip(&AudioService::RouletteWin), false);
    const SubclassReward* prize = SectorReward(_winIdex);
    if (_animBonusCurrencyItem && prize) _animBonusCurrencyItem->Setup(*prize);
    if (_animBonus) {
        _animBonus->SetActive(true);
        if (auto* animation = _animBonus->GetComponent<engine::Animation>()) animation->Play();
    }
    // Kept in _subscriber so that EnergencyStop can cancel the wait and OnDestroy can end it.
    _subscriber.Add(
        rx::Timer(PRIZE_SECONDS).Subscribe(engine::WhileAlive(this, [](AlchemyPresenter& me, std::int64_t) {
            me.ResetBarabanAndAddReward();
        })));
}

// The common end of a spin, whether won, cut short or failed. With _winIdex at -1 there is no
// prize and only the display is put back.
void AlchemyPresenter::ResetBarabanAndAddReward() {
    _phase = Phase::Idle;
    const engine::AliveGuard alive(this);
    const SubclassReward* prize = SectorReward(_winIdex);
    // Cleared before the credit, so that if a watcher of the inventory leads back into this
    // method, the same prize is not credited twice.
    _winIdex = -1;
    if (prize) {
        // Copied: the inventory's watchers may close the window or change the world.
        const SubclassReward reward = *prize;
        InventoryService::Instance().AddRewardItem(reward);
        // Crediting may destroy this presenter through the inventory's watchers; its members must
        // not be touched after that.
        if (!alive) return;
    }
    if (_animBonus) _animBonus->SetActive(false);
    // The altar's controller has no transition back to rest, so the state is played directly.
    if (_animAltar && _animAltar->isInitialized()) _animAltar->Play(IDLE_STATE);
    StopParticles(_particleAltar.Get());
    StopParticles(true, _particleBarabanLoop);
    StopParticles(true, _particleBarabanEnd);
    if (_actionButton) _actionButton->gameObject()->SetActive(true);
    if (_closeButton) _closeButton->SetActive(true);
    if (_energencyButton) _energencyButton->SetInteractable(false);
    // Must be false before the next spin: left set, it would make PrizeStep skip the display and
    // EnergencyStop return at once.
    _isEnergencyComplete = false;
}

void AlchemyPresenter::SpinFailed() {
    // Back to rest with the price given back: the server took nothing for a failed spin.
    _idleRorarte.Kill();
    _mySequence.Kill();
    // No sector, so the reset below credits no prize; only the price is given back.
    _winIdex = -1;
    StopSound();
    const engine::AliveGuard alive(this);
    // The price is returned as a reward with the same id and count. After a price of 100 was taken
    // on the press, 100 is added here and the player's amount is as before.
    SubclassReward price;
    price.Id = Midas().Spend.Id;
    price.Count = Midas().Spend.Count;
    InventoryService::Instance().AddRewardItem(price);
    // The same rule as in the reset: adding to the inventory may end this object, and then nothing
    // more may be done with it.
    if (alive) ResetBarabanAndAddReward();
}

// Works in two ways. During the run-down it completes the sequence, whose callback leads through
// PrizeStep to the reset; during the prize display the sequence is already over, so it resets
// directly. In the other phases it does nothing, as there is no prize to hurry.
void AlchemyPresenter::EnergencyStop() {
    if (_isEnergencyComplete) return;
    if (_phase != Phase::RunningDown && _phase != Phase::ShowingPrize) return;
    // Set before Complete, because that call runs the sequence's callback and PrizeStep tests the
    // flag there.
    _isEnergencyComplete = true;
    if (_mySequence.IsPlaying()) {
        _mySequence.Complete(true);
        return;
    }
    // Cancels the prize timer; if it still fired, it would reset the wheel a second time, possibly
    // in the middle of the next spin.
    _subscriber.Clear();
    ResetBarabanAndAddReward();
}

// Replaces whatever the source was set to and starts at normal pitch. With a null clip the
// settings change but nothing is started.
void AlchemyPresenter::PlayOnSource(engine::AudioClip* clip, bool loop) {
    if (!_audioSource) return;
    _audioSource->SetClip(clip);
    _audioSource->SetLoop(loop);
    _audioSource->SetPitch(1.0f);
    if (clip) _audioSource->Play();
}

void AlchemyPresenter::StopSound() {
    if (_audioSource) _audioSource->Stop();
}

// Stops a group of three. The second and third are always cleared; the first is cleared only on a
// final stop, and otherwise just stops emitting, so its living particles can fade out during the
// run-down.
void AlchemyPresenter::StopParticles(bool finalStop, const Effects& effects) {
    using Behavior = engine::ParticleSystemStopBehavior;
    if (effects[0])
        effects[0]->Stop(true, finalStop ? Behavior::StopEmittingAndClear : Behavior::StopEmitting);
    for (std::size_t i = 1; i < 3; ++i)
        if (effects[i]) effects[i]->Stop(true, Behavior::StopEmittingAndClear);
    // Switched off and on again so that their display starts clean.
    const auto restart = [](engine::ParticleSystem* effect) {
        if (!effect) return;
        effect->gameObject()->SetActive(false);
        effect->gameObject()->SetActive(true);
    };
    // Only cleared effects are switched off and on. In a stop that is not final the first is left
    // alone, since switching it off would cut its fading particles.
    if (finalStop) {
        restart(effects[0].Get());
    } else {
        restart(effects[1].Get());
        restart(effects[2].Get());
    }
}

// For a single effect, here the altar's: always cleared at once, with no fading.
void AlchemyPresenter::StopParticles(engine::ParticleSystem* effect) {
    if (!effect) return;
    effect->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    effect->gameObject()->SetActive(false);
    effect->gameObject()->SetActive(true);
}

void AlchemyPresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    // Each slot gets its own name, "_slots0" to "_slots2", because references are visited one by
    // one under a name.
    for (int i = 0; i < SECTORS; ++i) visitor.Reference("_slots" + std::to_string(i), _slots[i]);
    visitor.Reference("_baraban", _baraban);
    visitor.Reference("_animBonus", _animBonus);
    visitor.Reference("_animAltar", _animAltar);
    visitor.Reference("_animBonusCurrencyItem", _animBonusCurrencyItem);
    visitor.Reference("_altarCurrencyItem", _altarCurrencyItem);
    visitor.Reference("_actionButton", _actionButton);
    visitor.Reference("_closeButton", _closeButton);
    visitor.Reference("_energencyButton", _energencyButton);
    visitor.Field("_endDuration", _endDuration);
    visitor.Field("_endAdditionRound", _endAdditionRound);
    visitor.Reference("_particleAltar", _particleAltar);
}
