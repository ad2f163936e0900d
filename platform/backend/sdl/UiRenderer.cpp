/*
 * Turns the world's canvases into one batch of coloured, textured triangles for a single frame.
 * Build visits the canvases in draw order and Walk goes down each tree, handing images, texts and
 * sliders to the Add methods. Each of these notes where its vertices start, picks a texture,
 * pushes triangles and then records an element over that range, so the order of these steps
 * matters. Vertices lie in paint order, cut into runs that share a texture. Cull finally takes out
 * what opaque elements painted later hide. The batch pointer the methods share is set only while
 * Build runs.
 */
#include "platform/backend/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/backend/sdl/FontAtlas.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"

namespace Engine::Sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

// Rounds to the nearest step, so 0.5 gives 127.5 and then 128. Values of 1 and more, infinity
// included, stop at 255 before the cast could overflow.
uint8_t Byte(float v) {
    if (!(v > 0)) return 0; // not-a-number too
    return v >= 1 ? 255 : static_cast<uint8_t>(std::lround(v * 255.0f));
}

// Needed beside the width and height tests, because an infinite size is also greater than zero.
bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

// The slider's own look, when content gives it none: the game's track, green fill, white knob.
constexpr Color kTrack = Color::Rgb255(220, 214, 200);
constexpr Color kFill = Color::Rgb255(46, 125, 50);
constexpr Color kFillOff = Color::Rgb255(120, 120, 130);
constexpr Color kKnob = Color::Rgb255(255, 255, 255);
constexpr Color kKnobRing = Color::Rgb255(40, 40, 60);

// An `a` with no width and no height counts as nothing yet, so a running union can start from an
// empty rect without being stretched to the origin.
Rect Union(const Rect& a, const Rect& b) {
    if (a.width <= 0 && a.height <= 0) return b;
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

// The result points into the batch, so it holds only until the batch is next built. An element
// with no vertices, or a hidden one, can be found too.
const UiElement* UiBatch::Find(const GameObject* go, UiElement::Kind kind) const {
    for (const UiElement& e : elements)
        if (e.source == go && e.kind == kind) return &e;
    return nullptr;
}

// Alpha passes through every state. Disabled drops the hue and keeps only a capped brightness:
// pure green (0.7152) becomes grey 0.40, pure blue stays at 0.0722.
Color UiRenderer::ButtonTint(Color c, ButtonState state) {
    switch (state) {
    case ButtonState::Normal:
        return c;
    case ButtonState::Pressed:
        return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
    case ButtonState::Disabled: {
        float lum = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
        float g = std::min(lum, 0.40f); // white on this grey is still above 5:1
        return {g, g, g, c.a};
    }
    }
    return c;
}

// The ring must come after the canvases and before Cull: as the last element nothing can cover it,
// and Cull may rewrite every vertex range, so nothing may be added after it.
void UiRenderer::Build(const World& world, UiBatch& out, const InputField* focused, double realtime) {
    out.Clear();
    out_ = &out;
    focused_ = focused;
    realtime_ = realtime;
    font_.BeginFrame();
    Canvas::VisitInDrawOrder(world, [&](const Canvas* canvas) {
        const GameObject* root = canvas->gameObject();
        Walk(root, root, canvas->Frame());
    });
    // Over everything, so no panel of the same canvas hides it.
    if (const Button* ring = UiEventSystem::FocusRingButton(world)) AddFocusRing(*ring);
    ScreenSize screen = InputSystem::ScreenOf(world);
    Cull(static_cast<float>(screen.width), static_cast<float>(screen.height));
    out_ = nullptr;
}

// A parent is drawn before its children and an earlier sibling before a later one, so later ones
// paint on top. An inactive object takes its whole subtree with it; a disabled component hides
// only itself.
void UiRenderer::Walk(const GameObject* go, const GameObject* root, const UiFrame& parent) {
    if (!go->ActiveInHierarchy() || go->IsDestroying()) return;
    if (go != root && go->GetComponent<Canvas>()) return; // drawn in its own canvas's turn
    UiFrame frame = parent;
    // The root already has the canvas's frame, so its own RectTransform is not applied again. An
    // object without one passes its parent's frame on.
    if (go != root)
        if (const RectTransform* rt = go->GetComponent<RectTransform>()) frame = rt->Place(parent);
    for (const auto& c : go->Components()) {
        if (c->IsDestroying() || !c->Enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get()))
            AddImage(*image, frame);
        else if (const auto* text = dynamic_cast<const Text*>(c.get()))
            AddText(*text, frame);
        else if (const auto* slider = dynamic_cast<const Slider*>(c.get()))
            AddSlider(*slider, frame);
    }
    for (const Transform* child : go->transform().Children())
        Walk(child->gameObject(), root, frame);
}

// Claims every vertex from `firstVertex` to the end of the buffer: starting at 12 with 18 vertices
// in the buffer gives a count of 6. Call it before pushing anything that belongs to another
// element.
void UiRenderer::Record(UiElement e, size_t firstVertex, bool opaque) {
    e.firstVertex = static_cast<uint32_t>(firstVertex);
    e.vertexCount = static_cast<uint32_t>(out_->vertices.size() - firstVertex);
    e.opaque = opaque && e.vertexCount > 0;
    out_->elements.push_back(e);
}

// Goes from the last painted element to the first, so `covers` holds only rects painted later than
// the one being tested. One cover must contain the element alone; two that hide it together do not
// count.
void UiRenderer::Cull(float screenWidth, float screenHeight) {
    UiBatch& b = *out_;
    std::vector<Rect>& covers = covers_; // opaque rects drawn after the element being looked at
    covers.clear();
    bool any = false;
    for (size_t i = b.elements.size(); i-- > 0;) {
        UiElement& e = b.elements[i];
        if (e.vertexCount > 0) {
            // Measured from the vertices and not from `e.rect`, because text can run outside its
            // rect.
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (uint32_t k = e.firstVertex; k < e.firstVertex + e.vertexCount; ++k) {
                const UiVertex& v = b.vertices[k];
                x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x),
                y1 = std::max(y1, v.y);
            }
            // Every pixel whose centre lies in the element lies in the cover, which paints it whole.
            for (const Rect& c : covers)
                if (x0 >= c.x && y0 >= c.y && x1 <= c.xMax() && y1 <= c.yMax()) {
                    e.hidden = any = true;
                    break;
                }
        }
        // A hidden opaque element need not be added: whatever lies inside it also lies inside the
        // rect that covers it.
        if (e.opaque && !e.hidden) {
            covers.push_back(e.rect);
            if (e.rect.x <= 0 && e.rect.y <= 0 && e.rect.xMax() >= screenWidth &&
                e.rect.yMax() >= screenHeight)
                b.coversScreen = true;
        }
    }
    if (!any) return;
    // Rebuild the vertices and their texture runs without the hidden elements.
    // Into the spare buffers, which then change places with the batch's (both keep their storage).
    std::vector<UiVertex>& kept = keptVertices_;
    std::vector<UiDraw>& draws = keptDraws_;
    kept.clear();
    draws.clear();
    // Elements and runs are both in vertex order and an element uses a single texture, so one
    // forward pass finds the run of each.
    size_t drawIndex = 0;
    for (UiElement& e : b.elements) {
        if (e.vertexCount == 0) continue;
        // Steps over runs that end at or before the element. With a run of 12 vertices from 0, an
        // element starting at 12 belongs to the next run.
        while (drawIndex + 1 < b.draws.size() &&
               b.draws[drawIndex].first + b.draws[drawIndex].count <= e.firstVertex)
            ++drawIndex;
        if (e.hidden) continue;
        const std::shared_ptr<Sprite>& sprite = b.draws[drawIndex].sprite;
        // Runs that become neighbours are joined: flat, sprite, flat with the sprite hidden leaves
        // one flat run.
        if (draws.empty() || draws.back().sprite != sprite)
            draws.push_back({sprite, static_cast<uint32_t>(kept.size()), 0});
        uint32_t at = static_cast<uint32_t>(kept.size());
        kept.insert(kept.end(), b.vertices.begin() + e.firstVertex,
                    b.vertices.begin() + e.firstVertex + e.vertexCount);
        draws.back().count += e.vertexCount;
        // Changed only after the copy above has read the old position. A hidden element keeps its
        // old range, which does not fit the new buffer, so look at `hidden` before using it.
        e.firstVertex = at;
    }
    b.vertices.swap(kept);
    b.draws.swap(draws);
    keptDraws_.clear(); // lets go of the sprites the old runs held
}

// Continues the current run if the texture is the same. A null sprite stands for the font's
// texture, which flat shapes and glyphs share, so a panel and the text on it need only one run.
void UiRenderer::UseTexture(const std::shared_ptr<Sprite>& sprite) {
    uint32_t at = static_cast<uint32_t>(out_->vertices.size());
    if (!out_->draws.empty()) {
        UiDraw& last = out_->draws.back();
        if (last.sprite == sprite) return;
        // Nothing was pushed since the last change, for example by a text of spaces only, so that
        // run is reused and no empty one is left between two others.
        if (last.count == 0) {
            last.sprite = sprite;
            return;
        }
    }
    out_->draws.push_back({sprite, at, 0});
}

// Needs an earlier UseTexture, since it lengthens the last run. Every vertex also carries its
// offset from the centre of `shape` and the half size: the lower left corner of a 100 by 40 shape
// gets (-50, -20) and (50, 20). `kind` is 0 for a sprite's picture and 1 for flat colour and
// glyphs.
void UiRenderer::Push(float x, float y, float u, float v, Color c, const Rect& shape, float radius,
                      float kind) {
    Vector2 centre = shape.Center();
    out_->vertices.push_back({x, y, u, v, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a), x - centre.x,
                              y - centre.y, shape.width / 2, shape.height / 2, radius, kind});
    ++out_->draws.back().count;
}

// Two triangles with their shared corners repeated, as there is no index list. `v0` belongs to the
// bottom edge and `v1` to the top.
void UiRenderer::Quad(const Rect& r, float u0, float v0, float u1, float v1, Color c, const Rect& shape,
                      float radius, float kind) {
    float x0 = r.x, y0 = r.y, x1 = r.xMax(), y1 = r.yMax();
    Push(x0, y0, u0, v0, c, shape, radius, kind);
    Push(x1, y0, u1, v0, c, shape, radius, kind);
    Push(x1, y1, u1, v1, c, shape, radius, kind);
    Push(x0, y0, u0, v0, c, shape, radius, kind);
    Push(x1, y1, u1, v1, c, shape, radius, kind);
    Push(x0, y1, u0, v1, c, shape, radius, kind);
}

// All corners take the same point of the font's texture, so the shape has one even colour and can
// stay in the same run as text.
void UiRenderer::Flat(const Rect& r, Color c, float radius) {
    UseTexture(nullptr);
    Vector2 w = font_.WhiteUv();
    Quad(r, w.x, w.y, w.x, w.y, c, r, radius, 1);
}

// The band lies outside `inner`. Top and bottom take the corners and the sides only the inner
// height, so no pixel is painted twice, which would show with a translucent colour. A 100 by 40
// inner rect with a band of 2 gets sides of 2 by 40.
void UiRenderer::Frame(const Rect& inner, float band, Color c) {
    const Rect outer{inner.x - band, inner.y - band, inner.width + 2 * band, inner.height + 2 * band};
    Flat({outer.x, outer.y, outer.width, band}, c, 0);       // bottom
    Flat({outer.x, inner.yMax(), outer.width, band}, c, 0);  // top
    Flat({outer.x, inner.y, band, inner.height}, c, 0);      // left
    Flat({inner.xMax(), inner.y, band, inner.height}, c, 0); // right
}

void UiRenderer::AddFocusRing(const Button& button) {
    const Rect r = button.ScreenRect();
    // Written as a negated test so that not-a-number sizes are turned away as well.
    if (!(r.width > 0 && r.height > 0) || !Finite(r)) return;
    const size_t first = out_->vertices.size();
    const Rect light{r.x - kRingGap, r.y - kRingGap, r.width + 2 * kRingGap, r.height + 2 * kRingGap};
    // The light band lies just outside `light`, so the dark one starts where it ends. The ring
    // reaches one gap and two bands beyond the button on each side.
    const Rect dark{light.x - kRingBand, light.y - kRingBand, light.width + 2 * kRingBand,
                    light.height + 2 * kRingBand};
    Frame(light, kRingBand, kRingLight);
    Frame(dark, kRingBand, kRingDark);
    UiElement e;
    e.source = button.gameObject();
    e.kind = UiElement::Kind::FocusRing;
    e.rect = {dark.x - kRingBand, dark.y - kRingBand, dark.width + 2 * kRingBand,
              dark.height + 2 * kRingBand};
    e.ink = e.rect;
    e.color = kRingLight;
    // Not opaque, although its bands may be: the rect includes the empty middle, and Cull would
    // take the button inside for hidden.
    Record(e, first, false);
}

void UiRenderer::AddImage(const Image& image, const UiFrame& frame) {
    const size_t first = out_->vertices.size();
    Rect rect = frame.ScreenRect();
    if (!(rect.width > 0 && rect.height > 0) || !Finite(rect)) return;
    Color color = image.color;
    if (const Button* b = image.gameObject()->GetComponent<Button>(); b && b->Enabled())
        color = ButtonTint(color, b->VisualState());
    color.a = std::clamp(image.EffectiveAlpha(), 0.0f, 1.0f); // the tints keep the colour's own alpha
    float fill = image.EffectiveFill();
    UiElement element{image.gameObject(), UiElement::Kind::Image, rect, {}, color};
    // Recorded without vertices, so Find still reports the image and its rect. An image with no
    // size, above, leaves no element at all.
    if (!(color.a > 0) || fill <= 0) { // not-a-number alpha shows nothing too
        Record(element, first, false);
        return;
    }
    // The smaller scale keeps corners round under uneven scaling: a radius of 10 at scale 2 by 1.5
    // becomes 15. The cap below is half the shorter side, so a 60 by 24 image gets at most 12.
    float scale = std::min(std::fabs(frame.scale.x), std::fabs(frame.scale.y));
    float radius = std::isfinite(image.cornerRadius) ? std::max(0.0f, image.cornerRadius) * scale : 0.0f;
    radius = std::min(radius, std::min(rect.width, rect.height) / 2);

    // A sprite without pixels is drawn as plain colour, like no sprite.
    const std::shared_ptr<Sprite>& sprite =
        image.sprite && image.sprite->HasPixels() ? image.sprite : nullptr;
    UseTexture(sprite);
    Vector2 white = font_.WhiteUv();
    float kind = sprite ? 0.0f : 1.0f;
    // A mirrored element shows its picture mirrored.
    bool flipU = frame.scale.x < 0, flipV = frame.scale.y < 0;
    // Coordinates come from the place within the whole rect, so a partial fill crops the picture
    // instead of squeezing it: a bar half filled from the left ends at u = 0.5.
    auto uvAt = [&](float x, float y, float& u, float& v) {
        if (!sprite) {
            u = white.x;
            v = white.y;
            return;
        }
        u = (x - rect.x) / rect.width;
        v = (y - rect.y) / rect.height;
        if (flipU) u = 1 - u;
        if (flipV) v = 1 - v;
    };
    auto vertex = [&](float x, float y) {
        float u, v;
        uvAt(x, y, u, v);
        Push(x, y, u, v, color, rect, radius, kind);
    };

    Rect ink = rect;
    // A full radial fill is the plain rect and takes this simpler way. The vertices still pass the
    // whole rect as their shape, so a partial bar is rounded at the corners of the full one.
    if (fill >= 1 || image.fillMethod != FillMethod::Radial360) {
        if (image.fillMethod == FillMethod::Horizontal) ink.width = rect.width * fill;
        if (image.fillMethod == FillMethod::Vertical) ink.height = rect.height * fill;
        // Horizontal fills grow from the left edge, vertical ones from the bottom, as bars do.
        float x0 = ink.x, y0 = ink.y, x1 = ink.xMax(), y1 = ink.yMax();
        vertex(x0, y0), vertex(x1, y0), vertex(x1, y1);
        vertex(x0, y0), vertex(x1, y1), vertex(x0, y1);
    } else {
        // A pie from twelve o'clock, clockwise unless told otherwise (a timer running down), cut at the
        // rect's edges; the corners are breakpoints so the edges stay straight.
        Vector2 c = rect.Center();
        float hw = rect.width / 2, hh = rect.height / 2;
        float end = fill * 2 * kPi;
        // The angle from twelve o'clock to the upper right corner, 45 degrees for a square. The
        // other three corners follow from it by symmetry, in rising order.
        float corner = std::atan2(hw, hh);
        // Room for the start, four corners and the end. On a square a fill of 0.4 ends at 144
        // degrees, giving 0, 45, 135 and 144 and so three triangles.
        float angles[6] = {0};
        size_t count = 1;
        for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
            if (a < end) angles[count++] = a;
        angles[count++] = end;
        float side = image.fillClockwise ? 1.0f : -1.0f;
        // Sends a ray from the centre, angle 0 pointing up, to whichever side it meets first. The
        // large fallback stands in for a side the ray runs parallel to, avoiding a division by
        // zero.
        auto edge = [&](float a, float& x, float& y) {
            float dx = std::sin(a) * side, dy = std::cos(a);
            float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                               std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
            x = c.x + dx * t;
            y = c.y + dy * t;
        };
        // A clockwise pie winds its triangles the opposite way to Quad, so drawing must not drop
        // faces by their winding.
        for (size_t i = 0; i + 1 < count; ++i) {
            float ax, ay, bx, by;
            edge(angles[i], ax, ay);
            edge(angles[i + 1], bx, by);
            vertex(c.x, c.y), vertex(ax, ay), vertex(bx, by);
        }
    }
    element.ink = ink;
    // Opaque only if every pixel of the rect is surely painted over: a sprite may have clear
    // pixels, and round corners or a partial fill leave gaps.
    Record(element, first, !sprite && radius <= 0 && fill >= 1 && Byte(color.a) == 255);
}

// Breaks the text into lines, places them from the top down and makes one quad for each visible
// glyph. The caret follows as an element of its own.
void UiRenderer::AddText(const Text& text, const UiFrame& frame) {
    const size_t first = out_->vertices.size();
    Rect rect = frame.ScreenRect();
    Color color = WithAlpha(text.color, std::clamp(text.EffectiveAlpha(), 0.0f, 1.0f));
    UiElement element{text.gameObject(), UiElement::Kind::Text, rect, {}, color};
    bool caret = focused_ && focused_->textComponent.Get() == &text;
    float sx = std::fabs(frame.scale.x), sy = std::fabs(frame.scale.y);
    float px = static_cast<float>(text.fontSize) * sy;
    // Fully transparent text goes on if it has the caret, because the caret's place comes from
    // laying out the glyphs.
    if (!font_.Loaded() || !(px >= 1) || !std::isfinite(px) || !Finite(rect) || (color.a <= 0 && !caret)) {
        Record(element, first, false);
        return;
    }
    // Glyphs come in whole pixel sizes and `mag` makes up the rest: 30.4 pixels uses size 30
    // magnified by about 1.013. `kx` adds any sideways stretch of the frame.
    int bake = std::clamp(static_cast<int>(std::lround(px)), 1, FontAtlas::kMaxPixelSize);
    float mag = px / static_cast<float>(bake); // above the largest baked size, glyphs are magnified
    float kx = mag * (sy > 0 ? sx / sy : 1);
    // Only glyphs drawn at exactly their baked size are moved to whole pixels; scaled ones keep
    // their fractional places so that spacing stays even.
    bool crisp = std::fabs(kx - 1) < 1e-3f && std::fabs(mag - 1) < 1e-3f;
    FontAtlas::LineMetrics m = font_.Metrics(text.bold, bake);
    float ascent = m.ascent * mag, descent = m.descent * mag, lineHeight = m.LineHeight() * mag;

    // Lines: the text's own breaks, then words wrapped at the rect's width (a word longer than the
    // whole width is cut between characters). The lines' glyphs sit one after another in one buffer.
    std::string_view s = text.text;
    std::vector<const FontAtlas::Glyph*>& paragraph = paragraph_;
    std::vector<bool>& isSpace = isSpace_;
    std::vector<const FontAtlas::Glyph*>& glyphs = lineGlyphs_;
    std::vector<Line>& lines = lines_;
    paragraph.clear();
    isSpace.clear();
    glyphs.clear();
    // There must be an open line at the end of the list, since flushParagraph fills in the last
    // one.
    lines.assign(1, Line{});
    {
        // Fills the open last line and adds more as the paragraph wraps. An empty paragraph still
        // passes through once, so a blank line keeps its height.
        auto flushParagraph = [&] {
            float wrap = rect.width > 0 ? rect.width : 1e9f;
            size_t start = 0;
            while (start <= paragraph.size()) {
                float width = 0;
                size_t end = start, lastSpace = std::string_view::npos;
                for (; end < paragraph.size(); ++end) {
                    float adv = paragraph[end]->advance * kx;
                    if (end > start)
                        adv += font_.Kerning(text.bold, bake, *paragraph[end - 1], *paragraph[end]) * kx;
                    // Half a pixel of slack absorbs rounding. The first glyph is accepted however
                    // wide, or the loop would not advance, and a space does not start a new line.
                    if (width + adv > wrap + 0.5f && end > start && !isSpace[end]) break;
                    if (isSpace[end]) lastSpace = end;
                    width += adv;
                }
                size_t next = end;
                // Goes back to the last space and skips it. If "go to sea" overflows at the "e",
                // the line becomes "go to" and the next starts at the "s".
                if (end < paragraph.size() && lastSpace != std::string_view::npos && lastSpace > start) {
                    end = lastSpace;
                    next = lastSpace + 1;
                }
                size_t count = end - start;
                // Only at a wrap: the paragraph's last line keeps its trailing spaces, so the
                // caret moves when a space is typed.
                while (count > 0 && isSpace[start + count - 1] && end < paragraph.size())
                    --count; // a space the line broke at is not part of it
                Line line{glyphs.size(), count, 0};
                glyphs.insert(glyphs.end(), paragraph.begin() + static_cast<long>(start),
                              paragraph.begin() + static_cast<long>(start + count));
                // Measured again, as the line may have lost glyphs since the first count. Centred
                // and right-aligned text depends on this width.
                for (size_t k = 0; k < count; ++k) {
                    line.width += glyphs[line.first + k]->advance * kx;
                    if (k)
                        line.width += font_.Kerning(text.bold, bake, *glyphs[line.first + k - 1],
                                                    *glyphs[line.first + k]) *
                                      kx;
                }
                lines.back() = line;
                if (next >= paragraph.size()) break;
                lines.push_back({glyphs.size(), 0, 0});
                start = next;
            }
            paragraph.clear();
            isSpace.clear();
        };
        for (size_t i = 0; i < s.size();) {
            // Moves `i` forward itself, which is why the loop has no step.
            uint32_t cp = FontAtlas::NextCodepoint(s, i);
            if (cp == '\r') continue;
            if (cp == '\n') {
                flushParagraph();
                lines.push_back({glyphs.size(), 0, 0});
                continue;
            }
            if (cp == '\t') cp = ' ';
            // Pointers are kept until the quads are made, so looking up a further glyph must not
            // move those already found.
            paragraph.push_back(&font_.Find(text.bold, bake, cp));
            isSpace.push_back(cp == ' ');
        }
        flushParagraph();
    }

    // Alignment counts row by row from the top left: 5 is column 2, row 1, so right and middle.
    int col = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
    // From the first line's ascent to the last line's descent, which is negative below the
    // baseline. Ascent 15, descent -5 and line height 24 make 68 for three lines.
    float block = ascent - descent + lineHeight * static_cast<float>(lines.size() - 1);
    float top = row == 0 ? rect.yMax() : row == 1 ? rect.Center().y + block / 2 : rect.y + block;
    UseTexture(nullptr);
    Rect ink{};
    float caretX = 0, caretBase = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const FontAtlas::Glyph* const* lineGlyphs = glyphs.data() + line.first;
        float baseline = std::round(top - ascent - lineHeight * static_cast<float>(li));
        float pen = col == 0   ? rect.x
                    : col == 1 ? rect.Center().x - line.width / 2
                               : rect.xMax() - line.width;
        pen = std::round(pen);
        for (size_t k = 0; k < line.count; ++k) {
            const FontAtlas::Glyph& g = *lineGlyphs[k];
            if (k) pen += font_.Kerning(text.bold, bake, *lineGlyphs[k - 1], g) * kx;
            // A glyph that is not drawn still moves the pen.
            if (g.placed && color.a > 0) {
                float ox = crisp ? std::round(pen) : pen;
                Rect q{ox + g.x0 * kx, baseline + g.y0 * mag, (g.x1 - g.x0) * kx, (g.y1 - g.y0) * mag};
                // The `v` values are swapped because the glyph's `v0` is its top edge, while Quad
                // puts its first one at the bottom.
                Quad(q, g.u0, g.v1, g.u1, g.v0, color, q, 0, 1);
                ink = Union(ink, q);
            }
            pen += g.advance * kx;
        }
        // Overwritten by each line, so the caret ends up after the last glyph of the last line.
        caretX = pen;
        caretBase = baseline;
    }
    element.ink = ink;
    // Must come before the caret is pushed, or the text's range would take in the caret's
    // vertices.
    Record(element, first, false);

    if (caret && std::fmod(realtime_, 1.0) < 0.6) { // blinks a little more on than off
        float w = std::max(2.0f, std::round(px / 16));
        Rect bar{std::round(caretX) + 1, caretBase + descent, w, ascent - descent};
        // Full alpha, so the caret shows even where the text itself is transparent.
        Color cc = WithAlpha(text.color, 1.0f);
        const size_t caretFirst = out_->vertices.size();
        Flat(bar, cc, 0);
        Record({text.gameObject(), UiElement::Kind::Caret, bar, bar, cc}, caretFirst, false);
    }
}

void UiRenderer::AddSlider(const Slider& slider, const UiFrame& frame) {
    Rect rect = frame.ScreenRect();
    if (!(rect.width > 0 && rect.height > 0) || !Finite(rect)) return;
    float alpha = CanvasGroup::AlphaAt(slider.gameObject());
    if (alpha <= 0) return;
    const size_t first = out_->vertices.size();
    bool on = slider.interactable && CanvasGroup::InteractableAt(slider.gameObject());
    float t = std::clamp(slider.normalizedValue(), 0.0f, 1.0f);
    float knob = rect.height;
    // The knob travels inside the rect, so the ends of the range are still reachable by a finger.
    float x0 = rect.x + knob / 2, x1 = rect.xMax() - knob / 2;
    // In a rect narrower than it is high the knob has no room to travel and stays in the middle.
    if (x1 < x0) x0 = x1 = rect.Center().x;
    float trackH = std::max(4.0f, rect.height * 0.35f);
    Rect track{x0, rect.Center().y - trackH / 2, x1 - x0, trackH};
    Flat(track, WithAlpha(kTrack, alpha), trackH / 2);
    float at = x0 + (x1 - x0) * t;
    Rect fill{x0, track.y, at - x0, trackH};
    Color fillColor = WithAlpha(on ? kFill : kFillOff, alpha);
    if (fill.width > 0) Flat(fill, fillColor, trackH / 2);
    Rect ring{at - knob / 2, rect.Center().y - knob / 2, knob, knob};
    Flat(ring, WithAlpha(kKnobRing, alpha), knob / 2);
    // The smaller disc leaves a tenth of the knob's width as rim on each side: 4 pixels for a knob
    // of 40.
    float inner = knob * 0.8f;
    Flat({at - inner / 2, rect.Center().y - inner / 2, inner, inner}, WithAlpha(kKnob, alpha), inner / 2);
    Record({slider.gameObject(), UiElement::Kind::Slider, rect, fill, fillColor}, first, false);
}

} // namespace Engine::Sdl
