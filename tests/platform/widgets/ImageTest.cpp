#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Texture.h"
#include "platform/widgets/DrawList.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/WidgetTestSupport.h"

namespace platform {
namespace {

using testing::WidgetWorld;

float TriangleArea(const DrawList& list) {
    float area = 0.f;
    const auto& v = list.Vertices();
    const auto& index = list.Indices();
    for (std::size_t i = 0; i + 2 < index.size(); i += 3) {
        const Vec2 a = v[index[i]].position, b = v[index[i + 1]].position, c = v[index[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

struct ImageFixture : ::testing::Test {
    WidgetWorld ui{{1600, 900}};  // two pixels per unit
    Image& image = *ui.Widget("Image", {200.f, 200.f}, {100.f, 100.f}).GetComponent<Image>();
    DrawList list;

    void Draw() {
        list.Clear();
        image.Populate(list, {RectOf(image.Owner())->Rect(), ui.canvas.ScaleFactor(), 1.f, 0.0});
    }
};

TEST_F(ImageFixture, SlicedKeepsBordersAtTheirSizeAndStretchesTheMiddle) {
    Sprite sprite;
    sprite.texture = std::make_shared<Texture>(IVec2(40), std::vector<unsigned char>(40 * 40 * 4, 255));
    sprite.border = Vec4(10.f);
    sprite.pixelsPerUnit = 2.f;  // a 5-unit border
    image.SetSprite(sprite);
    image.SetType(Image::Type::Sliced);
    Draw();
    ASSERT_EQ(list.Vertices().size(), 9u * 4u);
    // The bottom-left corner quad: 5 units (10 pixels at scale 2) square, a quarter of the texture.
    const WidgetVertex* corner = &list.Vertices()[0];
    EXPECT_EQ(corner[2].position - corner[0].position, Vec2(10.f));
    EXPECT_EQ(corner[2].uv, Vec2(0.25f));
    EXPECT_FLOAT_EQ(TriangleArea(list), 200.f * 200.f);

    // Smaller than its borders: the borders shrink evenly, never folding over.
    RectOf(image.Owner())->SetSizeDelta({6.f, 6.f});
    Draw();
    EXPECT_FLOAT_EQ(TriangleArea(list), 12.f * 12.f);
}

struct FillCase {
    Image::FillMethod method;
    int origin;
    float amount;
};

// Radial fills sweep an angle, so whole eighths (edge middle to corner) cover exact shares.
TEST_F(ImageFixture, FilledCoversItsShareOfTheRectangle) {
    image.SetType(Image::Type::Filled);
    const FillCase cases[] = {{Image::FillMethod::Horizontal, 0, 0.3f},  {Image::FillMethod::Horizontal, 1, 0.3f},
                              {Image::FillMethod::Vertical, 1, 0.75f},   {Image::FillMethod::Radial360, 0, 0.125f},
                              {Image::FillMethod::Radial360, 2, 0.625f}, {Image::FillMethod::Radial360, 3, 1.f},
                              {Image::FillMethod::Radial360, 1, 0.375f}};
    for (const FillCase& c : cases) {
        for (bool clockwise : {true, false}) {
            image.SetFillMethod(c.method);
            image.SetFillOrigin(c.origin);
            image.SetFillAmount(c.amount);
            image.SetFillClockwise(clockwise);
            Draw();
            EXPECT_NEAR(TriangleArea(list), 200.f * 200.f * c.amount, 1.f)
                << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
        }
    }
    // A horizontal fill from the right keeps the right part of the picture.
    image.SetFillMethod(Image::FillMethod::Horizontal);
    image.SetFillOrigin(1);
    image.SetFillAmount(0.25f);
    Draw();
    EXPECT_FLOAT_EQ(list.Vertices()[0].uv.x, 0.75f);
    EXPECT_FLOAT_EQ(list.Vertices()[0].position.x, (150.f + 75.f) * 2.f);
}

TEST_F(ImageFixture, RadialFillStartsAtItsOriginAndTurnsTheChosenWay) {
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Radial360);
    image.SetFillOrigin(2);  // top
    image.SetFillAmount(0.25f);
    image.SetFillClockwise(true);
    Draw();
    // A clockwise quarter from the top covers the upper-right quadrant.
    float minX = 1e9f, minY = 1e9f;
    for (const WidgetVertex& vertex : list.Vertices()) minX = std::min(minX, vertex.position.x), minY = std::min(minY, vertex.position.y);
    EXPECT_FLOAT_EQ(minX, 400.f);
    EXPECT_FLOAT_EQ(minY, 400.f);
}

}  // namespace
}  // namespace platform
