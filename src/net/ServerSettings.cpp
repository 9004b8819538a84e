/*
 * Joins prefix and version with a dot; the defaults give "qox.v000001".
 */
#include "net/ServerSettings.h"

std::string ServerSettings::FullPrefix() const {
    return Prefix + "." + Version;
}
