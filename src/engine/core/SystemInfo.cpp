/*
 * Keeps the device's identifier, name and model in one resettable record that the getters and
 * setters share. The record is filled from the machine at first use and again inside each reset,
 * so a value put in by a setter lasts until the next reset.
 */
#include "engine/core/SystemInfo.h"

#include <unistd.h>

#include <array>
#include <fstream>
#include <utility>

#include "engine/core/Singletons.h"

namespace engine {

namespace {

std::string MachineId() {
    std::ifstream file("/etc/machine-id");
    std::string id;
    if (file) std::getline(file, id);
    while (!id.empty() && (id.back() == ' ' || id.back() == '\r')) id.pop_back();
    return id.empty() ? "unknown" : id;
}

std::string HostName() {
    // The zeroed buffer's last byte is left out of the size passed on, so even a cut-off host name
    // stays terminated.
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0) return {};
    return name.data();
}

struct SystemInfoState {
    std::string identifier = MachineId();
    std::string name = HostName();
    std::string model = "PC";
};

SystemInfoState& State() {
    return ResettableState<SystemInfoState>();
}

}  // namespace

const std::string& SystemInfo::deviceUniqueIdentifier() {
    return State().identifier;
}

void SystemInfo::SetDeviceUniqueIdentifier(std::string identifier) {
    State().identifier = std::move(identifier);
}

const std::string& SystemInfo::deviceName() {
    return State().name;
}

void SystemInfo::SetDeviceName(std::string name) {
    State().name = std::move(name);
}

const std::string& SystemInfo::deviceModel() {
    return State().model;
}

void SystemInfo::SetDeviceModel(std::string model) {
    State().model = std::move(model);
}

}  // namespace engine
