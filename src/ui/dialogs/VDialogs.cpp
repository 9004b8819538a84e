/*
 * Runs a dialog as a chain of coroutines. Setup starts InternalSetup, which binds the two places,
 * starts loading the icons of the whole list, then awaits SetupDialog line by line and parks after
 * each one until NextPressedHandle has raised _needNextDialog. SetupDialog writes the texts and
 * sets the icon through PutIcon, either directly or between the fades of ChangeAvatar. Loader
 * callbacks and coroutines meet in _avatarSprites, where a slot's Ended flag means that waiting is
 * over. Configure has to come before Setup, since InternalSetup copies the image references into
 * its places.
 */
#include "ui/dialogs/VDialogs.h"

#include <algorithm>
#include <cctype>

#include "core/storage/DataStorageService.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Visitor.h"
#include "engine/core/WaitInstructions.h"
#include "engine/core/WhileAlive.h"
#include "engine/tween/UiTweens.h"
#include "rx/Rx.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/widgets/UserPresenter.h"
#include "ui/windows/VWindowAnimation.h"

void VDialogs::Configure(engine::Animator* animator, engine::Text* avatarName, engine::Text* message,
                         engine::Image* leftAvatar, engine::Image* rightAvatar, engine::Button* buttonNext) {
    _animator = animator;
    _avatarName = avatarName;
    _message = message;
    _leftAvatar = leftAvatar;
    _rightAvatar = rightAvatar;
    _buttonNext = buttonNext;
}

void VDialogs::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_animator", _animator);
    visitor.Reference("_avatarName", _avatarName);
    visitor.Reference("_message", _message);
    visitor.Reference("_leftAvatar", _leftAvatar);
    visitor.Reference("_rightAvatar", _rightAvatar);
    visitor.Reference("_buttonNext", _buttonNext);
    visitor.Field("_disableColor", _disableColor);
}

void VDialogs::OnDestroy() {
    // Killed without completing, so that no fade goes on writing to the images of a destroyed
    // dialog.
    for (engine::Tween& tween : _tweens)
        if (tween.IsValid()) tween.Kill(false);
    _tweens.clear();
    // Releases a caller still waiting; after a normal end this changes nothing.
    _done.OnCompleted();
}

// The stream comes from an AsyncSubject, which replays its final value, so a caller that
// subscribes after the list has ended still receives it.
rx::Observable<rx::Unit> VDialogs::Setup(std::vector<SubclassDialogs> dialogs) {
    StartCoroutine(InternalSetup(std::move(dialogs)));
    return _done.AsObservable();
}

// Only the comparison ignores case; other names come back unchanged. With "knight" stored as the
// hero, "NPC/Hero" gives "npc/knight", while "npc/Guard" stays as it is. Preloading and display
// both convert through here, so they use the same key in _avatarSprites.
std::string VDialogs::NpcIconHeroConvert(const std::string& dialogIcon) {
    std::string lower = dialogIcon;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower != HERO_ICON) return dialogIcon;
    return HERO_ICON_PREFIX +
           DataStorageService::Instance().Get(UserPresenter::HERO_KEY, UserPresenter::DEFAULT_HERO, false);
}

void VDialogs::PreloadSprite(const std::string& iconName) {
    if (_avatarSprites.contains(iconName)) return;
    // The slot goes in before the load starts, so a later line with the same icon starts no second
    // load and PutIcon finds a pending entry to wait for.
    _avatarSprites[iconName] = IconSlot{};
    InterfaceIcons::LoadSprite(iconName)
        .Subscribe(
            engine::WhileAlive(this, [iconName](VDialogs& me, const engine::Ref<engine::SpriteAsset>& asset) {
                IconSlot& slot = me._avatarSprites[iconName];
                if (asset) slot.Sprite = asset->sprite();
                slot.Ended = true;
            }),
            engine::WhileAlive(this, [iconName](VDialogs& me, std::exception_ptr) {
                // A failed load ends the slot too, with its sprite still null, so PutIcon stops
                // waiting at once instead of running to its limit.
                me._avatarSprites[iconName].Ended = true;
                engine::Debug::LogWarning("Dialog icon " + iconName + " could not be loaded; the line goes on without it");
            }),
            engine::WhileAlive(this, [iconName](VDialogs& me) {
                // Covers a stream that completes without a value; after a value it only sets the
                // flag again.
                me._avatarSprites[iconName].Ended = true;
            }))
        .AddTo(*this);
}

// The press does not advance the dialog itself. It raises the flag after a delay, and
// InternalSetup, waiting on that flag, moves on.
void VDialogs::NextPressedHandle() {
    rx::Timer(VWindowAnimation::TIME_DELAY_CLOSE_ACTION, rx::TimeKind::Unscaled)
        .Subscribe(engine::WhileAlive(this, [](VDialogs& me, std::int64_t) {
            me._needNextDialog = true;
        }))
        .AddTo(*this);
}

engine::Coroutine VDialogs::InternalSetup(std::vector<SubclassDialogs> dialogs) {
    _avatarContainers[0] = AvatarContainer{engine::Ref<engine::Animator>(), _leftAvatar, LEFT_AVATAR_INDEX, ""};
    _avatarContainers[1] = AvatarContainer{engine::Ref<engine::Animator>(), _rightAvatar, LEFT_AVATAR_INDEX + 1, ""};
    for (AvatarContainer& place : _avatarContainers)
        if (place.Avatar) place.Animator = place.Avatar->GetComponent<engine::Animator>();
    _avatarSprites.clear();
    // Every load is started before the first line is shown, so icons of later lines can arrive
    // while earlier ones are being read.
    for (const SubclassDialogs& line : dialogs) PreloadSprite(NpcIconHeroConvert(line.Icon));

    Play(_animator.Get(), SHOW_STATE);
    for (const SubclassDialogs& line : dialogs) {
        co_await SetupDialog(line);
        auto asked = [this] { return _needNextDialog; };
        co_await engine::WaitUntil{asked};
        // Reset after the wait so that the next line needs its own press; left set, the next
        // WaitUntil would pass at once.
        _needNextDialog = false;
    }
    Play(_animator.Get(), HIDE_STATE);
    // Leaves time for the hide state before the stream emits, because the caller may destroy the
    // dialog on that signal.
    co_await engine::WaitForSecondsRealtime{HIDE_DELAY};
    _done.OnNext(rx::Unit{});
    _done.OnCompleted();
}

engine::Coroutine VDialogs::SetupDialog(SubclassDialogs dialog) {
    // Side 1 is left; every other value is treated as right.
    const bool left = dialog.Side == LEFT_AVATAR_INDEX;
    AvatarContainer& place = _avatarContainers[left ? 0 : 1];
    AvatarContainer& other = _avatarContainers[left ? 1 : 0];
    // The first line fixes which side opened the dialog and hides the opposite place until
    // somebody speaks there.
    if (_firstAvatarIndexSide == -1) {
        _firstAvatarIndexSide = dialog.Side;
        if (other.Avatar) other.Avatar->gameObject()->SetActive(false);
    }

    const LocalizationService& localization = LocalizationService::Instance();
    const std::string character = localization.GetValue(dialog.Character);
    if (_avatarName) _avatarName->SetText(character);
    if (_message) _message->SetText(localization.GetValue(dialog.Text));

    const std::string iconName = NpcIconHeroConvert(dialog.Icon);
    // Fades are used only when a different speaker replaces one already shown here. A place with
    // an empty name, or the same speaker with another icon, gets the new sprite directly. The
    // comparison uses localized names, not the keys.
    if (!place.Name.empty() && place.Name != character) {
        place.Name = character;
        co_await ChangeAvatar(place, iconName);
    } else {
        place.Name = character;
        SetNextInteractable(false);
        co_await PutIcon(place, iconName);
        if (place.Avatar) place.Avatar->gameObject()->SetActive(true);
        SetNextInteractable(true);
    }

    // Compares sides as left or not left. If the first line had Side 1 and this one has Side 2,
    // false differs from true and the second speaker enters; another line with Side 1 leaves
    // things as they are.
    const bool secondSide = (dialog.Side == LEFT_AVATAR_INDEX) != (_firstAvatarIndexSide == LEFT_AVATAR_INDEX);
    if (!_isSecondAvatarShowed && secondSide) {
        _isSecondAvatarShowed = true;
        if (place.Avatar) place.Avatar->gameObject()->SetActive(true);
        Play(place.Animator.Get(), SHOW_STATE);
    }
    // With a single speaker so far nothing is tinted; from the second speaker's entrance on, each
    // line lights its own side and darkens the other.
    if (_isSecondAvatarShowed) {
        Tint(place.Avatar.Get(), engine::Color::white);
        Tint(other.Avatar.Get(), _disableColor);
    }
}

// Waits out the fade to 0 before swapping the sprite, so the change happens while the image is
// invisible. Next stays disabled for both fades, at least 0.2 + 0.2 = 0.4 seconds plus any wait
// for the icon.
engine::Coroutine VDialogs::ChangeAvatar(AvatarContainer& place, std::string iconName) {
    SetNextInteractable(false);
    Fade(place.Avatar.Get(), 0.0f);
    co_await engine::WaitForSecondsRealtime{FADE_DELAY};
    co_await PutIcon(place, iconName);
    Fade(place.Avatar.Get(), 1.0f);
    co_await engine::WaitForSecondsRealtime{FADE_DELAY};
    SetNextInteractable(true);
}

engine::Coroutine VDialogs::PutIcon(AvatarContainer& place, std::string iconName) {
    const float giveUpAt = engine::Time::unscaledTime() + ICON_WAIT_LIMIT;
    for (;;) {
        // Looked up again on each pass, so no iterator is held across the wait.
        const auto slot = _avatarSprites.find(iconName);
        if (slot == _avatarSprites.end() || slot->second.Ended) break;
        if (engine::Time::unscaledTime() >= giveUpAt) {
            engine::Debug::LogWarning("Dialog icon " + iconName + " has not arrived; the line goes on without it");
            break;
        }
        co_await engine::WaitForEndOfFrame{};
    }
    const auto slot = _avatarSprites.find(iconName);
    // A slot that failed or is still pending holds a null sprite, which replaces the previous
    // speaker's picture rather than leaving it under the new name.
    if (place.Avatar) place.Avatar->SetSprite(slot != _avatarSprites.end() ? slot->second.Sprite : nullptr);
}

void VDialogs::SetNextInteractable(bool value) {
    if (_buttonNext) _buttonNext->SetInteractable(value);
}

void VDialogs::Fade(engine::Image* image, float alpha) {
    if (!image) return;
    DropEndedTweens();
    _tweens.push_back(engine::UiTweens::Fade(*image, alpha, FADE_DELAY).SetTimeKind(rx::TimeKind::Unscaled));
}

void VDialogs::Tint(engine::Image* image, const engine::Color& color) {
    if (!image) return;
    DropEndedTweens();
    _tweens.push_back(engine::UiTweens::Color(*image, color, FADE_DELAY).SetTimeKind(rx::TimeKind::Unscaled));
}

// Called before each new tween is stored, so _tweens holds no finished entries from earlier lines.
void VDialogs::DropEndedTweens() {
    std::erase_if(_tweens, [](const engine::Tween& tween) { return !tween.IsValid() || !tween.IsActive(); });
}

void VDialogs::Play(engine::Animator* animator, const char* state) {
    if (animator) animator->Play(state);
}
