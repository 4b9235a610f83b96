/*
 * Builds small canvases in a test world, draws them and checks single pixels of the resulting
 * frame. The fixture supplies a canvas whose units equal pixels, so element rects read directly as
 * pixel ranges, with y growing upwards. Tests change component fields and call Draw again to see
 * the effect. The text tests compare the extent of the ink with the text's rect, since exact glyph
 * shapes depend on the font found.
 */
#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/render/FontCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "support/SceneFixture.h"

namespace engine {
namespace {

using test::Rgba;
using testing_support::kBlack;
using testing_support::kBlue;
using testing_support::kGreen;
using testing_support::kRed;

class UiRender : public testing_support::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        canvas = MakeCanvas("Canvas", 0);
    }

    Canvas* MakeCanvas(const std::string& name, int order) {
        Canvas* c = world.CreateGameObject(name)->AddComponent<Canvas>();
        c->referenceResolution = {kSize, kSize};  // one canvas unit per pixel
        c->sortingOrder = order;
        return c;
    }
    // A rect placed by its lower-left corner in its parent's rect.
    GameObject* Element(const std::string& name, GameObject* parent, Rect r) {
        GameObject* o = world.CreateGameObject(name, parent);
        RectTransform& rt = o->transform().EnsureRect();
        // With both anchors and the pivot on the lower-left corner, anchoredPosition is the offset
        // between the two lower-left corners, and sizeDelta is the full size because coinciding
        // anchors add none.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.w, r.h};
        return o;
    }
    Image* AddImage(const std::string& name, GameObject* parent, Rect r, Color color,
                    SpritePtr sprite = nullptr) {
        auto* image = Element(name, parent, r)->AddComponent<Image>();
        image->color = color;
        image->sprite = std::move(sprite);
        return image;
    }

    Canvas* canvas = nullptr;
};

TEST_F(UiRender, ImagesDrawTheirSpriteOrAPlainColourTintedAndWithTheirMaterial) {
    // Texture row 0 is the top one, while frame y counts upwards, so red and green appear in the
    // upper half of the rect and blue and white in the lower.
    const auto quarters =
        std::make_shared<Sprite>(test::WholeSprite(test::MakeTexture(2, 2, [](int x, int y) {
            return y == 0 ? (x == 0 ? kRed : kGreen) : (x == 0 ? kBlue : Rgba{255, 255, 255, 255});
        })));
    GameObject* root = canvas->gameObject();
    AddImage("plain", root, {0, 0, 20, 20}, {1, 0, 0, 1});
    AddImage("sprite", root, {30, 0, 40, 40}, Color::White(), quarters);
    AddImage("tinted", root, {0, 50, 20, 20}, {0.5f, 0.5f, 0.5f, 1}, quarters);
    Image* gray = AddImage("gray", root, {50, 50, 20, 20}, Color::White(), Solid(kRed));
    gray->material = std::make_shared<Material>();
    gray->material->shader = "Grayscale";

    const test::Frame f = Draw();
    EXPECT_EQ(f.At(10, 10), kRed);
    EXPECT_EQ(f.At(25, 10), kBlack);
    EXPECT_EQ(f.At(35, 35), kRed);  // texture's top-left texel at the rect's top-left
    EXPECT_EQ(f.At(65, 35), kGreen);
    EXPECT_EQ(f.At(35, 5), kBlue);
    EXPECT_EQ(f.At(65, 5), (Rgba{255, 255, 255, 255}));
    // The tint halves red's 255 to 127.5, hence 128 with a tolerance of 1.
    EXPECT_RGBA_NEAR(f.At(3, 67), (Rgba{128, 0, 0, 255}), 1);
    EXPECT_RGBA_NEAR(f.At(60, 60), (Rgba{76, 76, 76, 255}), 2);  // red's luma
}

TEST_F(UiRender, FilledImagesShowOnlyTheirFilledPart) {
    struct Case {
        const char* label;
        Image::FillMethod method;
        int origin;
        float amount;
        Vec2 filled, empty;  // points inside the 40 x 40 rect at (30, 30), relative to its centre
    };
    // A quarter fill from the right covers 10 of the 40 pixels, which is x from 10 to 20 relative
    // to the centre: 15 is filled and 5 is not. A clockwise quarter from the bottom sweeps the
    // lower-left quadrant, and from the top the upper-right one.
    const Case cases[] = {
        {"horizontal from left", Image::FillMethod::Horizontal, 0, 0.5f, {-10, 0}, {10, 0}},
        {"horizontal from right", Image::FillMethod::Horizontal, 1, 0.25f, {15, 0}, {5, 0}},
        {"vertical from bottom", Image::FillMethod::Vertical, 0, 0.5f, {0, -10}, {0, 10}},
        {"vertical from top", Image::FillMethod::Vertical, 1, 0.5f, {0, 10}, {0, -10}},
        {"radial from the bottom, clockwise", Image::FillMethod::Radial360, 0, 0.25f, {-10, -10}, {10, -10}},
        {"radial from the top, clockwise", Image::FillMethod::Radial360, 2, 0.25f, {10, 10}, {-10, 10}},
    };
    Image* image = AddImage("bar", canvas->gameObject(), {30, 30, 40, 40}, {0, 1, 0, 1});
    image->type = Image::Type::Filled;
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        const test::Frame f = Draw();
        EXPECT_EQ(f.At(static_cast<int>(50 + c.filled.x), static_cast<int>(50 + c.filled.y)), kGreen)
            << c.label;
        EXPECT_EQ(f.At(static_cast<int>(50 + c.empty.x), static_cast<int>(50 + c.empty.y)), kBlack)
            << c.label;
    }
    // An amount of zero must add no draw command at all, which a pixel check could not tell from
    // an invisible one.
    image->fillAmount = 0;
    Draw();
    EXPECT_TRUE(list.commands().empty());
}

TEST_F(UiRender, MaskClipsItsChildrenToItsRect) {
    Image* maskImage = AddImage("mask", canvas->gameObject(), {30, 30, 40, 40}, {0, 0, 1, 1});
    Mask* mask = maskImage->gameObject()->AddComponent<Mask>();
    // The child hangs out of the mask's right edge; its own child is wholly outside.
    Image* child = AddImage("child", maskImage->gameObject(), {30, 10, 30, 20}, {1, 0, 0, 1});
    AddImage("grandchild", child->gameObject(), {35, 0, 10, 10}, {0, 1, 0, 1});
    AddImage("after", canvas->gameObject(), {80, 80, 10, 10}, {0, 1, 0, 1});  // drawn after the clip ends

    test::Frame f = Draw();
    EXPECT_EQ(f.At(40, 50), kBlue);   // the mask's own graphic
    EXPECT_EQ(f.At(65, 50), kRed);    // the child inside the mask
    EXPECT_EQ(f.At(75, 50), kBlack);  // the child outside the mask is clipped
    EXPECT_EQ(f.At(98, 45), kBlack);  // and so is the grandchild
    EXPECT_EQ(f.At(85, 85), kGreen);

    // Hiding the graphic removes the blue but must leave the clip working.
    mask->showMaskGraphic = false;
    f = Draw();
    EXPECT_EQ(f.At(40, 50), kBlack);
    EXPECT_EQ(f.At(65, 50), kRed);
    EXPECT_EQ(f.At(75, 50), kBlack);

    mask->SetEnabled(false);
    f = Draw();
    EXPECT_EQ(f.At(75, 50), kRed);
    EXPECT_EQ(f.At(98, 45), kGreen);
}

TEST_F(UiRender, UiIsDrawnOverTheWorldAndCanvasesInTheirSortingOrder) {
    // Order 1000 would beat the canvases if sprites and UI were sorted together, so this backdrop
    // shows that the UI is drawn after the world.
    AddSprite("backdrop", {0, 0}, Solid(kGreen, 100, 100), 1000);
    Canvas* top = MakeCanvas("Top", 5);  // made after, but also sorted above
    Canvas* bottom = MakeCanvas("Bottom", -5);
    AddImage("a", canvas->gameObject(), {0, 0, 60, 60}, {1, 0, 0, 1});
    AddImage("b", top->gameObject(), {40, 40, 60, 60}, {0, 0, 1, 1});
    AddImage("c", bottom->gameObject(), {0, 0, 100, 100}, {1, 1, 1, 1});
    AddImage("d", bottom->gameObject(), {90, 0, 10, 10}, {0, 0, 0, 0});

    test::Frame f = Draw();
    EXPECT_EQ(f.At(20, 20), kRed);
    EXPECT_EQ(f.At(50, 50), kBlue);
    EXPECT_EQ(f.At(90, 90), kBlue);
    EXPECT_EQ(f.At(10, 90), (Rgba{255, 255, 255, 255}));  // the bottom canvas still covers the world

    bottom->gameObject()->SetActive(false);
    top->sortingOrder = -10;
    f = Draw();
    EXPECT_EQ(f.At(50, 50), kRed);
    EXPECT_EQ(f.At(90, 90), kBlue);
    EXPECT_EQ(f.At(10, 90), kGreen);
}

TEST_F(UiRender, CanvasUnitsScaleToTheScreenAndTheTarget) {
    canvas->referenceResolution = {200, 200};  // half a pixel per canvas unit
    // At half scale the box spans pixels 50 to 70 across and 50 to 60 up, end excluded, so 69 and
    // 59 are the last red ones.
    AddImage("box", canvas->gameObject(), {100, 100, 40, 20}, {1, 0, 0, 1});
    test::Frame f = Draw();
    EXPECT_EQ(f.At(51, 51), kRed);
    EXPECT_EQ(f.At(69, 59), kRed);
    EXPECT_EQ(f.At(70, 55), kBlack);
    EXPECT_EQ(f.At(55, 60), kBlack);

    // A target twice the screen's size shows the same picture twice as large.
    scene.Render(world, list, 2 * kSize, 2 * kSize);
    // The box now spans 100 to 140 by 100 to 120. The list was built for this target size, so it
    // is rendered at the same one.
    f = test::Render(renderer, list, 2 * kSize, 2 * kSize);
    EXPECT_EQ(f.At(139, 119), kRed);
    EXPECT_EQ(f.At(141, 100), kBlack);
}

class UiText : public UiRender {
  protected:
    void SetUp() override {
        UiRender::SetUp();
        // Skipping in SetUp keeps the test body from running, so machines without a font report a
        // skip instead of a failure.
        if (FontCache().DefaultFontPath(FontWeight::Regular).empty())
            GTEST_SKIP() << "no TrueType font installed";
    }

    // Bounds of the pixels that are not background.
    static Rect Ink(const test::Frame& f) {
        // The bounds start inverted, minimum at the frame size and maximum at -1, so the first
        // inked pixel sets all four. A maximum still at -1 means no ink and gives an empty Rect.
        int x0 = f.width(), y0 = f.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x)
                if (f.At(x, y) != kBlack) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        return x1 < 0 ? Rect{} : Rect{float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
    }
};

TEST_F(UiText, TextIsDrawnInsideItsRectAtItsAlignment) {
    Text* text = Element("label", canvas->gameObject(), {10, 20, 80, 60})->AddComponent<Text>();
    text->text = "Hi";
    text->fontSize = 20;
    text->color = {1, 1, 0, 1};
    struct Case {
        Text::Anchor anchor;
        bool left, bottom;
    };
    for (const Case c :
         {Case{Text::Anchor::UpperLeft, true, false}, Case{Text::Anchor::LowerRight, false, true}}) {
        text->alignment = c.anchor;
        const test::Frame f = Draw();
        const Rect ink = Ink(f);
        ASSERT_GT(ink.w, 0);
        EXPECT_TRUE(Rect::Intersect(ink, {10, 20, 80, 60}) == ink) << "ink outside the rect";
        // The rect runs from 10 to 90 and 20 to 80, so its centre (50, 50) tells left from right
        // and bottom from top.
        EXPECT_EQ(ink.center().x < 50, c.left);
        EXPECT_EQ(ink.center().y < 50, c.bottom);
        // One pixel of the full colour is enough, since glyph edges may be blended with the
        // background.
        bool yellow = false;
        for (int y = int(ink.y); y < int(ink.y + ink.h) && !yellow; ++y)
            for (int x = int(ink.x); x < int(ink.x + ink.w) && !yellow; ++x)
                yellow = f.At(x, y) == (Rgba{255, 255, 0, 255});
        EXPECT_TRUE(yellow);
    }
}

TEST_F(UiText, BestFitShrinksLongTextIntoItsRect) {
    Text* text = Element("label", canvas->gameObject(), {10, 40, 80, 20})->AddComponent<Text>();
    text->text = "A rather long line of text";
    text->fontSize = 40;
    // With wrapping off the 26 characters stay on one line, so only a smaller font size can make
    // them fit.
    text->wrap = false;
    text->bestFit = true;
    text->minSize = 4;
    const Rect ink = Ink(Draw());
    ASSERT_GT(ink.w, 0);
    EXPECT_TRUE(Rect::Intersect(ink, {10, 40, 80, 20}) == ink);
    EXPECT_GT(ink.w, 40);  // shrunk to fit, not to nothing
}

}  // namespace
}  // namespace engine
