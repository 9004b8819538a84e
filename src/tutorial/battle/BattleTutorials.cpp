/*
 * Makes the battle tutorials available to the client: it maps type names to component classes,
 * registers the tutorial content and sets the action by which a battle starts its tutorial.
 * Install takes these in that order, so the component names are known before the content is
 * registered.
 */
#include "tutorial/battle/BattleTutorials.h"

#include "battle/BattleTutorialHook.h"
#include "engine/content/ComponentTypes.h"
#include "tutorial/battle/BattleTutorialContent.h"
#include "tutorial/battle/InBattleSplashWithContinue.h"
#include "tutorial/battle/InBattleThirdTutorial.h"
#include "tutorial/battle/InBattleTutorial.h"
#include "tutorial/battle/InBattleTutorialManager.h"
#include "tutorial/battle/InBattleTutorial_0_0_1.h"
#include "tutorial/battle/InBattleTutorial_0_1_0_1.h"
#include "tutorial/battle/InBattleTutorial_0_1_1_1.h"
#include "tutorial/battle/InBattleTutorial_0_2_OpenScrollbook.h"
#include "tutorial/battle/InBattleTutorial_0_2_UseScroll.h"
#include "ui/dialogs/InBattleSplash.h"

// Each string is the name a class is looked up by, so it has to stay as it is even when the class
// itself is renamed.
void BattleTutorials::RegisterComponentTypes(engine::ComponentTypes& types) {
    types.Register<InBattleTutorialManager>(InBattleTutorialManager::TYPE_NAME);
    types.Register<InBattleTutorial>("InBattleTutorial");
    types.Register<InBattleThirdTutorial>("InBattleThirdTutorial");
    types.Register<InBattleSplash>("InBattleSplash");
    types.Register<InBattleSplashWithContinue>("InBattleSplashWithContinue");
    types.Register<InBattleTutorial_0_0_1>("InBattleTutorial_0_0_1");
    types.Register<InBattleTutorial_0_1_0_1>("InBattleTutorial_0_1_0_1");
    types.Register<InBattleTutorial_0_1_1_1>("InBattleTutorial_0_1_1_1");
    types.Register<InBattleTutorial_0_2_OpenScrollbook>("InBattleTutorial_0_2_OpenScrollbook");
    types.Register<InBattleTutorial_0_2_UseScroll>("InBattleTutorial_0_2_UseScroll");
}

void BattleTutorials::Install() {
    RegisterComponentTypes(engine::ComponentTypes::Global());
    BattleTutorialContent::Register();
    BattleTutorialHook::SetAction([] {
        // The manager is looked up at each call and not captured at install, since it belongs to a
        // scene; with none present the hook does nothing.
        if (InBattleTutorialManager* manager = InBattleTutorialManager::Instance()) manager->Init();
    });
}
