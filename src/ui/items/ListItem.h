#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

// An item tile: an icon on a border. The base of the counted and the full tile, so a
// look-up by this type finds any of them.
class ListItem : public engine::MonoBehaviour {
public:
    engine::Image* IconImage() const { return _icon.Get(); }
    void SetIconImage(engine::Image* image) { _icon = image; }
    engine::Image* BorderImage() const { return _border.Get(); }
    void SetBorderImage(engine::Image* image) { _border = image; }

    // Loads the icon by its path below the icons folder.
    void SetIcon(const std::string& iconPath);
    void SetBorder(const std::string& iconPath);

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Image> _border;
    engine::Ref<engine::Image> _icon;
};
