/*
 * Checks how shaders are looked up and registered by name, and how materials built on them store
 * their values. The shader library is shared state: a registered shader can be found until the
 * singletons are reset, while the built-in ones remain available. A material holds a shader and a
 * set of named values, and the two can be changed or copied separately.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture2D.h"
#include "support/TestHost.h"

namespace engine {
namespace {

using MaterialTest = engine::testing::EngineTest;

TEST_F(MaterialTest, ShadersAreFoundByName) {
    Shader* unlit = Shader::Find("Unlit/Transparent Cutout");
    ASSERT_NE(nullptr, unlit);
    EXPECT_EQ("Unlit/Transparent Cutout", unlit->name());
    EXPECT_EQ(unlit, Shader::Find("Unlit/Transparent Cutout"));
    EXPECT_NE(nullptr, Shader::Find("Mobile/Unlit (Supports Lightmap)"));
    EXPECT_EQ(nullptr, Shader::Find("Unlit/Grayscale"));
    EXPECT_EQ(nullptr, Shader::Find(""));

    Shader* grey = ShaderLibrary::Instance().Register("Unlit/Grayscale", {"_MainTex"});
    EXPECT_EQ(grey, Shader::Find("Unlit/Grayscale"));
    // Registering a known name returns the existing shader. This call lists no properties, yet the
    // check below still finds the ones from the first call.
    EXPECT_EQ(grey, ShaderLibrary::Instance().Register("Unlit/Grayscale"));
    EXPECT_TRUE(grey->HasProperty("_MainTex"));
    EXPECT_FALSE(grey->HasProperty("_Color"));
}

TEST_F(MaterialTest, RegisteredShadersGoWithTheReset) {
    ShaderLibrary::Instance().Register("Custom/Glow");
    // After this the custom name is unknown again, so code that needs such a shader must register
    // it once more.
    Host().ResetSingletons();
    EXPECT_EQ(nullptr, Shader::Find("Custom/Glow"));
    EXPECT_NE(nullptr, Shader::Find("Standard"));
}

TEST_F(MaterialTest, PropertiesByName) {
    Material m(Shader::Find("Standard"));
    EXPECT_EQ("Standard", m.name());
    // The colour starts as white although nothing has set it, unlike an unknown colour name, which
    // reads as clear further down.
    EXPECT_EQ(Color::white, m.color());
    EXPECT_TRUE(m.HasProperty("_Color"));
    // A name the shader does not declare is still accepted by a setter, and from then on
    // HasProperty reports it, as the check near the end shows.
    EXPECT_FALSE(m.HasProperty("_Glossiness"));

    m.SetColor(Color::red);
    m.SetColor("_EmissionColor", Color::blue);
    m.SetFloat("_Glossiness", 0.25f);
    m.SetInt("_Mode", 3);
    m.SetVector("_Offset", {1, 2, 3, 4});
    Texture2D icon("icon", 64, 32);
    m.SetMainTexture(&icon);

    // The setter without a name writes to "_Color", so both ways of access share one value.
    EXPECT_EQ(Color::red, m.GetColor("_Color"));
    EXPECT_EQ(Color::blue, m.GetColor("_EmissionColor"));
    EXPECT_EQ(0.25f, m.GetFloat("_Glossiness"));
    EXPECT_EQ(3, m.GetInt("_Mode"));
    // An int read of a float that has none is int's minimum, as every float-to-int conversion.
    m.SetFloat("_Huge", 1e10f);
    // 1e10 is beyond the largest int, 2147483647, and a plain C++ cast of it would be undefined,
    // so GetInt has to handle it, and NaN, itself.
    EXPECT_EQ(std::numeric_limits<int>::min(), m.GetInt("_Huge"));
    m.SetFloat("_NaN", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(std::numeric_limits<int>::min(), m.GetInt("_NaN"));
    EXPECT_EQ(Vector4(1, 2, 3, 4), m.GetVector("_Offset"));
    EXPECT_EQ(&icon, m.mainTexture());
    EXPECT_EQ(64, m.mainTexture()->width());
    EXPECT_TRUE(m.HasProperty("_Glossiness"));
    // Unset values read as zero.
    EXPECT_EQ(Color::clear, m.GetColor("_Missing"));
    EXPECT_EQ(0.0f, m.GetFloat("_Missing"));
    EXPECT_EQ(nullptr, m.GetTexture("_Missing"));
}

TEST_F(MaterialTest, CopiesAndShaderSwaps) {
    Material original(Shader::Find("Unlit/Transparent Cutout"));
    original.SetName("Body");
    original.SetColor(Color::green);
    original.SetFloat("_Cutoff", 0.5f);

    Material copy(original);
    EXPECT_EQ("Body", copy.name());
    EXPECT_EQ(original.shader(), copy.shader());
    EXPECT_EQ(Color::green, copy.color());
    // The copy owns its values: changing its colour leaves the original green.
    copy.SetColor(Color::black);
    EXPECT_EQ(Color::green, original.color());

    Shader* grey = ShaderLibrary::Instance().Register("Unlit/Grayscale Transparent Cutout");
    copy.SetShader(grey);
    EXPECT_EQ(grey, copy.shader());
    // Changing the shader keeps the values set before. 0.5 is exact in binary, so plain equality
    // is enough.
    EXPECT_EQ(0.5f, copy.GetFloat("_Cutoff"));
    // A shader that is not there leaves the material as it was.
    copy.SetShader(Shader::Find("No/Such Shader"));
    EXPECT_EQ(grey, copy.shader());

    Material other(Shader::Find("Standard"));
    // Takes over the values but not the shader, which stays "Standard".
    other.CopyPropertiesFromMaterial(original);
    EXPECT_EQ(Color::green, other.color());
    EXPECT_EQ(Shader::Find("Standard"), other.shader());
}

}  // namespace
}  // namespace engine
