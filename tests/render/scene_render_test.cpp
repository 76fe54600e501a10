/*
 * Runs scene objects through the engine and checks the pixels or picture names that come out. The
 * first fixture ties a scene renderer to the engine and a software backend, so one engine frame
 * draws the objects and leaves an image to read at world points. Static sprites go into layers
 * kept between frames, and the renderer's counters tell when one is drawn again. The second
 * fixture needs no renderer: it steps animation clips at 60 engine frames a second and records
 * completions.
 */
#include <gtest/gtest.h>

#include "art/art_scale.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/animator.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/render/scene/text_mesh.h"
#include "engine/render/sdl/sdl_fonts.h"
#include "engine/render/sdl/sdl_software_backend.h"
#include "engine/time/time.h"
#include "game/board/sorting_order.h"
#include "tests/engine/engine_fixture.h"
#include "tests/render/render_test_util.h"

namespace tb {
namespace {

using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::Red;
using testing::SolidPicture;

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGrey = 0xFF808080u;

// A tank body facing up, as the art draws it: grey hull, white barrel at the top.
Picture TankUp() {
  Picture p = SolidPicture("tank", 24, 24, kGrey);
  // 24 pixels at 8 a tile make a body 3 tiles wide. Row 0 is the top, so the barrel takes rows 0
  // to 9 in columns 10 to 13 and ends short of the centre at 12.
  for (int y = 0; y < 10; ++y) {
    for (int x = 10; x < 14; ++x) p.pixels[y * 24 + x] = kWhite;
  }
  return p;
}

class SceneRender : public testing::EngineTest {
 protected:
  SceneRender() : renderer(CreateSoftwareBackend({1280, 720})), scene(engine, renderer) {
    UseArtView(renderer);
    renderer.SetPictures({SolidPicture("brick", 8, 8, kRed), SolidPicture("tree", 8, 8, kGreen),
                          SolidPicture("shot", 8, 8, kBlue), TankUp()});
  }

  GameObject& Sprite(std::string_view picture, Vector2 at, int order, bool isStatic = false) {
    GameObject& o = engine.CreateObject(std::string(picture));
    o.SetPosition(at);
    o.AddComponent<SpriteRenderer>(picture, order).SetStatic(isStatic);
    return o;
  }
  Image Frame() {
    engine.Frame();
    Image image;
    EXPECT_TRUE(renderer.Backend().ReadPixels(image));
    return image;
  }
  // Uses the renderer's view as it stands at the call, so the image has to be of the latest frame
  // once a camera has moved. Rounding down picks the pixel holding the point: 208.8 is row 208.
  uint32_t At(const Image& image, Vector2 world) {
    const Vector2 p = renderer.View().WorldToOutput(world);
    return image.At(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
  }

  Renderer renderer;
  SceneRenderer scene;
};

// A tile centre of the board: row r, column c.
Vector2 Tile(int r, int c) {
  // Tiles are 0.12 units apart and rows count downwards. The 56 columns run from −3.30 to 3.30, so
  // the board is centred on the world's origin: row 10, column 40 is (1.50, 2.10).
  return {0.12f * c - 3.30f, 3.30f - 0.12f * r};
}

TEST_F(SceneRender, SpritesFollowTheirObjectsAndTheCamera) {
  GameObject& brick = Sprite("brick", Tile(10, 40), SortingOrder::kBlocks);
  Image image = Frame();
  EXPECT_EQ(At(image, Tile(10, 40)), kRed);
  EXPECT_EQ(At(image, Tile(10, 41)), kBlack);
  // 640 + (0.12 × 40 − 3.30) × 72 = 748, 360 − (3.30 − 1.2) × 72 = 208.8
  EXPECT_EQ(image.At(748, 208), kRed);

  brick.SetPosition(Tile(11, 40));
  image = Frame();
  EXPECT_EQ(At(image, Tile(10, 40)), kBlack);
  EXPECT_EQ(At(image, Tile(11, 40)), kRed);

  GameObject& eye = engine.CreateObject("camera");
  Camera& camera = eye.AddComponent<Camera>();
  camera.SetBackground({0, 0, 1, 1});
  camera.SetOrthographicSize(kCameraHalfHeight);
  eye.SetPosition(Tile(11, 40));
  image = Frame();
  EXPECT_EQ(image.At(640, 360), kRed);  // the camera centres its own position
  EXPECT_EQ(image.At(10, 10), kBlue);   // and clears to its background
}

TEST_F(SceneRender, ATankTurnedToLeftPointsLeftOnScreen) {
  struct Case {
    const char* facing;
    float rotation;
    int dx, dy;  // where the barrel must be, on screen
  };
  // The facing rotations of tank bodies: Up 0, Down 180, Left 90, Right −90.
  const Case cases[] = {
      {"Up", 0, 0, -1}, {"Down", 180, 0, 1}, {"Left", 90, -1, 0}, {"Right", -90, 1, 0}};
  GameObject& tank = Sprite("tank", {0.72f, -0.48f}, SortingOrder::kTanks);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facing);
    tank.SetRotation(c.rotation);
    const Image image = Frame();
    const Vector2 centre = renderer.View().WorldToOutput({0.72f, -0.48f});
    const int x = static_cast<int>(centre.x);
    const int y = static_cast<int>(centre.y);
    // The 24-pixel picture is drawn about 26 pixels wide (8.64 for 8), so 11 from the centre is
    // still inside the body. The opposite side is hull. Swapping dx and dy gives a point at right
    // angles: for Up (0, −1) it is 11 pixels to the left.
    EXPECT_EQ(image.At(x + 11 * c.dx, y + 11 * c.dy), kWhite);
    EXPECT_EQ(image.At(x - 11 * c.dx, y - 11 * c.dy), kGrey);
    EXPECT_EQ(image.At(x + 11 * c.dy, y + 11 * c.dx), kGrey);
  }
}

TEST_F(SceneRender, SortingOrdersStackBlocksTanksCoverAndLabels) {
  Sprite("brick", Tile(20, 20), SortingOrder::kBlocks, true);
  Sprite("shot", Tile(20, 20), SortingOrder::kTanks);
  Sprite("shot", Tile(20, 21), SortingOrder::kTanks);
  // Added after the shot on its tile and drawn dynamically too, so only its lower sorting order
  // can keep it underneath.
  Sprite("brick", Tile(20, 21), SortingOrder::kBlocks);
  Sprite("shot", Tile(20, 22), SortingOrder::kTanks);
  Sprite("tree", Tile(20, 22), SortingOrder::kCover, true);
  const Image image = Frame();
  EXPECT_EQ(At(image, Tile(20, 20)), kBlue);   // a tank over a cached block
  EXPECT_EQ(At(image, Tile(20, 21)), kBlue);   // a tank over a block added later
  EXPECT_EQ(At(image, Tile(20, 22)), kGreen);  // a tree hides the tank
}

TEST_F(SceneRender, StaticLayersAreRedrawnOnlyWhenOneOfTheirBlocksChanges) {
  std::vector<GameObject*> bricks;
  // Column and index agree, so bricks[7] stands in column 7. The whole row shares one layer, while
  // the tree's higher order gives it another.
  for (int c = 0; c < 56; ++c) bricks.push_back(&Sprite("brick", Tile(30, c), 0, true));
  Sprite("tree", Tile(31, 5), SortingOrder::kCover, true);
  GameObject& tank = Sprite("tank", Tile(40, 10), SortingOrder::kTanks);
  Image image = Frame();
  const int64_t first = renderer.LayerRedraws();
  EXPECT_EQ(first, 2);  // ground and cover
  for (int i = 0; i < 5; ++i) {
    tank.Translate({0.12f, 0});  // dynamic sprites do not touch the layers
    image = Frame();
  }
  EXPECT_EQ(renderer.LayerRedraws(), first);
  EXPECT_EQ(At(image, Tile(30, 7)), kRed);

  // One change to a ground brick, and the colour its column in row 30 must show afterwards. Apart
  // from the first two, each step uses a brick of its own, so an earlier change cannot affect the
  // reading.
  struct Step {
    const char* what;
    std::function<void()> change;
    int column;
    uint32_t expected;
  };
  const Step steps[] = {
      {"shot away", [&] { bricks[7]->SetActive(false); }, 7, kBlack},
      {"switched on again", [&] { bricks[7]->SetActive(true); }, 7, kRed},
      {"new look", [&] { bricks[8]->GetComponent<SpriteRenderer>()->SetPicture("shot"); }, 8,
       kBlue},
      {"tinted",
       [&] {
         bricks[9]->GetComponent<SpriteRenderer>()->SetColor({0, 0, 0, 0});
       },
       9, kBlack},
      {"moved", [&] { bricks[10]->SetPosition(Tile(29, 10)); }, 10, kBlack},
      {"destroyed", [&] { Destroy(*bricks[11]); }, 11, kBlack},
  };
  int64_t redraws = renderer.LayerRedraws();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    image = Frame();
    EXPECT_EQ(renderer.LayerRedraws(), redraws + 1);  // the ground layer only
    EXPECT_EQ(At(image, Tile(30, step.column)), step.expected);
    redraws = renderer.LayerRedraws();
    Frame();
    EXPECT_EQ(renderer.LayerRedraws(), redraws);
  }
  EXPECT_EQ(At(image, Tile(29, 10)), kRed);
}

// A new screen's first frame is composed ahead, in the time left of the frame before:
// nothing of it shows, and the frame that shows it draws no layer again.
TEST_F(SceneRender, APreparedFrameShowsNothingAndSparesTheNextOneItsLayers) {
  for (int c = 0; c < 56; ++c) Sprite("brick", Tile(30, c), 0, true);
  renderer.SetDrawing(Renderer::Drawing::Prepare);
  const Image before = Frame();
  renderer.SetDrawing(Renderer::Drawing::Show);
  EXPECT_EQ(renderer.FramesDrawn(), 0);
  // All 56 bricks lie in one layer, drawn while preparing; the same count after the shown frame
  // proves it was reused.
  EXPECT_EQ(renderer.LayerRedraws(), 1);
  EXPECT_NE(At(before, Tile(30, 7)), kRed);
  const Image shown = Frame();
  EXPECT_EQ(renderer.FramesDrawn(), 1);
  EXPECT_EQ(renderer.LayerRedraws(), 1);
  EXPECT_EQ(At(shown, Tile(30, 7)), kRed);
}

TEST_F(SceneRender, WorldTextShowsAboveTheBoard) {
  if (SdlFonts::FindFontFile(FontStyle::Bold).empty()) GTEST_SKIP() << "no font installed";
  GameObject& label = engine.CreateObject("label");
  label.SetPosition(Tile(20, 20));
  TextMesh& text = label.AddComponent<TextMesh>("8888", 0.3f);
  text.SetColor({1, 1, 0, 1});
  // The tree is added after the text and at the same spot, so the text has to win by more than
  // order of creation.
  Sprite("tree", Tile(20, 20), SortingOrder::kCover, true);
  const Image image = Frame();
  // Yellow glyph pixels cover part of the green tree.
  const Vector2 c = renderer.View().WorldToOutput(Tile(20, 20));
  int yellow = 0;
  for (int y = -12; y <= 12; ++y) {
    for (int x = -30; x <= 30; ++x) {
      const uint32_t p = image.At(static_cast<int>(c.x) + x, static_cast<int>(c.y) + y);
      // Both channels must be high: the tree has no red and the background has neither. The bool
      // adds 1 for each such pixel, out of 61 × 25 examined.
      yellow += Red(p) > 200 && testing::Green(p) > 200;
    }
  }
  EXPECT_GT(yellow, 30);
}

TEST_F(SceneRender, HeadlessScreenshotShowsWhatTheWindowShows) {
  Sprite("brick", Tile(3, 3), 0, true);
  GameObject& tank = Sprite("tank", {0.12f, 0.12f}, SortingOrder::kTanks);
  tank.SetRotation(90);
  Sprite("tree", Tile(5, 50), SortingOrder::kCover, true);
  const Image window = Frame();

  // The same renderer state, drawn by a renderer whose own backend draws nothing.
  Renderer headless(std::make_unique<NullRenderBackend>());
  UseArtView(headless);
  UseSoftwareScreenshots(headless);
  headless.SetPictures({SolidPicture("brick", 8, 8, kRed), SolidPicture("tree", 8, 8, kGreen),
                        SolidPicture("shot", 8, 8, kBlue), TankUp()});
  // A second scene on the same engine; the extra frame lets it draw the objects into the headless
  // renderer. Nothing in the scene moves between the two frames, so both pictures show the same
  // state.
  SceneRenderer headlessScene(engine, headless);
  engine.Frame();
  Image shot;
  ASSERT_TRUE(headless.RenderOffscreen(shot));
  EXPECT_TRUE(shot.pixels == window.pixels);
}

// One-shot "boom": three pictures at 10 a second (six frames each); looping "track": two.
class AnimatorTest : public testing::EngineTest {
 protected:
  AnimatorTest() {
    boom.name = "boom";
    boom.frames = {"boom/0", "boom/1", "boom/2"};
    boom.framesPerSecond = 10;
    boom.loop = false;
    track.name = "track";
    track.frames = {"track/0", "track/1"};
    track.framesPerSecond = 10;
    track.loop = true;
    GameObject& o = engine.CreateObject("effect");
    sprite = &o.AddComponent<SpriteRenderer>();
    animator = &o.AddComponent<Animator>();
    animator->AddState(&boom);
    animator->AddState(&track);
    animator->AddCompletionListener(
        [this](Animator& a) { completions.push_back(a.CurrentState()); });
  }
  // The picture shown after each of the next n frames.
  std::vector<std::string> Run(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      engine.Frame();
      out.push_back(sprite->PictureName());
    }
    return out;
  }

  AnimationClip boom;
  AnimationClip track;
  SpriteRenderer* sprite = nullptr;
  Animator* animator = nullptr;
  std::vector<std::string> completions;
};

TEST_F(AnimatorTest, OneShotStatePlaysEachPictureForItsTimeThenHoldsAndCompletesOnce) {
  EXPECT_EQ(sprite->PictureName(), "boom/0");  // the first state shows when switched on
  const auto shown = Run(24);
  for (int i = 0; i < 24; ++i) {
    // Frames 1 to 5 show picture 0, frame 6 switches to 1 (6 / 6) and frame 12 to 2; the cap holds
    // picture 2 from frame 18 on, where the division would give 3.
    const int picture = std::min((i + 1) / 6, 2);
    EXPECT_EQ(shown[i], "boom/" + std::to_string(picture)) << "frame " << i + 1;
  }
  ASSERT_EQ(completions.size(), 1u);  // at frame 18, when the last picture's time is up
  Run(30);
  EXPECT_EQ(completions.size(), 1u);
  EXPECT_EQ(sprite->PictureName(), "boom/2");
}

TEST_F(AnimatorTest, SwitchingOnAgainRestartsFromTheFirstPicture) {
  Run(20);
  ASSERT_EQ(completions.size(), 1u);
  animator->Owner().SetActive(false);
  animator->Owner().SetActive(true);  // a pooled explosion reused
  EXPECT_EQ(sprite->PictureName(), "boom/0");
  EXPECT_EQ(Run(6).back(), "boom/1");
  // With the 6 just run this makes 18 frames since the restart, exactly enough for the second
  // completion.
  Run(12);
  EXPECT_EQ(completions.size(), 2u);  // once per play
}

TEST_F(AnimatorTest, LoopingStateCompletesOncePerPlayAndFollowsGameTime) {
  animator->Play("track");
  // A cycle is 12 frames, so 40 frames hold three full ones, the first ending at frame 12.
  const auto shown = Run(40);
  EXPECT_EQ(shown[5], "track/1");
  EXPECT_EQ(shown[11], "track/0");
  EXPECT_EQ(shown[17], "track/1");
  EXPECT_EQ(completions, std::vector<std::string>{"track"});  // after its first cycle only
  Time::SetTimeScale(0);
  const auto paused = Run(30);
  // At normal speed frames 41 and 70 would show different pictures (41 / 6 = 6, even; 70 / 6 = 11,
  // odd), so equal ones mean the clip stood still.
  EXPECT_EQ(paused.front(), paused.back());
  Time::SetTimeScale(1);
  animator->Play("boom");
  EXPECT_EQ(sprite->PictureName(), "boom/0");
  animator->Play("missing");
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "has no state \"missing\""));
  EXPECT_EQ(animator->CurrentState(), "boom");
}

TEST_F(AnimatorTest, CopiesKeepTheirStatesAndStartFresh) {
  // Ten frames in, the original shows picture 1, so picture 0 on the copy proves it starts from
  // the beginning instead of taking over the elapsed time.
  Run(10);
  GameObject& copy = Instantiate(animator->Owner());
  auto* copied = copy.GetComponent<Animator>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->CurrentState(), "boom");
  EXPECT_EQ(copy.GetComponent<SpriteRenderer>()->PictureName(), "boom/0");
  // The original ends its play 8 frames in and the copy after 18, so both are done here and a
  // shared listener would have made two entries.
  Run(20);
  EXPECT_EQ(completions.size(), 1u);  // the copy has no listener of the original's
}

}  // namespace
}  // namespace tb
