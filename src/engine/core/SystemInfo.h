#pragma once

#include <string>

namespace engine {

// What the device says about itself. Headless: the identifier is the machine's id
// (/etc/machine-id) when there is one, else "unknown"; the name is the host name; the
// model is "PC". A device layer (or a test) replaces them; the reset of singletons
// restores the defaults.
class SystemInfo {
public:
    static const std::string& deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string identifier);
    static const std::string& deviceName();
    static void SetDeviceName(std::string name);
    static const std::string& deviceModel();
    static void SetDeviceModel(std::string model);
};

}  // namespace engine
