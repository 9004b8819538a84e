#pragma once

namespace engine {

// The device family the client runs on; desktop builds report their desktop player.
enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

const char* ToString(RuntimePlatform platform);

}  // namespace engine
