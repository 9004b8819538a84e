#pragma once

#include "engine/core/MonoBehaviour.h"

// One pet on the battle field. The battle screen gives it its bars and effects; what the
// rest of the client needs of it is the scene object it sits on.
class PetView : public engine::MonoBehaviour {};
