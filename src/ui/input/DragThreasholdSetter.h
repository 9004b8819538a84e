#pragma once

#include "engine/core/MonoBehaviour.h"

// Sets the pointer drag threshold to a physical length of the screen (0.4 cm), from its
// dots per inch (100 when the device does not say).
class DragThreasholdSetter : public engine::MonoBehaviour {
public:
    static constexpr float INCH_TO_CM = 0.39370078f;  // inches per centimetre

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    float _defaultDragThreasholdInCM = 0.4f;
    int _defaultDpi = 100;
};
