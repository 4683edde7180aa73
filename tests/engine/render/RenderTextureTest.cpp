// CPU-side textures: byte layouts with row 0 at the bottom, pixel reads, wrap and bilinear
// sampling, duplicates, destruction and bad buffers; materials' texture properties.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Each case stores the same pixel and compares the raw bytes, then reads it back through the
// accessors. The bytes must differ between the layouts, while the colours read back must not.
TEST(RenderTexture, BytesFollowTheLayoutWithRowZeroAtTheBottom) {
    struct Case {
        TextureFormat format;
        uint8_t bytes[4];  // the pixel (1, 2) = (10, 20, 30, 40) as stored
    };
    const Case cases[] = {{TextureFormat::RGBA32, {10, 20, 30, 40}},
                          {TextureFormat::ARGB32, {40, 10, 20, 30}}};
    for (const Case& c : cases) {
        TexturePtr t = Texture::Create(3, 4, c.format);
        t->SetPixel32(1, 2, {10, 20, 30, 40});
        auto raw = t->GetRawTextureData();
        // A wrong size has to end the test here, because the loop below indexes into this buffer
        // up to byte 31.
        ASSERT_EQ(raw.size(), 3u * 4u * 4u);
        // Rows follow each other from the bottom without padding, so in a picture 3 wide the pixel
        // (1, 2) is number 1 + 2 * 3 = 7 and starts at byte 28 of 48.
        size_t at = (1 + 2 * 3) * 4;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(raw[at + i], c.bytes[i]);
        EXPECT_EQ(t->GetPixel32(1, 2), (Color32{10, 20, 30, 40}));
        EXPECT_EQ(t->GetPixels32()[1 + 2 * 3], (Color32{10, 20, 30, 40}));
        // The float read divides each 8-bit channel by 255, so 10 becomes about 0.039 and 40 about
        // 0.157.
        Color f = t->GetPixel(1, 2);
        EXPECT_FLOAT_EQ(f.r, 10 / 255.0f);
        EXPECT_FLOAT_EQ(f.a, 40 / 255.0f);
    }
}

// The four colours have sixteen different channel values, so a swapped channel or a misplaced
// pixel in either layout breaks the comparison.
TEST(RenderTexture, SetPixels32RoundTripsThroughEitherLayout) {
    std::vector<Color32> colours = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::ARGB32}) {
        TexturePtr t = Texture::Create(2, 2, format);
        ASSERT_TRUE(t->SetPixels32(colours));
        EXPECT_EQ(t->GetPixels32(), colours);
        EXPECT_EQ(t->GetPixel32(1, 1), (Color32{13, 14, 15, 16}));  // last colour: top-right
    }
}

TEST(RenderTexture, ReadsOutsideThePictureFollowTheWrapMode) {
    TexturePtr t = Texture::Create(4, 1);
    // Red is ten times the column (0, 10, 20, 30), so the red value read back tells which column
    // answered.
    for (int x = 0; x < 4; ++x) t->SetPixel32(x, 0, {static_cast<uint8_t>(x * 10), 0, 0, 255});
    t->wrapMode = TextureWrapMode::Clamp;
    EXPECT_EQ(t->GetPixel32(-1, 0).r, 0);
    // Both axes clamp separately: x = 9 becomes the last column, 3, and y = 5 becomes 0, the only
    // row.
    EXPECT_EQ(t->GetPixel32(9, 5).r, 30);
    t->wrapMode = TextureWrapMode::Repeat;
    // Repeat must wrap negative positions upwards: -1 is column 3. The plain C++ remainder -1 % 4
    // is -1 and would not give a column.
    EXPECT_EQ(t->GetPixel32(-1, 0).r, 30);
    EXPECT_EQ(t->GetPixel32(5, 0).r, 10);
    // The mode is still Repeat, so a write that wrapped as reads do would put 99 in column 3, the
    // one checked below.
    t->SetPixel32(-1, 0, {99, 99, 99, 99});  // writes outside are ignored
    t->SetPixel32(4, 0, {99, 99, 99, 99});
    EXPECT_EQ(t->GetPixel32(3, 0).r, 30);
}

// Pixel centres lie at (i + 0.5) / width, here 0.25 and 0.75. A sample at u weighs the second
// pixel by u * 2 - 0.5: 0.5 gives 0.5, 0.25 gives 0 and 0.375 gives 0.25. The height is 1, so v =
// 0.5 is the centre of the only row.
TEST(RenderTexture, BilinearSampleBlendsNeighbours) {
    TexturePtr t = Texture::Create(2, 1);
    t->SetPixel32(0, 0, {0, 0, 0, 255});
    t->SetPixel32(1, 0, {255, 255, 255, 255});
    EXPECT_NEAR(t->GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-5f);   // between the two centres
    EXPECT_NEAR(t->GetPixelBilinear(0.25f, 0.5f).r, 0.0f, 1e-5f);  // on the first centre
    EXPECT_NEAR(t->GetPixelBilinear(0.375f, 0.5f).r, 0.25f, 1e-5f);
}

TEST(RenderTexture, BadSizesAndBuffersAreRefusedWithALogLine) {
    // The capture starts before the first bad size, so that the count at the end covers all four
    // refusals.
    LogCapture log;
    // A refused size still gives a texture object, not null, but one of 0 by 0 without bytes.
    TexturePtr negative = Texture::Create(-5, 10);
    EXPECT_EQ(negative->width(), 0);
    EXPECT_EQ(negative->height(), 0);
    EXPECT_TRUE(negative->GetRawTextureData().empty());
    // One more than the largest side allowed, with a height of 1, so the side limit is what
    // refuses it.
    TexturePtr huge = Texture::Create(Texture::kMaxSide + 1, 1);
    EXPECT_EQ(huge->width(), 0);

    TexturePtr t = Texture::Create(2, 2);
    t->SetPixel32(0, 0, {1, 2, 3, 4});
    // A 2 by 2 picture needs 2 * 2 * 4 = 16 bytes; this is one short. The colours below are one
    // short of four.
    std::vector<uint8_t> shortData(15, 7);
    EXPECT_FALSE(t->LoadRawTextureData(shortData));
    std::vector<Color32> fewColours(3);
    EXPECT_FALSE(t->SetPixels32(fewColours));
    // A refused buffer changes nothing: no part of the short data was copied in before the
    // refusal.
    EXPECT_EQ(t->GetPixel32(0, 0), (Color32{1, 2, 3, 4}));
    // One line for each refusal: the negative size, the huge size, the short bytes and the few
    // colours.
    EXPECT_EQ(log.Count("render: texture"), 4u);
}

TEST(RenderTexture, DuplicateIsIndependentAndDestroyReadsAsNone) {
    TexturePtr original = Texture::Create(3, 2, TextureFormat::ARGB32);
    original->name = "plate";
    original->filterMode = FilterMode::Point;
    original->SetPixel32(2, 1, {50, 60, 70, 80});
    TexturePtr copy = original->Duplicate();
    EXPECT_EQ(copy->width(), 3);
    EXPECT_EQ(copy->format(), TextureFormat::ARGB32);
    EXPECT_EQ(copy->filterMode, FilterMode::Point);
    EXPECT_EQ(copy->GetPixel32(2, 1), (Color32{50, 60, 70, 80}));
    copy->SetPixel32(2, 1, {0, 0, 0, 0});
    EXPECT_EQ(original->GetPixel32(2, 1), (Color32{50, 60, 70, 80}));
    // The serial belongs to the texture object and is not copied along with its settings and
    // pixels.
    EXPECT_NE(copy->Serial(), original->Serial());

    auto material = Material::Create("canvas");
    material->SetTexture("_MainTex", original);
    Ref<Texture> handle(original.get());
    ASSERT_TRUE(handle);
    // Destroy ends the texture while `original` still holds the object, which is why it can still
    // be asked for its state. The Ref and the material see it as none without being told.
    original->Destroy();
    EXPECT_FALSE(handle);
    EXPECT_TRUE(original->IsDestroyed());
    EXPECT_EQ(original->width(), 0);
    EXPECT_EQ(material->mainTexture(), nullptr);
    EXPECT_EQ(copy->GetPixel32(2, 1), (Color32{0, 0, 0, 0}));  // the copy lives on
}

TEST(RenderTexture, ADuplicateSharesTheBytesUntilEitherSideWrites) {
    // Each write, made on the duplicate or on the original, leaves the other side as it was.
    using Write = void (*)(Texture&);
    // Every write changes pixel (1, 0), which the checks read back. In a 3 by 2 picture that pixel
    // starts at byte 4, and a full replacement takes 6 colours or 24 bytes.
    const std::pair<const char*, Write> writes[] = {
        {"SetPixel32",
         [](Texture& t) {
             t.SetPixel32(1, 0, {9, 9, 9, 9});
         }},
        {"SetPixels32",
         [](Texture& t) {
             t.SetPixels32(std::vector<Color32>(6, {9, 9, 9, 9}));
         }},
        {"LoadRawTextureData",
         [](Texture& t) { t.LoadRawTextureData(std::vector<uint8_t>(24, 9)); }},
        {"the writable view", [](Texture& t) { t.GetRawTextureData()[4] = 9; }},
    };
    // Four kinds of write on either of the two sides make eight runs, each with a fresh pair of
    // textures.
    for (const auto& [what, write] : writes)
        for (const bool onCopy : {true, false}) {
            SCOPED_TRACE(std::string(what) + (onCopy ? " on the duplicate" : " on the original"));
            TexturePtr original = Texture::Create(3, 2);
            original->SetPixel32(1, 0, {1, 2, 3, 4});
            TexturePtr copy = original->Duplicate();
            // A non-const texture hands out the writable view, and writing through that ends the
            // sharing. The addresses are therefore compared through const references, which take
            // the read-only overload.
            const Texture& readOriginal = *original;
            const Texture& readCopy = *copy;
            EXPECT_EQ(readOriginal.GetRawTextureData().data(), readCopy.GetRawTextureData().data())
                << "one set of bytes until a write";
            write(onCopy ? *copy : *original);
            // The side not written must keep its old pixel, whichever of the two that is.
            const Texture& untouched = onCopy ? readOriginal : readCopy;
            const Texture& written = onCopy ? readCopy : readOriginal;
            EXPECT_EQ(untouched.GetPixel32(1, 0), (Color32{1, 2, 3, 4}));
            EXPECT_NE(written.GetPixel32(1, 0), (Color32{1, 2, 3, 4}));
            EXPECT_NE(readOriginal.GetRawTextureData().data(), readCopy.GetRawTextureData().data());
        }
}

TEST(RenderTexture, PlaceholderIsAVisibleChecker) {
    TexturePtr p = Texture::Placeholder();
    EXPECT_TRUE(p->IsPlaceholder());
    // Pixel 8 must lie inside the picture, otherwise the wrap mode would answer the read of it
    // below.
    ASSERT_GT(p->width(), 8);
    EXPECT_EQ(p->GetPixel32(0, 0), (Color32{255, 0, 255, 255}));
    EXPECT_EQ(p->GetPixel32(8, 0), (Color32{255, 255, 255, 255}));
}

TEST(RenderMaterial, PropertiesComeFromTheShaderOrFromSetTexture) {
    LogCapture log;
    auto transparent = Material::Create("sprite", "Unlit/Transparent");
    EXPECT_TRUE(transparent->HasProperty("_MainTex"));
    EXPECT_FALSE(transparent->HasProperty("_MaskTex"));
    EXPECT_TRUE(transparent->IsAlphaBlended());
    // Having a property and having a texture in it are separate: the shader brings `_MainTex`, but
    // nothing has been set there yet.
    EXPECT_EQ(transparent->mainTexture(), nullptr);
    TexturePtr mask = Texture::Create(1, 1);
    // Setting a texture adds the property, even though this shader did not bring it.
    transparent->SetTexture("_MaskTex", mask);
    EXPECT_TRUE(transparent->HasProperty("_MaskTex"));
    EXPECT_EQ(transparent->GetTexture("_MaskTex"), mask);

    auto colour = Material::Create("flat", "Unlit/Color");
    EXPECT_FALSE(colour->HasProperty("_MainTex"));
    EXPECT_FALSE(colour->UsesTexture());
    // This has to come before the unknown shader below, which does log. Up to here both shaders
    // were known and nothing was said.
    EXPECT_TRUE(log.Lines().empty());

    auto unknown = Material::Create("odd", "Custom/Nothing");
    EXPECT_TRUE(log.Contains("unknown shader 'Custom/Nothing'"));
    // An unknown shader still gives a usable material with a `_MainTex` property, and only the log
    // tells of the problem.
    EXPECT_TRUE(unknown->HasProperty("_MainTex"));
}

}  // namespace
}  // namespace engine
