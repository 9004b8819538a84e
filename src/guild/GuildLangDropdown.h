#pragma once

#include <optional>
#include <string>

#include "engine/ui/Dropdown.h"
#include "rx/Disposable.h"

class GuildPresenter;

// The language dropdown of the guild forms, filled from the window's prepared options.
class GuildLangDropdown {
public:
    // On the first frame on which the window's options exist: they replace the dropdown's
    // (its choice stays) and, when nothing is chosen, the locale's option is chosen, which
    // raises the dropdown's change; no matching option leaves it without a choice.
    static rx::Disposable FillWhenReady(GuildPresenter& window, engine::Dropdown& dropdown);
    // The language key of an option: the world's translation entry of that index; none
    // outside them (no choice).
    static std::optional<std::string> KeyAt(int index);
};
