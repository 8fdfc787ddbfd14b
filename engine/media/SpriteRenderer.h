#pragma once
// What the world view draws for an object, top-down: a picture (the material's main texture,
// else `sprite`) or, with neither, a plain box or circle of `color`, `size` world units large.
// Higher `sortingOrder` draws on top.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/media/Material.h"

namespace hr {

class Registry;

enum class SpriteShape { Box, Circle };
template <>
struct EnumNames<SpriteShape> {
    static constexpr std::array<std::string_view, 2> names{"box", "circle"};
};

class SpriteRenderer : public Component {
  public:
    static void Register(Registry& r);

    std::string sprite;  // picture name, optional
    SpriteShape shape = SpriteShape::Box;
    Color color;
    Vec2 size{1, 1};
    int sortingOrder = 0;
    Material material;

    /// The picture to draw: the main texture when set, else `sprite`; empty for a plain shape.
    const std::string& Picture() const;
    void SetSprite(const std::string& name) { sprite = name; }
    void SetMainTexture(const std::string& name) { material.SetTexture(Material::kMainTexture, name); }
};

}  // namespace hr
