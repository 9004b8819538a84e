#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// A shader with values for its named properties. The main colour is "_Color" and the main
// texture "_MainTex", as the built-in shaders name them.
class Material : public Object {
public:
    explicit Material(Shader* shader);
    // A copy carrying the same shader and property values, under the same name.
    Material(const Material& source);
    Material& operator=(const Material&) = delete;

    Shader* shader() const { return _shader.Get(); }
    // A null shader (one that Find did not know) keeps the current one: a material
    // never ends up without a shader.
    void SetShader(Shader* shader);

    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& color) { SetColor("_Color", color); }
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }

    // Values not set read as zero (clear colour, 0, no texture).
    void SetColor(std::string_view name, const Color& value);
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(std::string_view name) const { return Mathf::TruncateToInt(GetFloat(name)); }
    void SetVector(std::string_view name, const Vector4& value);
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* value);
    Texture* GetTexture(std::string_view name) const;

    // The shader declares it or a value has been set on this material.
    bool HasProperty(std::string_view name) const;
    void CopyPropertiesFromMaterial(const Material& other);

    int renderQueue() const { return _renderQueue; }
    void SetRenderQueue(int queue) { _renderQueue = queue; }

private:
    template <class V>
    using Table = std::map<std::string, V, std::less<>>;

    Ref<Shader> _shader;
    Table<Color> _colors;
    Table<float> _floats;
    Table<Vector4> _vectors;
    Table<Ref<Texture>> _textures;
    int _renderQueue = 2000;
};

}  // namespace engine
