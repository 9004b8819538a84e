#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGradient.h"

// One guild bonus of the level upgrade panel: its text and the guild level that grants it,
// greyed until the guild has reached that level.
class VLevelElement : public engine::MonoBehaviour {
public:
    static constexpr engine::Color _dark{0.7f, 0.7f, 0.7f, 1.0f};
    static constexpr engine::Color _darken{0.5f, 0.5f, 0.5f, 1.0f};

    struct Parts {
        engine::Text* Name = nullptr;
        engine::Text* Level = nullptr;
        std::shared_ptr<engine::Material> Grayscale;
        std::vector<engine::Image*> ImageToDarken;
        std::vector<engine::Image*> ImageToGrayscale;
        std::vector<engine::Text*> TextToGrayscale;
    };
    void Configure(const Parts& parts);

    void Name(const std::string& name);
    void Level(int level);
    void IsAvailable(bool value);

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Text> _level;
    std::shared_ptr<engine::Material> _grayscale;
    std::vector<engine::Ref<engine::Image>> _imageToDarken;
    std::vector<engine::Ref<engine::Image>> _imageToGrayscale;
    std::vector<engine::Ref<engine::Text>> _textToGrayscale;
    // Each text's own gradient, kept while it is switched off.
    std::vector<std::optional<engine::TextGradient>> _gradients;
};
