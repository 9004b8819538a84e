/*
 * Fills the action registry with the game's own state machine actions, one call for each, tying a
 * C++ type to a name and a second string. The names are all different, so the order of the calls
 * does not matter.
 */
#include "app/startup/GameActions.h"

#include "battle/actions/GetAttackTargets.h"
#include "battle/actions/GetCurrentArenaName.h"
#include "battle/actions/GetSkillTarget.h"
#include "battle/actions/IsBossBattle.h"
#include "battle_view/actions/SetupMoveBehaviourTarget.h"
#include "core/actions/ChangeEmissionState.h"
#include "core/actions/EnableRenderer.h"
#include "core/actions/Fade.h"
#include "core/actions/GetCapsuleColliderInfo.h"
#include "core/actions/GetGameVolume.h"
#include "core/actions/IsMusicEnabled.h"
#include "core/actions/IsPlaying.h"
#include "core/actions/KestromPlaySound.h"
#include "core/actions/SceneNameToString.h"
#include "core/actions/SetMaterialColorInChildMaterial.h"
#include "core/actions/SetParentWithSiblingIndex.h"
#include "core/actions/SetSiblingIndex.h"
#include "engine/fsm/FsmActionRegistry.h"
#include "ui/actions/AddLocalCanvas.h"
#include "ui/actions/SetAnchoredPosition.h"
#include "ui/actions/SetUIText.h"

namespace StateMachineActions {

// Each name is the type's own name without its namespace, written out as text. Renaming a C++
// class must therefore leave its string alone, or a machine that asks for the old name no longer
// finds the action.
void RegisterGameActions(engine::FsmActionRegistry& registry) {
    // The second string does not follow from the namespace and has to be kept as it stands:
    // AnimationSystemActions goes with "QOXAnimationSystem", Audio with "KestromAudio".
    registry.Register<AnimationSystemActions::GetAttackTargets>("GetAttackTargets", "QOXAnimationSystem");
    registry.Register<AnimationSystemActions::GetSkillTarget>("GetSkillTarget", "QOXAnimationSystem");
    registry.Register<AnimationSystemActions::SetMaterialColorInChildMaterial>("SetMaterialColorInChildMaterial", "QOXAnimationSystem");
    registry.Register<AnimationSystemActions::SetupMoveBehaviourTarget>("SetupMoveBehaviourTarget", "QOXAnimationSystem");
    registry.Register<Audio::Fade>("Fade", "KestromAudio");
    registry.Register<Audio::GetGameVolume>("GetGameVolume", "KestromAudio");
    registry.Register<Audio::IsMusicEnabled>("IsMusicEnabled", "KestromAudio");
    registry.Register<Audio::IsPlaying>("IsPlaying", "KestromAudio");
    registry.Register<Audio::KestromPlaySound>("KestromPlaySound", "KestromAudio");
    registry.Register<EnableRenderer>("EnableRenderer", "ScriptControl");
    registry.Register<GetCapsuleColliderInfo>("GetCapsuleColliderInfo", "");
    registry.Register<GetCurrentArenaName>("GetCurrentArenaName", "KestromBattle");
    registry.Register<IsBossBattle>("IsBossBattle", "");
    registry.Register<Particles::ChangeEmissionState>("ChangeEmissionState", "Particles");
    registry.Register<SceneNameToString>("SceneNameToString", "KestromScenes");
    registry.Register<SetParentWithSiblingIndex>("SetParentWithSiblingIndex", "GameObject");
    registry.Register<SetSiblingIndex>("SetSiblingIndex", "GameObject");
    // The three types of the UI namespace show the same: two are registered with "Kestrom" and one
    // with "UI".
    registry.Register<UI::AddLocalCanvas>("AddLocalCanvas", "Kestrom");
    registry.Register<UI::SetAnchoredPosition>("SetAnchoredPosition", "Kestrom");
    registry.Register<UI::SetUIText>("SetUIText", "UI");
}

}  // namespace StateMachineActions
