/*
 * Switches a bonus row between its normal and its greyed look. IsAvailable recolours two groups of
 * images and one of texts, and saves each text's gradient before removing it so that a later call
 * can restore it. Configure has to fill the groups first, as empty ones leave nothing to recolour.
 */
#include "guild/VLevelElement.h"

#include "engine/core/Visitor.h"

void VLevelElement::Configure(const Parts& parts) {
    _name = parts.Name;
    _level = parts.Level;
    _grayscale = parts.Grayscale;
    // These loops append, so Configure is meant to run once per row; a second call would list the
    // same elements again.
    for (engine::Image* image : parts.ImageToDarken) _imageToDarken.emplace_back(image);
    for (engine::Image* image : parts.ImageToGrayscale) _imageToGrayscale.emplace_back(image);
    for (engine::Text* text : parts.TextToGrayscale) _textToGrayscale.emplace_back(text);
}

void VLevelElement::Name(const std::string& name) {
    if (_name) _name->SetText(name);
}

void VLevelElement::Level(int level) {
    if (_level) _level->SetText(std::to_string(level));
}

void VLevelElement::IsAvailable(bool value) {
    for (const auto& image : _imageToDarken)
        if (image) image->SetColor(value ? engine::Color::white : _darken);
    for (const auto& image : _imageToGrayscale) {
        if (!image) continue;
        // Null takes the greyscale material off again.
        image->SetMaterial(value ? nullptr : _grayscale);
        image->SetColor(value ? engine::Color::white : _dark);
    }
    // Saved gradients are matched to texts by index, so a missing text still gets an empty slot.
    if (_gradients.size() != _textToGrayscale.size()) {
        _gradients.clear();
        for (const auto& text : _textToGrayscale)
            _gradients.push_back(text ? text->gradient() : std::nullopt);
    }
    for (std::size_t i = 0; i < _textToGrayscale.size(); ++i) {
        engine::Text* text = _textToGrayscale[i].Get();
        if (!text) continue;
        text->SetColor(value ? engine::Color::white : _dark);
        // Runs before the gradient is cleared. On a repeated false the text has none left, and the
        // test keeps the saved one from being overwritten with nothing.
        if (!value && text->gradient()) _gradients[i] = text->gradient();
        text->SetGradient(value ? _gradients[i] : std::nullopt);
    }
}

void VLevelElement::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_name", _name);
    visitor.Reference("_level", _level);
    visitor.Field("_grayscale", _grayscale);
    visitor.References("_imageToDarken", _imageToDarken);
    visitor.References("_imageToGrayscale", _imageToGrayscale);
    visitor.References("_textToGrayscale", _textToGrayscale);
}
