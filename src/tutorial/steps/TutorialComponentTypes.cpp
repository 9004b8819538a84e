/*
 * Fills the engine's component registry with the tutorial step views, so that a component stored
 * in content by name can be matched to its C++ type. Register keeps no state of its own: it only
 * writes name and type pairs into the registry it is given.
 */
#include "tutorial/steps/TutorialComponentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "tutorial/ParticleTutorial.h"
#include "tutorial/steps/BackdropTutorial.h"
#include "tutorial/steps/BuyTileTutorial.h"
#include "tutorial/steps/DailyGroupTutorial.h"
#include "tutorial/steps/SetAttachToBuilding.h"
#include "tutorial/steps/SetAttachToObjectTarget.h"
#include "tutorial/steps/TutorialDelayToEnable.h"
#include "ui/scene/AttachTo3DObject.h"

// Each string equals the class name today, but it is the content that depends on the string. If a
// class is renamed, keep its string, or content that still uses the old name no longer matches.
void TutorialComponentTypes::Register(engine::ComponentTypes& types) {
    types.Register<ParticleTutorial>("ParticleTutorial");
    types.Register<BuyChestTutorial>("BuyChestTutorial");
    types.Register<BuyPetTutorial>("BuyPetTutorial");
    types.Register<OpenChestTutorial>("OpenChestTutorial");
    types.Register<ChestsCategoryTutorial>("ChestsCategoryTutorial");
    types.Register<PetsCategoryTutorial>("PetsCategoryTutorial");
    types.Register<SwitchToTalentsTutorial>("SwitchToTalentsTutorial");
    types.Register<SwitchToDailyQuestsTutorial>("SwitchToDailyQuestsTutorial");
    types.Register<DailyGroupTutorial>("DailyGroupTutorial");
    types.Register<SetAttachToBuilding>("SetAttachToBuilding");
    types.Register<SetAttachToObjectTarget>("SetAttachToObjectTarget");
    types.Register<TutorialDelayToEnable>("TutorialDelayToEnable");
    // This type comes from ui/scene rather than the tutorial folder, yet it is registered along
    // with the steps.
    types.Register<AttachTo3DObject>("AttachTo3DObject");
}
