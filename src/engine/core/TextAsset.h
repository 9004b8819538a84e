#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

// Text (or bytes) packed with the application.
class TextAsset final : public Object {
public:
    TextAsset(std::string name, std::string text) : Object(std::move(name)), _text(std::move(text)) {}
    const std::string& text() const { return _text; }
    const std::string& bytes() const { return _text; }

private:
    std::string _text;
};

}  // namespace engine
