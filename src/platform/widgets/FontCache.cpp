/*
 * Loads font files through FreeType and keeps their glyphs as white bitmaps with coverage in
 * alpha, packed into atlas textures. Callers get a face id from Face and use it in glyph keys and
 * metric queries. GetGlyph answers from a map and, on a miss, has Rasterise shape the outline and
 * Place copy the bitmap into the newest page. Faces hold one current size, which SetSize switches
 * as needed, so sizes can be mixed freely between calls.
 */
#include "platform/widgets/FontCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <filesystem>
#include <unordered_map>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

constexpr int PAGE_SIZE = 1024;
constexpr int GLYPH_PADDING = 1;  ///< pixels kept empty around each glyph so filtering never bleeds

// Mixes in each field that GlyphKey equality compares, so keys that differ in style as well as in
// character spread over the buckets.
struct KeyHash {
    std::size_t operator()(const GlyphKey& key) const {
        std::size_t hash = static_cast<std::size_t>(key.codepoint) * 1000003u;
        for (int part : {key.face, key.size26, key.embolden ? 1 : 0, key.slantMilli, key.outline26})
            hash = (hash ^ static_cast<std::size_t>(part)) * 1099511628211ull;
        return hash;
    }
};

// An atlas texture filled in rows, called shelves, from the bottom up. The texture sits behind a
// pointer, so Glyph::page stays valid when the vector of pages grows.
struct Page {
    std::unique_ptr<Texture> texture;
    int shelfY = 0;  ///< bottom of the open shelf
    int shelfX = 0;
    int shelfHeight = 0;
};

struct FaceEntry {
    std::string path;
    FT_Face face = nullptr;
    int size26 = 0;
    // Once looked for, this is a face id, or -1 when there is none, so the file system is asked
    // only once per face.
    int boldCompanion = -2;  ///< -2 until looked for
};

}  // namespace

struct FontCache::Impl {
    FT_Library library = nullptr;
    FT_Stroker stroker = nullptr;
    std::vector<FaceEntry> faces;
    std::unordered_map<std::string, int> byPath;
    std::unordered_map<GlyphKey, Glyph, KeyHash> glyphs;
    std::vector<Page> pages;

    // Metrics, kerning and outlines all depend on the face's current size, so each of them calls
    // this first. The face id must not be negative.
    bool SetSize(int face, int size26) {
        FaceEntry& entry = faces[static_cast<std::size_t>(face)];
        if (entry.size26 == size26) return true;
        entry.size26 = size26;
        // At 72 dpi a point is a pixel, so size26 passes through unchanged: 2048 means 32 pixels.
        // A width of 0 means the same as the height.
        return FT_Set_Char_Size(entry.face, 0, size26, 72, 72) == 0;
    }

    Glyph Rasterise(const GlyphKey& key);
    void Place(Glyph& glyph, const FT_Bitmap& bitmap);
};

FontCache& FontCache::Shared() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) {
        Log::Error("Fonts: FreeType could not start");
        impl_->library = nullptr;
        return;
    }
    FT_Stroker_New(impl_->library, &impl_->stroker);
}

FontCache::~FontCache() {
    // Faces and the stroker come from the library, so they are released before it.
    for (FaceEntry& entry : impl_->faces)
        if (entry.face) FT_Done_Face(entry.face);
    if (impl_->stroker) FT_Stroker_Done(impl_->stroker);
    if (impl_->library) FT_Done_FreeType(impl_->library);
}

int FontCache::Face(const std::string& path) {
    if (auto it = impl_->byPath.find(path); it != impl_->byPath.end()) return it->second;
    int id = -1;
    FT_Face face = nullptr;
    if (impl_->library && FT_New_Face(impl_->library, path.c_str(), 0, &face) == 0) {
        id = static_cast<int>(impl_->faces.size());
        impl_->faces.push_back({path, face});
    } else {
        Log::Error("Fonts: cannot read the font file " + path);
    }
    // Failures are stored too, so a bad path is neither opened nor logged again.
    impl_->byPath.emplace(path, id);
    return id;
}

int FontCache::BoldCompanion(int face) {
    if (face < 0) return -1;
    FaceEntry& entry = impl_->faces[static_cast<std::size_t>(face)];
    if (entry.boldCompanion != -2) return entry.boldCompanion;
    entry.boldCompanion = -1;
    for (const char* regular : {"-Regular.", "-Medium."}) {
        // Face below can grow the vector and move its entries, so the path is copied here and the
        // result is written through the index instead of through entry.
        const std::string path = entry.path;
        if (const auto at = path.rfind(regular); at != std::string::npos) {
            const std::string bold = path.substr(0, at) + "-Bold." + path.substr(at + std::string(regular).size());
            if (std::filesystem::exists(bold)) {
                const int id = Face(bold);
                impl_->faces[static_cast<std::size_t>(face)].boldCompanion = id;
                return id;
            }
        }
    }
    return -1;
}

FontMetrics FontCache::Metrics(int face, int size26) {
    // Without a usable face, text still gets plausible line metrics from its size: 32 pixels gives
    // 25.6 up, 6.4 down and a line height of 32.
    if (face < 0 || !impl_->SetSize(face, size26))
        return {static_cast<float>(size26) / 64.f * 0.8f, static_cast<float>(size26) / 64.f * 0.2f, static_cast<float>(size26) / 64.f};
    const FT_Size_Metrics& metrics = impl_->faces[static_cast<std::size_t>(face)].face->size->metrics;
    // FreeType's descender is negative below the baseline, hence the sign change.
    return {static_cast<float>(metrics.ascender) / 64.f, static_cast<float>(-metrics.descender) / 64.f,
            static_cast<float>(metrics.height) / 64.f};
}

float FontCache::Kerning(int face, int size26, char32_t left, char32_t right) {
    if (face < 0 || !impl_->SetSize(face, size26)) return 0.f;
    FT_Face ft = impl_->faces[static_cast<std::size_t>(face)].face;
    if (!FT_HAS_KERNING(ft)) return 0.f;
    FT_Vector kerning{};
    FT_Get_Kerning(ft, FT_Get_Char_Index(ft, left), FT_Get_Char_Index(ft, right), FT_KERNING_UNFITTED, &kerning);
    return static_cast<float>(kerning.x) / 64.f;
}

const Glyph& FontCache::GetGlyph(const GlyphKey& key) {
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;
    // The map keeps its elements in place when it grows, so returned references stay valid. Blank
    // results are stored as well and are not rasterised again.
    return impl_->glyphs.emplace(key, impl_->Rasterise(key)).first->second;
}

// Works in a fixed order: load, embolden, slant, stroke, render. Each early return hands back what
// is known so far, so a glyph without an outline still has its advance.
Glyph FontCache::Impl::Rasterise(const GlyphKey& key) {
    Glyph glyph;
    if (key.face < 0 || !SetSize(key.face, key.size26)) return glyph;
    FT_Face face = faces[static_cast<std::size_t>(key.face)].face;
    // Light hinting only moves points vertically, so advances stay unhinted and layout scales evenly.
    if (FT_Load_Char(face, key.codepoint, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    // The linear advance is in 16.16 fixed point, unlike the 26.6 used elsewhere here.
    glyph.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.f;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return glyph;
    if (key.embolden) {
        // A twentieth of the size, applied horizontally only: at 32 pixels that is 102 units,
        // about 1.6 pixels, and the advance grows by as much.
        const FT_Pos strength = key.size26 / 20;
        FT_Outline_EmboldenXY(&slot->outline, strength, 0);
        glyph.advance += static_cast<float>(strength) / 64.f;
    }
    if (key.slantMilli != 0) {
        // 0x10000 is 1.0 in 16.16, so the matrix adds a share of y to x and leaves y alone; 200
        // becomes 13107, about 0.2.
        FT_Matrix shear{0x10000, static_cast<FT_Fixed>(key.slantMilli) * 0x10000 / 1000, 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
    }
    FT_Glyph shape = nullptr;
    if (FT_Get_Glyph(slot, &shape) != 0) return glyph;
    if (key.outline26 > 0 && stroker) {
        FT_Stroker_Set(stroker, key.outline26, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        // Takes only the outer border, which gives a filled, enlarged shape and not a hollow ring.
        // The old shape is freed and replaced.
        FT_Glyph_StrokeBorder(&shape, stroker, false, true);
    }
    if (FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
        auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(shape);
        // FreeType gives the top edge above the baseline; subtracting the rows gives the bottom:
        // top 20 with 24 rows is -4.
        glyph.offset = {static_cast<float>(bitmap->left), static_cast<float>(bitmap->top) - static_cast<float>(bitmap->bitmap.rows)};
        glyph.size = {static_cast<float>(bitmap->bitmap.width), static_cast<float>(bitmap->bitmap.rows)};
        if (bitmap->bitmap.width > 0 && bitmap->bitmap.rows > 0) Place(glyph, bitmap->bitmap);
    }
    FT_Done_Glyph(shape);
    return glyph;
}

void FontCache::Impl::Place(Glyph& glyph, const FT_Bitmap& bitmap) {
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    // A bitmap over 1022 pixels either way cannot fit, so its page stays null.
    if (width + 2 * GLYPH_PADDING > PAGE_SIZE || height + 2 * GLYPH_PADDING > PAGE_SIZE) return;
    auto newPage = [this] {
        Page page;
        page.texture = std::make_unique<Texture>(IVec2(PAGE_SIZE), std::vector<unsigned char>(PAGE_SIZE * PAGE_SIZE * 4, 0),
                                                 Texture::Filter::Linear, Texture::Wrap::Clamp, false);
        pages.push_back(std::move(page));
    };
    if (pages.empty()) newPage();
    Page* page = &pages.back();
    // The open shelf is full, so a new one starts above its tallest glyph.
    if (page->shelfX + width + 2 * GLYPH_PADDING > PAGE_SIZE) {
        page->shelfY += page->shelfHeight;
        page->shelfX = 0;
        page->shelfHeight = 0;
    }
    if (page->shelfY + height + 2 * GLYPH_PADDING > PAGE_SIZE) {
        newPage();
        // Adding a page may move the vector's entries, so the pointer is taken again.
        page = &pages.back();
    }
    const IVec2 at{page->shelfX + GLYPH_PADDING, page->shelfY + GLYPH_PADDING};
    // White with the coverage as alpha; rows go bottom first, FreeType's top first.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width * height * 4), 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba[static_cast<std::size_t>(((height - 1 - y) * width + x) * 4 + 3)] = bitmap.buffer[y * bitmap.pitch + x];
    page->texture->Update(at, {width, height}, rgba.data());
    // Adds one padding, not two, since neighbours share the gap: a 20 pixel glyph at x = 1 moves
    // shelfX to 21, and the next starts at 22.
    page->shelfX += width + GLYPH_PADDING;
    page->shelfHeight = std::max(page->shelfHeight, height + GLYPH_PADDING);
    glyph.page = page->texture.get();
    glyph.uvMin = Vec2(at) / static_cast<float>(PAGE_SIZE);
    glyph.uvMax = Vec2(at + IVec2(width, height)) / static_cast<float>(PAGE_SIZE);
}

}  // namespace platform
