/*
 * Draws marked-up text in a rectangle and answers questions about its size, lines and end point.
 * Both drawing and measuring go through Layout, which parses and lays out again only when text,
 * style, width or scale has changed. Alignment, overflow and outline are applied to the finished
 * layout, so changing them does not mark it dirty.
 */
#include "platform/widgets/Text.h"

#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/DrawList.h"
#include "platform/widgets/FontCache.h"
#include "platform/widgets/RectTransform.h"

namespace platform {

void Text::SetText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        dirty_ = true;
    }
}

void Text::SetFont(std::string path) {
    Change(font_, path);
}
void Text::SetBoldFont(std::string path) {
    Change(boldFont_, path);
}

float Text::CurrentScale() const {
    const Canvas* canvas = Owner().GetComponentInParent<Canvas>();
    return canvas ? canvas->ScaleFactor() : 1.f;
}

TextLayoutSettings Text::SettingsFor(float width, float scale) const {
    FontCache& fonts = FontCache::Shared();
    TextLayoutSettings settings;
    settings.face = fonts.Face(font_);
    // A negative bold face means none was found; bold runs then use the regular face with the
    // glyph key's bold flag set.
    settings.boldFace = boldFont_.empty() ? fonts.BoldCompanion(settings.face) : fonts.Face(boldFont_);
    settings.fontSize = fontSize_;
    settings.scale = scale;
    settings.slant = slant_;
    settings.lineSpacing = lineSpacing_;
    // Width zero means "do not wrap", which PreferredSize uses to measure the natural width.
    settings.wrap = wrap_ && width > 0.f;
    settings.maxWidth = width;
    return settings;
}

// Holds one result, for the last width and scale asked for, so callers that alternate between two
// widths lay the text out each time. The reference shows the new result after the next call that
// lays out again.
const TextLayoutResult& Text::Layout(float width, float scale) const {
    if (dirty_) {
        runs_ = ParseMarkup(text_, literal_);
        ++layoutGeneration_;
    }
    if (dirty_ || width != layoutWidth_ || scale != layoutScale_) {
        layout_ = LayOutText(runs_, SettingsFor(width, scale));
        layoutWidth_ = width;
        layoutScale_ = scale;
        dirty_ = false;
    }
    return layout_;
}

Vec2 Text::PreferredSize() const {
    const RectTransform* rect = RectOf(Owner());
    const float scale = CurrentScale();
    // Must come before the unwrapped measurement, since it refreshes the runs and the generation
    // that the measurement depends on.
    const float height = Layout(rect ? rect->Rect().Width() : 0.f, scale).height;
    // Layout clears the dirty flag, so the unwrapped width is remembered by the scale it was measured at.
    if (unwrappedScale_ != scale || unwrappedFor_ != layoutGeneration_) {
        unwrappedWidth_ = LayOutText(runs_, SettingsFor(0.f, scale)).width;
        unwrappedScale_ = scale;
        unwrappedFor_ = layoutGeneration_;
    }
    return {unwrappedWidth_, height};
}

std::vector<std::string> Text::Lines() const {
    const RectTransform* rect = RectOf(Owner());
    const TextLayoutResult& layout = Layout(rect ? rect->Rect().Width() : 0.f, CurrentScale());
    std::vector<std::string> lines;
    // Rebuilt from placed glyphs, so newlines and the spaces at which lines were wrapped do not
    // appear.
    for (const TextLine& line : layout.lines) {
        std::u32string codes;
        for (std::size_t i = line.first; i < line.first + line.count; ++i) codes.push_back(layout.glyphs[i].code);
        lines.push_back(EncodeUtf8(codes));
    }
    return lines;
}

Vec2 Text::BlockOrigin(const CanvasRect& rect, const TextLayoutResult& layout) const {
    // In a rectangle 100 high, a block of 40 with a vertical factor of 0.5 starts 30 below the
    // top. A block taller than its rectangle makes the difference negative and, at 0.5, sticks out
    // equally at both ends.
    const float top = rect.max.y - (rect.Height() - layout.height) * (1.f - AlignmentY(alignment_));
    return {rect.min.x, top};
}

float Text::LineLeft(const CanvasRect& rect, const TextLine& line) const {
    // Each line is placed by its own width, which leaves out trailing spaces, so those do not
    // shift centred or right-aligned text.
    return rect.min.x + (rect.Width() - line.width) * AlignmentX(alignment_);
}

Vec2 Text::EndPosition(float* lineHeight) const {
    const RectTransform* rect = RectOf(Owner());
    const CanvasRect area = rect ? rect->Rect() : CanvasRect{};
    const TextLayoutResult& layout = Layout(area.Width(), CurrentScale());
    // LayOutText returns at least one line even for empty text, so there is a last line to read.
    const TextLine& line = layout.lines.back();
    const Vec2 origin = BlockOrigin(area, layout);
    // An empty last line has no glyph to give a baseline, so one is assumed at 0.3 of the line
    // height above the block's bottom.
    float x = LineLeft(area, line), y = origin.y - layout.height + line.height * 0.3f;
    if (line.count > 0) {
        const PlacedGlyph& last = layout.glyphs[line.first + line.count - 1];
        y = origin.y + last.pen.y;
        const float lastWidth = line.width - last.pen.x;
        // A trailing space begins at or past the line's width; the difference is then held at zero
        // and the point falls where that space starts.
        x += last.pen.x + std::max(lastWidth, 0.f);
    }
    if (lineHeight) *lineHeight = line.height;
    return {x, y};
}

void Text::Populate(DrawList& list, const GraphicContext& context) {
    if (text_.empty()) return;
    const TextLayoutResult& layout = Layout(context.rect.Width(), context.scale);
    // The outline of the whole text goes in first, so that no stroke covers a neighbouring glyph.
    if (outline_.enabled && outline_.width > 0.f) PopulateGlyphs(list, context, layout, true);
    PopulateGlyphs(list, context, layout, false);
}

void Text::PopulateGlyphs(DrawList& list, const GraphicContext& context, const TextLayoutResult& layout, bool outlinePass) const {
    FontCache& fonts = FontCache::Shared();
    const TextLayoutSettings settings = SettingsFor(context.rect.Width(), context.scale);
    const Color own = FinalColor(context);
    const Vec2 origin = BlockOrigin(context.rect, layout);
    // At least 1, because a thin outline rounded to 0 would ask for the same glyphs as the plain
    // pass.
    const int outline26 = outlinePass ? std::max(1, static_cast<int>(std::lround(outline_.width * context.scale * 64.f))) : 0;
    float lineTop = origin.y;
    for (const TextLine& line : layout.lines) {
        // The first line is kept even if it does not fit, and half a unit of overhang is
        // tolerated. Top-aligned lines of 20 in a height of 50 end at 20, 40 and 60, so the third
        // and those after it are dropped.
        if (overflow_ == Overflow::Truncate && &line != &layout.lines.front() && lineTop - line.height < context.rect.min.y - 0.5f) break;
        lineTop -= line.height;
        const float left = LineLeft(context.rect, line);
        for (std::size_t i = line.first; i < line.first + line.count; ++i) {
            const PlacedGlyph& placed = layout.glyphs[i];
            const TextRun& run = runs_[placed.run];
            // Face, size, bold flag and slant must match the key used in Measure, or the drawn
            // glyphs would not fit the advances they were spaced with.
            GlyphKey key{run.bold && settings.boldFace >= 0 ? settings.boldFace : settings.face,
                         placed.code,
                         GlyphSize26(run, settings),
                         run.bold && settings.boldFace < 0,
                         static_cast<int>(std::lround(slant_ * 1000.f)),
                         outline26};
            const Glyph& glyph = fonts.GetGlyph(key);
            // Nothing to draw, but the following glyphs keep their places because the pens were
            // fixed during layout.
            if (!glyph.page) continue;
            // The pen sits on whole pixels so that glyphs land on the pixel grid they were drawn for.
            const Vec2 pen = glm::round(Vec2(left + placed.pen.x, origin.y + placed.pen.y) * context.scale);
            Color color = own;
            if (outlinePass)
                color = {outline_.color.r, outline_.color.g, outline_.color.b, outline_.color.a * own.a};
            else if (run.color)
                color = {run.color->r * Tint().r, run.color->g * Tint().g, run.color->b * Tint().b, run.color->a * own.a};
            list.AddQuad(glyph.page, pen + glyph.offset, pen + glyph.offset + glyph.size, glyph.uvMin, glyph.uvMax, color);
        }
    }
}

}  // namespace platform
