#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/IRewardWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"
#include "net/api/SubclassDialogs.h"
#include "net/api/SubclassSlot.h"
#include "net/api/SubclassUser.h"
#include "rx/Event.h"
#include "rx/Observable.h"
#include "rx/Unit.h"

// What the battle's controller (with its start and its end), the atom player and the history
// ask of the battle scene's view. The view implements it on the scene object "Client"; the
// controller finds it there, the atom player holds it as its BattleView. The view's building
// and turn hooks go the other way, as callbacks it sets on the controller.
class IBattleView : public engine::MonoBehaviour {
public:
    // The player's own team id, set by the controller from the battle's first state; absent
    // until then.
    std::optional<int> TeamId;

    rx::Event<> OnLoadingScreenHidden;
    rx::Event<const SubclassSlot&> OnAbilityWithTargetUsed;

    // The class-wide mission of the battle being played, which the view's class holds for the
    // in-battle tutorials: the controller writes it from the connect reply.
    virtual void SetMissionId(const std::string& missionId) = 0;
    virtual const std::string& GetMissionId() const = 0;

    // The scene object of the creature in the slot; null when there is none.
    virtual engine::GameObject* PetObject(const std::string& slotKey) const = 0;
    virtual engine::Vector3 GetDefaultPetPosition(bool yourTeam, int slotId) const = 0;

    virtual void SetupPlayers(const std::optional<SubclassUser>& usersInfo, int userPosition,
                              const std::optional<SubclassUser>& opponentInfo, int opponentPosition) = 0;
    virtual void HideSkillButtons() = 0;
    // Cold: plays the story lines once subscribed, yields once when they are done (at once
    // without lines).
    virtual rx::Observable<rx::Unit> ShowDialogsRoutine(
        const std::optional<std::vector<SubclassDialogs>>& dialogs, std::function<void()> callback) = 0;
    // Cold: the surrender notice; yields once the box has answered.
    virtual rx::Observable<rx::Unit> ShowSurrenderRoutine() = 0;
    // The result window for the controller to fill, `callback` run once it has closed; null
    // when the view cannot make one.
    virtual IRewardWindow* CreateRewardWindow(bool isWinner, std::function<void()> callback) = 0;
};
