#pragma once

#include <string>

// The icon of what a skill or a talent did: "skills/" for a skill's, "tree/" for a
// talent's, followed by its id.
inline std::string SkillIconPath(bool isSkill, const std::string& id) {
    return (isSkill ? "skills/" : "tree/") + id;
}
