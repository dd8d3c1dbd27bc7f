/*
 * Checks how a material answers for properties that were not set, what a clone shares with its
 * source and which values survive a change of shader. Values are written through the material's
 * setters and read back by name, so no picture is drawn. The last test turns to the table of
 * shaders, where Find gives null for an unknown name while Material::Create falls back to a usable
 * shader.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

TEST(MaterialTest, UnsetPropertiesReadAsTheirDefaults) {
    auto material = Material::Create();
    EXPECT_EQ(material->MainColor(), (Color{1.f, 1.f, 1.f, 1.f}));
    EXPECT_EQ(material->GetColor("EmissionColor"), (Color{0.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(material->GetFloat("Glossiness"), 0.f);
    EXPECT_EQ(material->MainTexture(), Texture::White());
    // The reads above must not leave a "Color" entry behind.
    EXPECT_FALSE(material->HasProperty("Color"));
    EXPECT_EQ(Material::Create("NoSuchShader")->GetShader()->Name(), "Standard");
}

TEST(MaterialTest, CloneIsIndependentOfItsSource) {
    auto source = Material::Create();
    source->SetName("Clay");
    source->SetFloat("Glossiness", 0.25f);
    source->SetMainColor(Color{0.8f, 0.4f, 0.2f, 1.f});
    // 2 x 2 pixels of 4 bytes each need 16 bytes, all set to 90.
    auto texture = std::make_shared<Texture>(IVec2(2, 2), std::vector<unsigned char>(16, 90));
    source->SetMainTexture(texture);

    auto copy = source->Clone();
    EXPECT_EQ(copy->Name(), "Clay (Instance)");
    EXPECT_EQ(copy->GetFloat("Glossiness"), 0.25f);
    // This compares pointers, so the clone shares the texture object instead of copying its
    // pixels.
    EXPECT_EQ(copy->MainTexture(), texture);
    copy->SetFloat("Glossiness", 0.9f);
    copy->SetMainColor(Color{0.f, 0.f, 1.f, 1.f});
    EXPECT_EQ(source->GetFloat("Glossiness"), 0.25f);
    EXPECT_EQ(source->MainColor(), (Color{0.8f, 0.4f, 0.2f, 1.f}));
}

TEST(MaterialTest, ShaderSwapKeepsEveryValueAndFollowsTheNewQueue) {
    auto material = Material::Create("Standard");
    material->SetColor("Tint", Color{0.1f, 0.2f, 0.3f, 0.4f});
    material->SetVector("Wind", Vec4(1.f, 2.f, 3.f, 4.f));
    material->SetFloat("Cutoff", 0.5f);
    EXPECT_FALSE(material->IsTransparent());

    material->SetShader(Shader::Find("Transparent"));
    EXPECT_EQ(material->GetShader()->Name(), "Transparent");
    EXPECT_TRUE(material->IsTransparent());
    EXPECT_EQ(material->GetColor("Tint"), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(material->GetVector("Wind"), Vec4(1.f, 2.f, 3.f, 4.f));
    EXPECT_EQ(material->GetFloat("Cutoff"), 0.5f);

    // The order matters: the queue is set while the shader is still "Transparent", so the change
    // to opaque can come only from the override.
    material->SetRenderQueue(QUEUE_OPAQUE);
    EXPECT_FALSE(material->IsTransparent()) << "a set queue overrides the shader's";
    material->SetShader(nullptr);
    EXPECT_EQ(material->GetShader()->Name(), "Transparent") << "a null shader is ignored";
}

TEST(ShaderTest, BuiltInsAreFoundAndRegisteredOnesReplaceByName) {
    for (const char* name : {"Standard", "Unlit", "Transparent", "Particle", "ParticleLit", "ParticleAdditive", "Sky"})
        EXPECT_NE(Shader::Find(name), nullptr) << name;
    EXPECT_EQ(Shader::Find("Missing"), nullptr);
    auto custom = std::make_shared<Shader>("Custom", "v", "f", QUEUE_OVERLAY, BlendMode::Additive);
    Shader::Register(custom);
    EXPECT_EQ(Shader::Find("Custom"), custom);
    EXPECT_FALSE(custom->DepthWrite());
}

}  // namespace
}  // namespace platform
