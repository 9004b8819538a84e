#pragma once

#include <vector>

#include "net/api/SubclassDialogs.h"
#include "rx/Observable.h"
#include "rx/Unit.h"

// What the mission-quest queue needs of the story dialog player on its template: play the
// lines, and say when they have been played (the stream yields once).
class IDialogsPlayer {
public:
    virtual ~IDialogsPlayer() = default;
    virtual rx::Observable<rx::Unit> Setup(const std::vector<SubclassDialogs>& dialogs) = 0;
};
