/*
 * Forwards each reading to the current engine, narrowing to float where the return type asks for
 * it. Without an engine the readings fall back to zero, except the time scale, which reads 1, and
 * the frame cap, which reads a third of a second. The setters have no such fallback and go
 * straight to Engine::Current().
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
template <class Read>
auto ReadOrZero(Read read) -> decltype(read(std::declval<Engine&>())) {
    Engine* engine = Engine::TryCurrent();
    return engine ? read(*engine) : decltype(read(*engine)){};
}
}  // namespace

float Time::deltaTime() {
    return static_cast<float>(ReadOrZero([](Engine& e) { return e.deltaTime(); }));
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(ReadOrZero([](Engine& e) { return e.unscaledDeltaTime(); }));
}
float Time::time() {
    // Float steps grow with the value: past 100000 seconds they are about 0.008 s apart, so long
    // runs need timeAsDouble for fine differences.
    return static_cast<float>(timeAsDouble());
}
float Time::unscaledTime() {
    return static_cast<float>(unscaledTimeAsDouble());
}
double Time::timeAsDouble() {
    return ReadOrZero([](Engine& e) { return e.time(); });
}
double Time::unscaledTimeAsDouble() {
    return ReadOrZero([](Engine& e) { return e.unscaledTime(); });
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(realtimeSinceStartupAsDouble());
}
double Time::realtimeSinceStartupAsDouble() {
    return ReadOrZero([](Engine& e) { return e.realtimeSinceStartup(); });
}
std::int64_t Time::frameCount() {
    return ReadOrZero([](Engine& e) { return e.frameCount(); });
}
float Time::timeScale() {
    Engine* engine = Engine::TryCurrent();
    return engine ? static_cast<float>(engine->timeScale()) : 1.0f;
}
void Time::SetTimeScale(float scale) {
    Engine::Current().SetTimeScale(scale);
}
float Time::maximumDeltaTime() {
    Engine* engine = Engine::TryCurrent();
    return engine ? static_cast<float>(engine->maximumDeltaTime()) : 1.0f / 3.0f;
}
void Time::SetMaximumDeltaTime(float seconds) {
    Engine::Current().SetMaximumDeltaTime(seconds);
}

}  // namespace engine
