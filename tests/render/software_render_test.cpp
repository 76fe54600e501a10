#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <filesystem>

#include "art/art_scale.h"
#include "engine/log/log.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl/sdl_fonts.h"
#include "engine/render/sdl/sdl_render_backend.h"
#include "engine/render/sdl/sdl_software_backend.h"
#include "engine/render/software_render_backend.h"
#include "tests/render/render_test_util.h"

namespace tb {
namespace {

using testing::Blue;
using testing::Green;
using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::Red;
using testing::SolidPicture;

// A 3 × 3 tile tank body pointing up: grey hull, a white barrel up the top middle.
Picture ArrowUp() {
  Picture p = SolidPicture("arrow", 24, 24, 0xFF808080u);
  for (int y = 0; y < 10; ++y) {
    for (int x = 10; x < 14; ++x) p.pixels[y * 24 + x] = 0xFFFFFFFFu;
  }
  return p;
}

// Log echo is a global switch: the constructor turns it off and the destructor turns it on again,
// so that it does not stay off for other tests.
class SoftwareRender : public ::testing::Test {
 protected:
  SoftwareRender() : renderer(CreateSoftwareBackend({1280, 720})) {
    UseArtView(renderer);
    Log::SetEcho(false);
    UseSoftwareScreenshots(renderer);
  }
  ~SoftwareRender() override { Log::SetEcho(true); }

  Image Draw() {
    renderer.DrawFrame();
    Image image;
    EXPECT_TRUE(renderer.Backend().ReadPixels(image));
    return image;
  }
  // Looks the picture up in the fixture's own renderer, so SetPictures must have run and the
  // result suits that renderer; tests that build several renderers look pictures up in the one
  // they are given.
  WorldSprite Sprite(std::string_view name, Vector2 position) {
    const AtlasEntry* entry = renderer.FindPicture(name);
    EXPECT_NE(entry, nullptr) << name;
    WorldSprite s = renderer.MakeSprite(*entry);
    s.position = position;
    return s;
  }
  // Output pixel of a world point.
  std::pair<int, int> At(Vector2 world) {
    const Vector2 p = renderer.CurrentView().WorldToOutput(world);
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
  }

  Renderer renderer;
};

TEST_F(SoftwareRender, SpriteLandsWhereTheCameraPutsIt) {
  renderer.SetPictures({SolidPicture("tile", 8, 8, kRed)});
  const Vector2 position{1.2f - 0.06f, -0.6f + 0.06f};  // the centre of a tile
  renderer.AddWorldSource([&](Renderer& r) { r.Draw(Sprite("tile", position), 0); });
  const Image image = Draw();
  // 640 + 1.14 × 72 = 722.08, 360 + 0.54 × 72 = 398.88; a tile is 8.64 pixels.
  auto [x, y] = At(position);
  EXPECT_EQ(x, 722);
  EXPECT_EQ(y, 398);
  EXPECT_EQ(image.At(x, y), kRed);
  // The tile covers about 717.8 to 726.4 across and 394.6 to 403.2 down, so 3 pixels from the
  // centre is inside on each side and 6 is outside.
  EXPECT_EQ(image.At(x - 3, y - 3), kRed);
  EXPECT_EQ(image.At(x + 3, y + 3), kRed);
  EXPECT_EQ(image.At(x - 6, y), 0xFF000000u);
  EXPECT_EQ(image.At(x + 6, y), 0xFF000000u);
  EXPECT_EQ(image.At(x, y - 6), 0xFF000000u);
  EXPECT_EQ(image.At(x, y + 6), 0xFF000000u);
}

TEST_F(SoftwareRender, CounterClockwiseRotationTurnsAnUpFacingTankToFaceLeft) {
  renderer.SetPictures({ArrowUp()});
  struct Case {
    float rotation;
    int dx, dy;  // direction the barrel must point on screen
  };
  const Case cases[] = {{0, 0, -1}, {90, -1, 0}, {180, 0, 1}, {-90, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    // Sources outlast a frame, so the tank of an earlier turn is removed before the next is added;
    // otherwise both would be drawn at the same spot.
    renderer.RemoveSource(1);
    renderer.RemoveSource(2);
    renderer.RemoveSource(3);
    renderer.RemoveSource(4);
    renderer.AddWorldSource([&](Renderer& r) {
      WorldSprite s = Sprite("arrow", {0.48f, 0.24f});
      s.rotation = c.rotation;
      r.Draw(s, 1);
    });
    const Image image = Draw();
    auto [x, y] = At({0.48f, 0.24f});
    // 1.3 tiles from the centre: barrel on the facing side, hull on the others.
    const int reach = 11;
    EXPECT_EQ(image.At(x + c.dx * reach, y + c.dy * reach), 0xFFFFFFFFu);
    EXPECT_EQ(image.At(x - c.dx * reach, y - c.dy * reach), 0xFF808080u);
    // With dx and dy swapped the probe goes sideways: for the turn of 90 the barrel is at (−1, 0)
    // and this looks at (0, −1), where hull must be.
    EXPECT_EQ(image.At(x + c.dy * reach, y + c.dx * reach), 0xFF808080u);
  }
}

TEST_F(SoftwareRender, SortingOrderThenSubmissionOrderDecidesWhatIsOnTop) {
  renderer.SetPictures({SolidPicture("red", 8, 8, kRed), SolidPicture("green", 8, 8, kGreen),
                        SolidPicture("blue", 8, 8, kBlue)});
  renderer.AddWorldSource([&](Renderer& r) {
    r.Draw(Sprite("blue", {0.06f, 0.06f}), 2);  // on top despite coming first
    r.Draw(Sprite("red", {0.06f, 0.06f}), 0);
    r.Draw(Sprite("green", {0.06f, 0.06f}), 0);  // later than red in the same order
    r.Draw(Sprite("red", {0.30f, 0.06f}), 1);
    r.Draw(Sprite("green", {0.30f, 0.06f}), 0);
  });
  const Image image = Draw();
  auto [x0, y0] = At({0.06f, 0.06f});
  auto [x1, y1] = At({0.30f, 0.06f});
  EXPECT_EQ(image.At(x0, y0), kBlue);
  EXPECT_EQ(image.At(x1, y1), kRed);
}

TEST_F(SoftwareRender, TintAndPivotApply) {
  Picture stone = SolidPicture("stone", 16, 16, 0xFFFFFFFFu);
  // 16 pixels are 0.24 units and the pivot's y counts from the bottom: left edge 0.06 − 0.25 ×
  // 0.24 = 0, bottom edge −0.06 − 0.75 × 0.24 = −0.24.
  stone.pivot = {0.25f, 0.75f};  // a quarter in from the top-left: the anchor tile's centre
  renderer.SetPictures({stone});
  renderer.AddWorldSource([&](Renderer& r) {
    WorldSprite s = Sprite("stone", {0.06f, -0.06f});
    s.tint = {1, 0, 0, 1};
    r.Draw(s, 0);
  });
  const Image image = Draw();
  // The picture spans tiles [0, 0.24] × [-0.24, 0]: anchored at its top-left tile.
  auto [xa, ya] = At({0.01f, -0.01f});
  auto [xb, yb] = At({0.23f, -0.23f});
  auto [xc, yc] = At({-0.01f, 0.01f});
  auto [xd, yd] = At({0.25f, -0.25f});
  // The probes lie 0.01 units, or 0.72 pixels, inside and outside two opposite corners, so a shift
  // of one pixel is caught. White times the tint gives pure red.
  EXPECT_EQ(image.At(xa, ya), kRed);
  EXPECT_EQ(image.At(xb, yb), kRed);
  EXPECT_EQ(image.At(xc, yc), 0xFF000000u);
  EXPECT_EQ(image.At(xd, yd), 0xFF000000u);
}

TEST_F(SoftwareRender, CachedLayerIsRedrawnOnlyWhenItsSpritesChange) {
  renderer.SetPictures({SolidPicture("brick", 8, 8, kRed), SolidPicture("tree", 8, 8, kGreen),
                        SolidPicture("tank", 8, 8, kBlue)});
  const auto ground = renderer.CreateLayer(0);
  const auto cover = renderer.CreateLayer(2);
  std::vector<WorldSprite> bricks;
  for (int c = 0; c < 4; ++c) bricks.push_back(Sprite("brick", {0.06f + 0.12f * c, 0.06f}));
  renderer.SetLayerSprites(ground, bricks);
  renderer.SetLayerSprites(cover, {Sprite("tree", {0.18f, 0.06f})});
  renderer.AddWorldSource([&](Renderer& r) {
    r.Draw(Sprite("tank", {0.18f, 0.06f}), 1);
    r.Draw(Sprite("tank", {0.30f, 0.06f}), 1);
  });
  Image image = Draw();
  EXPECT_EQ(renderer.LayerRedraws(), 2);
  // Reads image and the current view anew at each call, so it follows every redraw and the change
  // of resolution below.
  auto at = [&](int column) {
    auto [x, y] = At({0.06f + 0.12f * column, 0.06f});
    return image.At(x, y);
  };
  EXPECT_EQ(at(0), kRed);
  EXPECT_EQ(at(1), kGreen);  // the cover layer hides the tank
  EXPECT_EQ(at(2), kBlue);   // the tank is above the ground layer
  EXPECT_EQ(at(3), kRed);
  Draw();
  Draw();
  EXPECT_EQ(renderer.LayerRedraws(), 2);
  bricks.pop_back();  // a brick is shot away
  renderer.SetLayerSprites(ground, bricks);
  image = Draw();
  EXPECT_EQ(renderer.LayerRedraws(), 3);
  EXPECT_EQ(at(3), 0xFF000000u);
  // A new resolution redraws both layers, and they still line up with the sprites.
  renderer.SetBackend(CreateSoftwareBackend({1920, 1080}));
  image = Draw();
  EXPECT_EQ(renderer.LayerRedraws(), 5);
  EXPECT_EQ(at(0), kRed);
  EXPECT_EQ(at(1), kGreen);
  EXPECT_EQ(at(2), kBlue);
}

// A board kept scaled between frames comes out as a board drawn afresh every frame: a
// tank and a score text moving over it, a brick shot away, the view resized.
TEST_F(SoftwareRender, KeptScaledBoardMatchesTheBoardDrawnAfresh) {
  std::vector<Picture> pictures = {SolidPicture("brick", 8, 8, kRed), ArrowUp()};
  std::vector<WorldSprite> bricks;
  Vector2 tank{-1, 0.5f};
  // Bricks in a cached layer, or drawn one by one.
  auto build = [&](Renderer& r, bool asLayer) {
    r.SetPictures(pictures);
    // Filled by the first call only; the fresh renderers reuse the list as it stands, without the
    // brick erased later. They get the same pictures, so the sprites fit them too.
    if (bricks.empty()) {
      for (int i = 0; i < 300; ++i) {
        WorldSprite b = r.MakeSprite(*r.FindPicture("brick"));
        // Thirty to a row, ten rows: i = 40 is column 10 of row 1, at (−1.2, 1.08).
        b.position = {-2.4f + 0.12f * (i % 30), 1.2f - 0.12f * (i / 30)};
        b.tint = {1, (i % 7) / 7.0f, 1, 1};
        bricks.push_back(b);
      }
    }
    Renderer::LayerId layer = asLayer ? r.CreateLayer(0) : 0;
    // asLayer is copied because the source runs after build has returned and its parameter is
    // gone; bricks and tank are taken by reference so that each frame draws their present values.
    r.AddWorldSource([&, asLayer](Renderer& self) {
      if (!asLayer) {
        for (const WorldSprite& b : bricks) self.Draw(b, 0);
      }
      WorldSprite s = self.MakeSprite(*self.FindPicture("arrow"));
      s.position = tank;
      s.rotation = 90;
      self.Draw(s, 1);
      WorldText text;
      text.text = "200";
      text.position = tank + Vector2{0.3f, 0.3f};
      self.Draw(text, 3);
    });
    return layer;
  };
  const Renderer::LayerId layer = build(renderer, true);
  for (int frame = 0; frame < 8; ++frame) {
    SCOPED_TRACE(frame);
    // At 72 pixels a unit each step is 16.56 pixels right and 12.24 down, not whole pixels, so the
    // tank uncovers the kept board at changing offsets.
    tank = {-1.0f + 0.23f * frame, 0.5f - 0.17f * frame};
    // Sprites carry their own positions, so erasing one leaves a hole and moves no other.
    if (frame == 4) bricks.erase(bricks.begin() + 40);
    if (frame == 6) renderer.SetBackend(CreateSoftwareBackend({1000, 700}));
    renderer.SetLayerSprites(layer, bricks);
    const Image kept = Draw();
    // Built anew for each frame at the size in use, so it has nothing kept from before and serves
    // as the reference.
    Renderer fresh(CreateSoftwareBackend(renderer.Backend().OutputSize()));
    UseArtView(fresh);
    build(fresh, false);
    fresh.DrawFrame();
    Image afresh;
    ASSERT_TRUE(fresh.Backend().ReadPixels(afresh));
    ASSERT_EQ(kept.pixels.size(), afresh.pixels.size());
    size_t differ = 0;
    for (size_t i = 0; i < kept.pixels.size(); ++i) differ += kept.pixels[i] != afresh.pixels[i];
    EXPECT_EQ(differ, 0u);
  }
}

TEST_F(SoftwareRender, HeadlessScreenshotMatchesTheDrawnFrame) {
  std::vector<Picture> pictures = {SolidPicture("brick", 8, 8, kRed), ArrowUp()};
  auto build = [&](Renderer& r) {
    r.SetPictures(pictures);
    const auto layer = r.CreateLayer(0);
    // The brick keeps its default position, which is the world origin probed at the end.
    r.SetLayerSprites(layer, {r.MakeSprite(*r.FindPicture("brick"))});
    r.AddWorldSource([](Renderer& self) {
      WorldSprite s = self.MakeSprite(*self.FindPicture("arrow"));
      s.position = {1, 1};
      s.rotation = 90;
      self.Draw(s, 1);
      WorldText text;
      text.text = "100";
      text.position = {-1, 1};
      text.color = {1, 1, 0, 1};
      self.Draw(text, 3);
    });
    r.AddOverlaySource([](DrawPass& pass, const WorldView&) {
      DrawQuad q;
      q.x = 10;
      q.y = 10;
      q.w = 50;
      q.h = 20;
      q.tint = {0, 0, 1, 0.5f};
      pass.Add(q, 0);
    });
  };
  build(renderer);
  const Image window = Draw();

  Renderer headless(std::make_unique<NullRenderBackend>());
  UseArtView(headless);
  UseSoftwareScreenshots(headless);
  build(headless);
  headless.DrawFrame();  // draws nothing
  Image offscreen;
  ASSERT_TRUE(headless.RenderOffscreen(offscreen));
  ASSERT_EQ(offscreen.width, 1280);
  ASSERT_EQ(offscreen.height, 720);
  EXPECT_TRUE(offscreen.pixels == window.pixels);

  const std::string path =
      (std::filesystem::temp_directory_path() / "tb_render_screenshot_test.png").string();
  ASSERT_TRUE(headless.SaveScreenshot(path));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  // Converted to the 0xAARRGGBB layout of Image, so pixels from the file can be compared as whole
  // numbers.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_NE(argb, nullptr);
  EXPECT_EQ(argb->w, 1280);
  EXPECT_EQ(argb->h, 720);
  auto* pixels = static_cast<const uint32_t*>(argb->pixels);
  // pitch is in bytes and may include padding, so a row is pitch / 4 pixels. Column 20, row 15
  // lies in the overlay quad, which spans 10 to 60 across and 10 to 30 down.
  EXPECT_EQ(pixels[(argb->pitch / 4) * 15 + 20], window.At(20, 15));
  auto [x, y] = At({0, 0});
  // The origin is at (640, 360); two pixels right and up is still within the brick's half-width of
  // 4.32.
  EXPECT_EQ(pixels[(argb->pitch / 4) * (y - 2) + x + 2], kRed);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(loaded);
  std::remove(path.c_str());
}

TEST_F(SoftwareRender, WorldTextIsDrawnAtItsAnchor) {
  if (SdlFonts::FindFontFile(FontStyle::Regular).empty()) GTEST_SKIP() << "no font installed";
  renderer.AddWorldSource([](Renderer& r) {
    WorldText text;
    text.text = "888";
    text.size = 0.4f;
    text.position = {2, 0};
    text.color = {1, 1, 0, 1};
    r.Draw(text, 3);
  });
  const Image image = Draw();
  auto [cx, cy] = At({2, 0});
  int lit = 0;
  int far = 0;
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 1280; ++x) {
      if (Red(image.At(x, y)) < 128) continue;
      // The anchor is at (640 + 144, 360) = (784, 360); a lit pixel 40 or more columns or 20 or
      // more rows away counts as stray, and none is allowed.
      const bool near = std::abs(x - cx) < 40 && std::abs(y - cy) < 20;
      (near ? lit : far)++;
    }
  }
  EXPECT_GT(lit, 50);
  EXPECT_EQ(far, 0);
  EXPECT_EQ(Green(image.At(0, 0)), 0);
}

// The window draws through SDL's renderer; the software renderer must show the same thing.
// SDL's own software renderer stands in for the window here.
TEST_F(SoftwareRender, AgreesWithTheSdlRendererOnTheSameFrame) {
  Picture tank = ArrowUp();
  tank.pixels[5] = 0x00000000u;  // some transparency
  Picture tree = SolidPicture("tree", 16, 16, 0xFF20A020u);
  // See-through holes in every fifth pixel let the tank beneath show, so the two renderers must
  // also agree on alpha.
  for (int i = 0; i < 256; i += 5) tree.pixels[i] = 0;
  tree.pivot = {0.25f, 0.75f};
  std::vector<Picture> pictures = {tank, tree, SolidPicture("brick", 8, 8, 0xFFB04020u),
                                   SolidPicture("button", 10, 10, 0xFF8080F0u, 0.25f)};
  auto build = [&](Renderer& r) {
    r.SetPictures(pictures);
    std::vector<WorldSprite> bricks;
    for (int i = 0; i < 40; ++i) {
      WorldSprite b = r.MakeSprite(*r.FindPicture("brick"));
      b.position = {-2.34f + 0.12f * (i % 10), 1.02f - 0.12f * (i / 10)};
      bricks.push_back(b);
    }
    r.SetLayerSprites(r.CreateLayer(0), bricks);
    r.AddWorldSource([](Renderer& self) {
      const float turns[] = {0, 90, 180, -90};
      for (int i = 0; i < 4; ++i) {
        WorldSprite s = self.MakeSprite(*self.FindPicture("arrow"));
        // Tanks are 0.36 wide and stand 0.48 apart, so they do not overlap. The second is mirrored
        // by a negative x scale and the third is tinted.
        s.position = {-1.44f + 0.48f * i, 0.24f};
        s.rotation = turns[i];
        s.scale = {i == 1 ? -1.0f : 1.0f, 1};
        s.tint = {1, i == 2 ? 0.5f : 1.0f, 1, 1};
        self.Draw(s, 1);
      }
      WorldSprite tree = self.MakeSprite(*self.FindPicture("tree"));
      // The pivot puts the tree over x −1.44 to −1.20 and y 0.12 to 0.36, partly on the first
      // tank.
      tree.position = {-1.38f, 0.30f};
      self.Draw(tree, 2);
    });
    r.AddOverlaySource([&r](DrawPass& pass, const WorldView&) {
      DrawQuad q;
      // The region is asked of the renderer being drawn, as each one is given the pictures
      // separately.
      q.source = r.Region(*r.FindPicture("button"));
      q.x = 1000;
      q.y = 500;
      q.w = q.h = 40;
      pass.Add(q, 0);
    });
  };
  build(renderer);
  const Image ours = Draw();
  Renderer sdl(SdlRenderBackend::Software({1280, 720}));
  UseArtView(sdl);
  build(sdl);
  sdl.DrawFrame();
  Image theirs;
  ASSERT_TRUE(sdl.Backend().ReadPixels(theirs));
  ASSERT_EQ(theirs.pixels.size(), ours.pixels.size());
  // Filtering may round differently; what is drawn where must agree.
  int differ = 0;
  int drawn = 0;
  for (size_t i = 0; i < ours.pixels.size(); ++i) {
    const uint32_t a = ours.pixels[i];
    const uint32_t b = theirs.pixels[i];
    drawn += a != 0xFF000000u;
    const bool close = std::abs(Red(a) - Red(b)) <= 24 && std::abs(Green(a) - Green(b)) <= 24 &&
                       std::abs(Blue(a) - Blue(b)) <= 24;
    differ += !close;
  }
  // Without this, two blank frames would agree and pass.
  EXPECT_GT(drawn, 5000);
  // One pixel in a thousand may differ: 7000 drawn allow 7.
  EXPECT_LE(differ, drawn / 1000) << differ << " of " << drawn;
}

// What opaque full-width interface pictures hide is never drawn, and what stays in sight
// comes out exactly as when everything is drawn: the start curtain over the board, half
// open, each drawn by a fresh renderer so nothing is left over from an earlier frame. A
// picture with one see-through pixel hides nothing.
TEST_F(SoftwareRender, OpaqueBandsHideWhatLiesBeneathWithoutChangingWhatShows) {
  Picture seeThrough = SolidPicture("seeThrough", 32, 8, kBlue, 0.25f);
  seeThrough.pixels[7 * 32 + 16] = 0x80FFFFFFu;  // half-clear white over the board's middle
  auto build = [&](Renderer& r, const char* band) {
    r.SetPictures(
        {SolidPicture("tile", 8, 8, kRed), SolidPicture("door", 32, 8, kGreen, 0.25f), seeThrough});
    r.AddWorldSource([](Renderer& world) {
      for (int row = 0; row < 56; ++row) {
        for (int col = 0; col < 56; ++col) {
          WorldSprite s = world.MakeSprite(*world.FindPicture("tile"));
          s.position = {0.12f * col - 3.30f, 3.30f - 0.12f * row};
          if ((row + col) % 3 == 0) s.tint = {0.5f, 1, 1, 1};  // a pattern
          world.Draw(s, 0);
        }
      }
    });
    // A null band leaves the overlay out; that frame is the reference for what the open part must
    // show.
    if (!band) return;
    r.AddOverlaySource([&r, band](DrawPass& pass, const WorldView&) {
      // The first band ends at −40.3 + 337.6 = 297.3 and the second starts at 431.5, which leaves
      // rows 298 to 430 wholly open. Both reach 0.2 past the left and right edges.
      for (auto [y, h] : {std::pair{-40.3f, 337.6f}, std::pair{431.5f, 320.0f}}) {
        DrawQuad q;
        q.source = r.Region(*r.FindPicture(band));
        q.filter = TextureFilter::Linear;
        q.x = -0.2f;
        q.y = y;
        q.w = 1280.4f;
        q.h = h;
        pass.Add(q, 5);
      }
    });
  };
  auto draw = [](Renderer& r) {
    r.DrawFrame();
    Image image;
    EXPECT_TRUE(r.Backend().ReadPixels(image));
    return image;
  };
  Renderer plain(CreateSoftwareBackend({1280, 720}));
  UseArtView(plain);
  build(plain, nullptr);
  const Image reference = draw(plain);
  Renderer closed(CreateSoftwareBackend({1280, 720}));
  UseArtView(closed);
  build(closed, "door");
  const Image curtained = draw(closed);
  for (int y = 0; y < 720; ++y) {
    // Rows 297 and 431 are cut by a band's edge, so neither colour is demanded there.
    const bool inSight = y >= 298 && y < 431;
    for (int x = 0; x < 1280; x += 7) {
      if (inSight) {
        ASSERT_EQ(curtained.At(x, y), reference.At(x, y)) << x << "," << y;
      } else if (y != 297 && y != 431) {
        ASSERT_EQ(curtained.At(x, y), kGreen) << x << "," << y;
      }
    }
  }

  Renderer gap(CreateSoftwareBackend({1280, 720}));
  UseArtView(gap);
  build(gap, "seeThrough");
  const Image throughGap = draw(gap);
  // Under that texel the board's red shows through (over the black background it would
  // stay at half intensity).
  EXPECT_GT(Red(throughGap.At(660, 276)), 160);
}

// A full-width quad reaches the last column at every screen width: a plain dim, and a
// two-texel picture stretched across, whose halves must meet at the middle.
TEST(SoftwareQuads, FullWidthQuadsCoverEveryColumnAtEveryWidth) {
  for (int width = 1024; width <= 3840; ++width) {
    SoftwareRenderBackend backend({width, 2});
    const uint32_t halves[2] = {kRed, kGreen};
    backend.CreateTexture(1, 2, 1, halves);
    DrawPass overlay;
    DrawQuad dim;
    dim.w = static_cast<float>(width);
    dim.h = 1;
    dim.tint = {0, 0, 1, 1};
    overlay.Add(dim, 0);
    DrawQuad stretched = dim;
    stretched.y = 1;
    // Undoes the blue tint copied from dim, which would turn the red and green halves black.
    stretched.tint = {};
    stretched.source = {1, 0, 0, 2, 1};
    overlay.Add(stretched, 0);
    FrameDraw frame;
    frame.overlay = &overlay;
    backend.DrawFrame(frame);
    const Image& out = backend.Output();
    ASSERT_EQ(out.At(0, 0), kBlue) << width;
    ASSERT_EQ(out.At(width - 1, 0), kBlue) << width;
    // At an odd width the middle pixel's centre lies on the seam itself: either half will do.
    const int middle = width / 2;
    ASSERT_EQ(out.At(0, 1), kRed) << width;
    ASSERT_EQ(out.At(middle - 1, 1), kRed) << width;
    ASSERT_EQ(out.At(middle + 1, 1), kGreen) << width;
    // At 1024 the seam falls between pixels 511 and 512, so 512 must be green; at 1025 it is at
    // 512.5, inside pixel 512, which is left unchecked.
    if (width % 2 == 0) {
      ASSERT_EQ(out.At(middle, 1), kGreen) << width;
    }
    ASSERT_EQ(out.At(width - 1, 1), kGreen) << width;
  }
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

// The window's world target is kept when a smaller one would do (a lower resolution, the
// battle's view after the menu's): what the larger frame left past the smaller view's
// edge must not show, so the frame matches one drawn on a target of its own size.
TEST(SdlWorldTarget, AKeptLargerTargetDrawsWhatAFreshOneDraws) {
  auto build = [](Renderer& r) {
    UseArtView(r);
    r.SetPictures({SolidPicture("brick", 8, 8, kRed)});
    r.AddWorldSource([](Renderer& self) {
      // Bricks over the whole view and past it.
      for (int row = -45; row < 45; ++row)
        for (int col = -80; col < 80; ++col) {
          WorldSprite b = self.MakeSprite(*self.FindPicture("brick"));
          b.position = {0.06f + 0.12f * col, 0.06f + 0.12f * row};
          b.tint = (row + col) % 2 ? Color{1, 1, 1, 1} : Color{0.2f, 0.2f, 1, 1};
          self.Draw(b, 0);
        }
    });
  };
  Renderer kept(SdlRenderBackend::Software({1280, 720}));
  build(kept);
  kept.DrawFrame();  // the sharp target, larger than the output
  kept.SetResolutionDrop(1);
  kept.DrawFrame();
  Renderer fresh(SdlRenderBackend::Software({1280, 720}));
  build(fresh);
  fresh.SetResolutionDrop(1);
  fresh.DrawFrame();
  Image a, b;
  ASSERT_TRUE(kept.Backend().ReadPixels(a));
  ASSERT_TRUE(fresh.Backend().ReadPixels(b));
  ASSERT_EQ(a.pixels.size(), b.pixels.size());
  int differ = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) differ += a.pixels[i] != b.pixels[i];
  EXPECT_LE(differ, 4 * (1280 + 720)) << "no more than the outermost pixels";
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

// Targets reserved for the next screen's layers are made one a frame once the asking
// screen's first frames are drawn, taken by the first layers they fit (which then draw as
// well as on a target of their own size), and asking again on every visit makes nothing
// more.
// A window's first frames also draw, out of sight, what later screens need the GL to have
// seen once: nothing of it may show, in any of them.
TEST(SdlWorldTarget, TheFirstFramesShowOnlyTheScene) {
  Renderer r(SdlRenderBackend::Software({320, 180}));
  UseArtView(r);
  r.SetPictures({SolidPicture("brick", 8, 8, kRed)});
  r.AddWorldSource([](Renderer& self) {
    WorldSprite b = self.MakeSprite(*self.FindPicture("brick"));
    b.position = {0.06f, 0.06f};
    self.Draw(b, 0);
  });
  r.DrawFrame();
  Image first;
  ASSERT_TRUE(r.Backend().ReadPixels(first));
  for (int frame = 2; frame <= 8; ++frame) {
    r.DrawFrame();
    Image image;
    ASSERT_TRUE(r.Backend().ReadPixels(image));
    EXPECT_TRUE(image.pixels == first.pixels) << "frame " << frame;
  }
}

TEST_F(SoftwareRender, ReservedLayerTargetsAreMadeAheadAndTakenByTheLayersTheyFit) {
  renderer.SetPictures({SolidPicture("brick", 8, 8, kRed)});
  Draw();
  renderer.ReserveLayerTargets({{1.0f, 1.0f}, {0.5f, 0.5f}});
  for (int frame = 0; frame < Renderer::kReserveAfter; ++frame) {
    Draw();
    EXPECT_EQ(renderer.SpareLayerTargets(), 0) << "the asking screen's frame " << frame;
  }
  Draw();
  EXPECT_EQ(renderer.SpareLayerTargets(), 1);
  Draw();
  EXPECT_EQ(renderer.SpareLayerTargets(), 2);
  renderer.ReserveLayerTargets({{1.0f, 1.0f}, {0.5f, 0.5f}});
  Draw();
  EXPECT_EQ(renderer.SpareLayerTargets(), 2) << "covered already";

  // A layer of 4 × 4 tiles (0.48 units) takes the smaller target; one larger than both
  // gets a target of its own.
  const auto small = renderer.CreateLayer(0);
  const auto large = renderer.CreateLayer(1);
  std::vector<WorldSprite> bricks;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      bricks.push_back(Sprite("brick", {0.06f + 0.12f * c, 0.06f + 0.12f * r}));
  renderer.SetLayerSprites(small, bricks);
  std::vector<WorldSprite> wide;
  for (int c = 0; c < 12; ++c) wide.push_back(Sprite("brick", {-1.5f + 0.12f * c, -1.0f}));
  renderer.SetLayerSprites(large, wide);
  const Image image = Draw();
  EXPECT_EQ(renderer.SpareLayerTargets(), 1);
  auto [x, y] = At({0.42f, 0.42f});
  EXPECT_EQ(image.At(x, y), kRed);
  auto [ox, oy] = At({0.54f, 0.54f});  // past the layer, inside its larger target
  EXPECT_EQ(image.At(ox, oy), 0xFF000000u);
  auto [wx, wy] = At({-0.18f, -1.0f});
  EXPECT_EQ(image.At(wx, wy), kRed);
  // Those layers' own textures count: a visit later asks for nothing new.
  renderer.ReserveLayerTargets({{0.5f, 0.5f}, {1.0f, 1.0f}});
  Draw();
  EXPECT_EQ(renderer.SpareLayerTargets(), 1);
}

}  // namespace
}  // namespace tb
