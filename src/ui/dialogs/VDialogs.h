#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Coroutine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassDialogs.h"
#include "rx/AsyncSubject.h"
#include "rx/Observable.h"
#include "rx/Unit.h"

// One avatar place of the story dialog.
struct AvatarContainer {
    engine::Ref<engine::Animator> Animator;  // on the place's image, with a state "Show"
    engine::Ref<engine::Image> Avatar;
    int Index = 0;  // 1 left, 2 right
    std::string Name;  // the localized name of the speaker shown there; empty at first
};

// Plays a list of story dialog lines between a speaker on the left and one on the right: the
// current speaker in full colour, the other darkened, the second speaker brought in when they
// first speak, a new speaker on one side faded out and in. One instance plays one list; the
// caller destroys it once the stream of Setup has emitted.
//
// Every fade and wait runs on unscaled time, so a dialog shown while the battle is paused
// (time scale 0) still plays. A speaker's icon that fails to load, or has not arrived after
// ICON_WAIT_LIMIT seconds, is logged and the line goes on without it.
class VDialogs : public engine::MonoBehaviour {
public:
    static constexpr int LEFT_AVATAR_INDEX = 1;
    static constexpr float FADE_DELAY = 0.2f;
    static constexpr float HIDE_DELAY = 0.5f;
    static constexpr float ICON_WAIT_LIMIT = 5.0f;
    static constexpr const char* HERO_ICON = "npc/hero";
    static constexpr const char* HERO_ICON_PREFIX = "npc/";
    static constexpr const char* SHOW_STATE = "Show";
    static constexpr const char* HIDE_STATE = "Hide";

    // Plays the list; the stream emits once and completes when the list is done and hidden
    // (and completes without a value if the dialog is destroyed first).
    rx::Observable<rx::Unit> Setup(std::vector<SubclassDialogs> dialogs);
    // Bound to the next button.
    void NextPressedHandle();
    // The icon name with the player's hero put in for "npc/hero" (any case).
    static std::string NpcIconHeroConvert(const std::string& dialogIcon);
    // Starts loading one icon (by its name below the icons folder) unless it is known already.
    void PreloadSprite(const std::string& iconName);

    void Configure(engine::Animator* animator, engine::Text* avatarName, engine::Text* message,
                   engine::Image* leftAvatar, engine::Image* rightAvatar, engine::Button* buttonNext);
    const AvatarContainer& Place(int index) const { return _avatarContainers[index]; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    struct IconSlot {
        std::shared_ptr<engine::Sprite> Sprite;
        bool Ended = false;  // loaded, or failed
    };

    engine::Coroutine InternalSetup(std::vector<SubclassDialogs> dialogs);
    engine::Coroutine SetupDialog(SubclassDialogs dialog);
    engine::Coroutine ChangeAvatar(AvatarContainer& place, std::string iconName);
    // Waits at the end of frames until the icon has ended or the limit passes; then its sprite.
    engine::Coroutine PutIcon(AvatarContainer& place, std::string iconName);
    void SetNextInteractable(bool value);
    void Fade(engine::Image* image, float alpha);
    void Tint(engine::Image* image, const engine::Color& color);
    void DropEndedTweens();
    static void Play(engine::Animator* animator, const char* state);

    engine::Ref<engine::Animator> _animator;
    AvatarContainer _avatarContainers[2];
    engine::Ref<engine::Text> _avatarName;
    std::map<std::string, IconSlot> _avatarSprites;
    engine::Color _disableColor{0.23f, 0.23f, 0.23f, 1.0f};
    int _firstAvatarIndexSide = -1;
    bool _isSecondAvatarShowed = false;
    engine::Ref<engine::Image> _leftAvatar;
    engine::Ref<engine::Image> _rightAvatar;
    engine::Ref<engine::Text> _message;
    bool _needNextDialog = false;
    engine::Ref<engine::Button> _buttonNext;

    rx::AsyncSubject<rx::Unit> _done;
    std::vector<engine::Tween> _tweens;
};
