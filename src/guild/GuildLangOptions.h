#pragma once

#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "rx/Observable.h"

// The language choices of the guild forms: one option per entry of the world configuration's
// translation list, in its order (option i stands for entry i), its label as text and its
// flag as image. The list comes once, when every flag has loaded or failed: a flag that does
// not load leaves its option without an image (logged), so the forms never wait for ever.
class GuildLangOptions {
public:
    using Options = std::vector<engine::Dropdown::OptionData>;

    static constexpr const char* FLAGS_PATH = "Assets/ResourcesNotEmbeded/UI/Icons/flags/";
    static constexpr const char* FLAG_FAILED_WARNING = "[Guild] the flag of {0} did not load: {1}";

    static rx::Observable<Options> Prepare();
    // The option of a language key: the first whose image carries the key as its name; -1
    // when none does.
    static int IndexOf(const Options& options, const std::string& key);
};
