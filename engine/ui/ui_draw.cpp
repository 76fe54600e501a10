/*
 * Turns the live canvases into quads and texts of an overlay pass, measured in output pixels.
 * DrawUi takes the canvases back to front and DrawTree walks each one's objects, parents first,
 * handing down the parent's frame and the current clip rectangle. Placement and clipping are done
 * in canvas units, and conversion to output pixels comes last. Everything a canvas adds carries
 * its sortingOrder. AttachUiToRenderer registers this as an overlay source that looks pictures up
 * in the same renderer.
 */
#include "engine/ui/ui_draw.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace tb {
namespace {

// What stays fixed during one canvas's walk. It holds references to DrawUi's arguments and the
// canvas, so it must not be kept beyond that walk.
struct Pass {
  DrawPass& overlay;
  const PictureLookup& lookup;
  const Canvas& canvas;
  CanvasSpace space;
  Vector2 outputScale;  // output pixels per screen pixel
  int order;
};

// Canvas rectangle → output pixels (origin top-left).
UiRect ToOutput(const Pass& pass, const UiRect& r) {
  const UiRect screen = pass.space.CanvasToScreen(r);
  return {{screen.min.x * pass.outputScale.x, screen.min.y * pass.outputScale.y},
          {screen.size.x * pass.outputScale.x, screen.size.y * pass.outputScale.y}};
}

void WarnMissing(const std::string& picture) {
  // The set lasts as long as the program, so a missing picture is logged once per name and not on
  // every frame.
  static std::set<std::string> warned;
  if (warned.insert(picture).second) Log::Error("UI picture not found: " + picture);
}

void DrawImage(const Pass& pass, const UiImage& image, const UiRect& rect,
               const std::optional<UiRect>& clip) {
  Color tint = image.DrawColor();
  if (tint.a <= 0) return;
  UiRect shown = clip ? rect.Intersect(*clip) : rect;
  // Past this test `rect` has a positive size as well, which the divisions by its size below
  // depend on.
  if (shown.size.x <= 0 || shown.size.y <= 0) return;
  DrawQuad quad;
  quad.tint = tint;
  // An image without a picture still adds a quad, with only its tint and place set.
  if (!image.picture.empty()) {
    std::optional<TextureRegion> region = pass.lookup(image.picture);
    if (!region) {
      WarnMissing(image.picture);
      return;
    }
    quad.source = *region;
    if (shown != rect) {
      // Cut the same share off the picture (texture rows run top down, canvas y up).
      float fx0 = (shown.min.x - rect.min.x) / rect.size.x;
      float fx1 = (shown.Max().x - rect.min.x) / rect.size.x;
      // For a rectangle 100 high whose lower 40 are clipped away, fy0 is 0 and fy1 is 0.6, so a
      // 50-row region keeps its top 30 rows.
      float fy0 = (rect.Max().y - shown.Max().y) / rect.size.y;
      float fy1 = (rect.Max().y - shown.min.y) / rect.size.y;
      int x0 = region->x + static_cast<int>(std::lround(fx0 * region->w));
      int x1 = region->x + static_cast<int>(std::lround(fx1 * region->w));
      int y0 = region->y + static_cast<int>(std::lround(fy0 * region->h));
      int y1 = region->y + static_cast<int>(std::lround(fy1 * region->h));
      // Rounding can leave a thin strip without a single texel: 1% of a 20-texel width rounds to
      // 0, and nothing is drawn.
      if (x1 <= x0 || y1 <= y0) return;
      quad.source.x = x0;
      quad.source.y = y0;
      quad.source.w = x1 - x0;
      quad.source.h = y1 - y0;
    }
  }
  UiRect out = ToOutput(pass, shown);
  quad.x = out.min.x;
  quad.y = out.min.y;
  quad.w = out.size.x;
  quad.h = out.size.y;
  pass.overlay.Add(quad, pass.order);
}

// `scale` is the label's own and its parents' local scale: a panel that pops in from
// nothing takes its words with it.
void DrawLabel(const Pass& pass, const Text& text, const UiRect& rect, float scale,
               const std::optional<UiRect>& clip) {
  if (text.text.empty() || scale <= 0) return;
  Color color = text.DrawColor();
  if (color.a <= 0) return;
  // Relies on TextAnchor listing its values row by row, three to a row: LowerLeft is 6, so 6 % 3
  // gives left and 6 / 3 = 2 gives lower.
  int a = static_cast<int>(text.alignment);
  float ax = (a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
  float ay = (a / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower
  Vector2 anchor{rect.min.x + rect.size.x * ax, rect.Max().y - rect.size.y * ay};
  // A label is not cut at the clip edge: it is added whole or left out, depending on its anchor
  // point alone.
  if (clip && !clip->Contains(anchor)) return;
  Vector2 screen = pass.space.CanvasToScreen(anchor);
  DrawText draw;
  draw.text = text.text;
  draw.size =
      static_cast<float>(text.fontSize) * scale * pass.space.scaleFactor * pass.outputScale.y;
  draw.x = screen.x * pass.outputScale.x;
  draw.y = screen.y * pass.outputScale.y;
  draw.alignX = ax;
  draw.alignY = ay;
  draw.style = text.font;
  draw.color = color;
  pass.overlay.Add(std::move(draw), pass.order);
}

// The key focus: a bright frame just outside the button, over what its canvas drew.
void DrawFocus(const Pass& pass, const UiRect& rect) {
  const UiRect out = ToOutput(pass, rect);
  // Four canvas units thick, but at least 3 output pixels: at a combined scale of 0.5 it would be
  // 2, so 3 is used.
  const float t = std::max(3.0f, 4 * pass.space.scaleFactor * pass.outputScale.y);
  const float x0 = out.min.x - t, y0 = out.min.y - t;
  const float w = out.size.x + 2 * t, h = out.size.y + 2 * t;
  // Top, bottom, left and right bars. They overlap at the corners, which does not show because the
  // colour is opaque.
  const float sides[4][4] = {
      {x0, y0, w, t}, {x0, y0 + h - t, w, t}, {x0, y0, t, h}, {x0 + w - t, y0, t, h}};
  for (const auto& side : sides) {
    DrawQuad quad;
    quad.tint = Color{1, 1, 1, 1};
    quad.x = side[0];
    quad.y = side[1];
    quad.w = side[2];
    quad.h = side[3];
    pass.overlay.Add(quad, pass.order);
  }
}

// The parent's frame is passed down so each object costs O(1) whatever its depth.
void DrawTree(const Pass& pass, GameObject& o, const UiFrame& parentFrame,
              std::optional<UiRect> clip) {
  // Returning here leaves out the whole subtree, not just this object.
  if (!o.ActiveInHierarchy() || o.Marked()) return;
  if (&o != &pass.canvas.Owner() && o.GetComponent<Canvas>()) return;  // drawn on its own
  const RectTransform* rt = o.GetComponent<RectTransform>();
  bool root = &o == &pass.canvas.Owner();
  // The canvas's own object works out its frame itself, because FrameUnder is not for canvases;
  // objects below it use the frame handed down.
  UiFrame frame = !rt ? UiFrame{} : root ? rt->Frame() : rt->FrameUnder(parentFrame);
  if (rt) {
    UiRect rect = frame.CanvasRect();
    for (Component* c : o.Components()) {
      // Images and texts share the Graphic kind, so the casts below tell them apart.
      if (c->Kind() != ComponentKind::Graphic) continue;
      if (ResolveObject(c->Id()) != c || !c->IsEnabled()) continue;  // destroyed or off
      if (auto* image = dynamic_cast<UiImage*>(c)) {
        DrawImage(pass, *image, rect, clip);
      } else if (auto* text = dynamic_cast<Text*>(c)) {
        // The absolute value keeps a vertically mirrored label at a positive size, since DrawLabel
        // drops scales of zero or less.
        DrawLabel(pass, *text, rect, std::abs(frame.scale.y), clip);
      }
    }
    const RectMask* mask = o.GetComponent<RectMask>();
    if (mask && mask->IsEnabled()) {
      // Narrowed only after this object's own graphics were drawn, so a mask clips its children
      // and not itself. Nested masks intersect, and as `clip` is a copy, siblings are unaffected.
      clip = clip ? clip->Intersect(rect) : rect;
      if (clip->size.x <= 0 || clip->size.y <= 0) return;
    }
  }
  for (GameObject& child : o.Children()) DrawTree(pass, child, frame, clip);
}

}  // namespace

void DrawUi(DrawPass& overlay, int outputWidth, int outputHeight, const PictureLookup& lookup) {
  Vector2 outputScale{static_cast<float>(outputWidth) / static_cast<float>(Screen::Width()),
                      static_cast<float>(outputHeight) / static_cast<float>(Screen::Height())};
  // In a window narrower than the layout, the margins around the layout area stay empty:
  // what slides off the canvas (the curtain's doors) must not show there.
  const PixelRect area = Screen::Area();
  const bool banded = area.width != Screen::Width() || area.height != Screen::Height();
  const Button* focused = UiSystem::Current().Navigation().Focused();
  for (Canvas* canvas : Canvas::LiveCanvases()) {
    const CanvasSpace space = canvas->Space();
    Pass pass{overlay, lookup, *canvas, space, outputScale, canvas->sortingOrder};
    std::optional<UiRect> clip;
    if (banded) clip = UiRect{{0, 0}, space.CanvasSize()};
    DrawTree(pass, canvas->Owner(), UiFrame{}, clip);
    // Added after the canvas's tree so that it lies over it. GetCanvas gives the nearest canvas,
    // so a focus inside a nested canvas is framed with that one only.
    if (focused && focused->Owner().GetComponent<RectTransform>() &&
        focused->Owner().GetComponent<RectTransform>()->GetCanvas() == canvas) {
      DrawFocus(pass, focused->Owner().GetComponent<RectTransform>()->CanvasRect());
    }
  }
}

int AttachUiToRenderer(Renderer& renderer) {
  // The lookup keeps this plain pointer, so it must not be called once the renderer is gone.
  Renderer* r = &renderer;
  PictureLookup lookup = [r](std::string_view name) -> std::optional<TextureRegion> {
    const AtlasEntry* entry = r->FindPicture(name);
    if (!entry) return std::nullopt;
    return r->Region(*entry);
  };
  return renderer.AddOverlaySource([lookup](DrawPass& overlay, const WorldView& view) {
    // The output size is read from the view on every call, so a resize needs no new registration.
    DrawUi(overlay, view.outputWidth, view.outputHeight, lookup);
  });
}

}  // namespace tb
