#pragma once

#include <string_view>

// The content kind "battle_tutorial": a tutorial tree laid out as the generic "object" kind
// lays one out ("name", "components" with their "fields", references by path inside the
// tree), whose children are given as "steps". A step may carry a "text", shown in its child
// "Text", and is hidden until a turn or a sibling opens it unless it says "active": true.
//
// The battle tutorials of the first missions are built-in resources, "InBattleTutorial/" +
// mission id, compiled into the client from content/tutorial/battle_tutorials.json.
class BattleTutorialContent {
public:
    static constexpr const char* KIND = "battle_tutorial";

    static void RegisterKind();
    // The kind and the built-in tutorials, with the current engine's resources.
    static void Register();
    // The built-in content as compiled in.
    static std::string_view BuiltIn();
};
