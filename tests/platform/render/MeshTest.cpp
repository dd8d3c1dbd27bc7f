/*
 * Checks generated and hand-built meshes, the boxes around them, and textures that put off
 * producing their pixels. The mesh tests recompute face normals from raw indices, so winding is
 * judged independently of the stored normals. The texture tests go through real PNG files in the
 * temporary folder and index the bytes directly, which fixes the layout as four bytes per pixel
 * with the bottom row first. Errors logged during a late decode are caught by a listener that
 * lives as long as the test needs it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/base/Log.h"
#include "platform/render/Bounds.h"
#include "platform/render/Mesh.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

// The cross product of two edges that leave the first corner. Its direction follows the winding
// and its length is twice the triangle's area, so it is not a unit vector and a triangle without
// area gives zero. Three indices make one triangle, so triangle 2 starts at index 6.
Vec3 FaceNormal(const Mesh& mesh, std::size_t triangle, int submesh = 0) {
    const auto& t = mesh.Triangles(submesh);
    const auto& p = mesh.Positions();
    return glm::cross(p[t[triangle * 3 + 1]] - p[t[triangle * 3]], p[t[triangle * 3 + 2]] - p[t[triangle * 3]]);
}

Vec3 Centroid(const Mesh& mesh, std::size_t triangle) {
    const auto& t = mesh.Triangles();
    const auto& p = mesh.Positions();
    return (p[t[triangle * 3]] + p[t[triangle * 3 + 1]] + p[t[triangle * 3 + 2]]) / 3.f;
}

TEST(MeshTest, ClosedPrimitivesAreWoundToFaceOutwardsAndFillTheirBounds) {
    const struct {
        std::shared_ptr<Mesh> mesh;
        Vec3 size;
    } cases[] = {{Mesh::Cube(), Vec3(1.f)}, {Mesh::Sphere(12, 8), Vec3(1.f)}, {Mesh::Cylinder(12), Vec3(1.f)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mesh->Name());
        EXPECT_NEAR(glm::distance(c.mesh->GetBounds().Size(), c.size), 0.f, 1e-5f);
        EXPECT_NEAR(glm::length(c.mesh->GetBounds().center), 0.f, 1e-5f);
        ASSERT_GT(c.mesh->TriangleCount(), 0u);
        // These shapes are convex and centred on the origin, so a triangle's centroid also points
        // outwards and the dot product with its normal must be positive. On the cube's +x side the
        // centroid has x = 0.5 and an outward normal has positive x. The strict comparison also
        // rejects triangles without area.
        for (std::size_t i = 0; i < c.mesh->TriangleCount(); ++i)
            ASSERT_GT(glm::dot(FaceNormal(*c.mesh, i), Centroid(*c.mesh, i)), 0.f) << "triangle " << i << " faces inwards";
    }
}

TEST(MeshTest, PlaneFacesUpAndRecalculatedNormalsAgreeWithTheWinding) {
    auto plane = Mesh::Plane(Vec2(4.f, 2.f), 3);
    // 3 x 3 cells of two triangles each make 18.
    EXPECT_EQ(plane->TriangleCount(), 18u);
    EXPECT_NEAR(glm::distance(plane->GetBounds().Size(), Vec3(4.f, 0.f, 2.f)), 0.f, 1e-5f);
    for (std::size_t i = 0; i < plane->TriangleCount(); ++i) EXPECT_GT(FaceNormal(*plane, i).y, 0.f);

    // A copy is taken so that recalculating does not alter the mesh that Cube() handed out.
    Mesh cube(*Mesh::Cube());
    const std::vector<Vec3> given = cube.Normals();
    cube.RecalculateNormals();
    for (std::size_t i = 0; i < given.size(); ++i) EXPECT_NEAR(glm::distance(cube.Normals()[i], given[i]), 0.f, 1e-5f);
}

TEST(MeshTest, SubmeshesGrowOnDemandAndBoundsTrackPositions) {
    Mesh mesh;
    mesh.SetPositions({{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 2.f, 0.f}, {0.f, 0.f, -3.f}});
    mesh.SetTriangles({0, 2, 1}, 0);
    // Filling submesh 2 while only submesh 0 exists creates submesh 1 as an empty one. The total
    // is then 1 + 0 + 2 = 3 triangles. An index past the end, such as 7 below, reads as an empty
    // list.
    mesh.SetTriangles({0, 1, 3, 0, 3, 2}, 2);
    EXPECT_EQ(mesh.SubmeshCount(), 3);
    EXPECT_TRUE(mesh.Triangles(1).empty());
    EXPECT_TRUE(mesh.Triangles(7).empty());
    EXPECT_EQ(mesh.TriangleCount(), 3u);
    EXPECT_EQ(mesh.GetBounds().Min(), Vec3(0.f, 0.f, -3.f));
    EXPECT_EQ(mesh.GetBounds().Max(), Vec3(1.f, 2.f, 0.f));
    mesh.Clear();
    EXPECT_EQ(mesh.GetBounds().Size(), Vec3(0.f));
}

TEST(BoundsTest, TransformedBoxEnclosesTheRotatedCorners) {
    // The second vector holds half sizes. Scaling by 2 gives (2, 1, 0.5), and the quarter turn
    // about y swaps x and z, which leads to the (0.5, 1, 2) expected below.
    const Bounds box{Vec3(1.f, 0.f, 0.f), Vec3(1.f, 0.5f, 0.25f)};
    const Mat4 turn = math::TRS(Vec3(0.f, 10.f, 0.f), math::Euler(0.f, 90.f, 0.f), Vec3(2.f));
    const Bounds moved = box.Transformed(turn);
    for (float x : {-1.f, 1.f})
        for (float y : {-1.f, 1.f})
            for (float z : {-1.f, 1.f}) {
                const Vec3 corner = math::TransformPoint(turn, box.center + box.extents * Vec3(x, y, z));
                // The distance is zero for a point inside the box, so the small limit only absorbs
                // rounding: 1e-8 squared is 0.0001 in length.
                EXPECT_LE(moved.SqrDistance(corner), 1e-8f);
            }
    EXPECT_NEAR(glm::distance(moved.extents, Vec3(0.5f, 1.f, 2.f)), 0.f, 1e-5f) << "no slack for a quarter turn";
    // The small box reaches 0.01 from its centre. Placed 0.001 past the corner it still overlaps
    // by 0.009, while at 0.1 a gap of 0.09 remains.
    EXPECT_TRUE(moved.Intersects(Bounds{moved.Max() + 0.001f, Vec3(0.01f)}));
    EXPECT_FALSE(moved.Intersects(Bounds{moved.Max() + 0.1f, Vec3(0.01f)}));
}

TEST(TextureTest, PngRoundTripKeepsPixelsWithRowsBottomFirst) {
    const auto path = (std::filesystem::temp_directory_path() / "vostrel_texture_test.png").string();
    // Top row red, bottom row blue, as an image file stores them.
    const std::vector<unsigned char> topFirst = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 128, 0, 0, 255, 128};
    std::string error;
    ASSERT_TRUE(WritePng(path, topFirst, IVec2(2, 2), error)) << error;
    auto texture = Texture::Load(path, error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->Size(), IVec2(2, 2));
    // A row takes 2 x 4 = 8 bytes. Byte 2 is the blue channel of the first pixel in row 0, byte 3
    // its alpha, and byte 8 the red channel of the first pixel in row 1.
    EXPECT_EQ(texture->Pixels()[2], 255) << "row 0 is the bottom: blue";
    EXPECT_EQ(texture->Pixels()[3], 128);
    EXPECT_EQ(texture->Pixels()[8], 255) << "row 1 is the top: red";

    const unsigned char green[4] = {0, 255, 0, 255};
    // The arguments are the corner, the size and the pixels of the patch. Pixel (1, 1) starts at
    // byte (1 x 2 + 1) x 4 = 12, so its red is byte 12 and its green byte 13.
    texture->Update(IVec2(1, 1), IVec2(1, 1), green);
    EXPECT_EQ(texture->Pixels()[13], 255);
    EXPECT_EQ(texture->Pixels()[12], 0);
    std::filesystem::remove(path);

    EXPECT_EQ(Texture::Load("/no/such/file.png", error), nullptr);
    EXPECT_NE(error.find("/no/such/file.png"), std::string::npos);
}

TEST(TextureTest, DeferredPixelsAreDrawnOnceWhenFirstNeededAndPaddedWhite) {
    int draws = 0;
    const auto texture = Texture::Deferred(IVec2(2, 1), [&draws] {
        ++draws;
        return std::vector<unsigned char>{10, 20, 30, 40};  // one pixel of two
    });
    EXPECT_EQ(texture->Size(), IVec2(2, 1));
    EXPECT_EQ(draws, 0);
    const unsigned char blue[4] = {0, 0, 255, 255};
    // The callback has to run before the patch is written, or a later draw would overwrite the
    // change. It fills bytes 0 to 3, and the patch then replaces the white padding in bytes 4 to
    // 7.
    texture->Update(IVec2(1, 0), IVec2(1, 1), blue);
    EXPECT_EQ(draws, 1) << "a change lands on the drawn pixels";
    EXPECT_EQ(texture->Pixels(), (std::vector<unsigned char>{10, 20, 30, 40, 0, 0, 255, 255}));
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(Texture::Deferred(IVec2(1, 1), [] { return std::vector<unsigned char>(); })->Pixels(),
              (std::vector<unsigned char>{255, 255, 255, 255}));
}

/// Collects the errors logged while it lives, off the console.
struct ErrorLog {
    // The echo level is raised above Error so that expected errors stay off the console, while
    // listeners still receive them. The listener captures this, so the object must stay at one
    // address until the destructor removes it.
    ErrorLog() {
        Log::SetEchoLevel(LogLevel::Exception);
        id = Log::AddListener([this](const LogMessage& message) {
            if (message.level == LogLevel::Error) errors.push_back(message.text);
        });
    }
    // The listener must go before the vector it writes to is destroyed. The echo level is set to
    // Info, not to whatever it was before.
    ~ErrorLog() {
        Log::RemoveListener(id);
        Log::SetEchoLevel(LogLevel::Info);
    }
    std::vector<std::string> errors;
    Log::ListenerId id = 0;
};

// A PNG signature takes 8 bytes and the header chunk 25, so the 40 bytes kept hold the picture's
// size in full but break off inside the next chunk.
TEST(TextureTest, PictureThatFailsToDecodeAfterItsHeaderIsLoggedAndDrawnBlankAtItsSize) {
    const auto path = (std::filesystem::temp_directory_path() / "vostrel_texture_cut.png").string();
    std::vector<unsigned char> rgba(16 * 8 * 4);
    // The values vary and wrap past 255 (byte 7 is 259 - 256 = 3), so an all-white result cannot
    // come from the picture itself.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>(i * 37);
    std::string error;
    ASSERT_TRUE(WritePng(path, rgba, IVec2(16, 8), error)) << error;
    // Keep the signature and the header's chunk, cut the image data.
    std::filesystem::resize_file(path, 40);
    ErrorLog log;
    // A reference, not a copy, so messages that arrive later are seen through it.
    const std::vector<std::string>& errors = log.errors;
    auto texture = Texture::Load(path, error);
    ASSERT_NE(texture, nullptr) << "the header alone opens it: " << error;
    EXPECT_EQ(texture->Size(), IVec2(16, 8));
    EXPECT_TRUE(errors.empty()) << "nothing is decoded before the pixels are asked for";

    const std::vector<unsigned char>& pixels = texture->Pixels();
    ASSERT_EQ(pixels.size(), 16u * 8u * 4u);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](unsigned char value) { return value == 255; }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path), std::string::npos);
    texture->Pixels();
    EXPECT_EQ(errors.size(), 1u) << "a failed file is reported once";
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace platform
