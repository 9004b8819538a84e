/*
 * Turns a physical drag length into pixels once, when the component awakes, and hands the result
 * to the current event system, whose threshold ProcessDrag reads when deciding whether a press has
 * become a drag.
 */
#include "ui/input/DragThreasholdSetter.h"

#include <string>

#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Visitor.h"
#include "engine/events/EventSystem.h"
#include "engine/math/Mathf.h"

namespace {

// Our one text form of a single-precision number in log lines: seven significant digits.
std::string FloatText(float value) {
    return CompositeFormat::FormatValue(DescriptionParam(static_cast<double>(value)), "G7");
}

}  // namespace

void DragThreasholdSetter::Awake() {
    float dpi = engine::Screen::dpi();
    // A dpi of zero would make pixelsPerCm zero, and the logged centimetre figures divide by it.
    if (engine::Mathf::Approximately(dpi, 0.0f)) dpi = static_cast<float>(_defaultDpi);
    const float pixelsPerCm = dpi * INCH_TO_CM;
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    engine::Debug::Log("[DRAG THREASHOLD] DPI: " + FloatText(dpi) + " Screen Width: " + std::to_string(width) + "px " +
                       FloatText(static_cast<float>(width) / pixelsPerCm) + "cm  Height: " + std::to_string(height) +
                       "px " + FloatText(static_cast<float>(height) / pixelsPerCm) + "cm");
    // At 100 dpi this is 39.37 px per cm times 0.4 cm, about 15.75 px; the truncation below hands
    // over 15.
    const float threshold = pixelsPerCm * _defaultDragThreasholdInCM;
    engine::Debug::Log("[DRAG THREASHOLD] Threshold: " + FloatText(threshold) + "px " +
                       FloatText(_defaultDragThreasholdInCM) + "cm");
    // With no current event system the value is only logged, and nothing here tries again later.
    if (engine::EventSystem* system = engine::EventSystem::current())
        system->SetPixelDragThreshold(engine::Mathf::TruncateToInt(threshold));
}

void DragThreasholdSetter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("_defaultDragThreasholdInCM", _defaultDragThreasholdInCM);
    visitor.Field("_defaultDpi", _defaultDpi);
}
