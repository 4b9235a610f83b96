/*
 * Builds simulated ads as GameObjects under one canvas that is created on first use. BuildView and
 * BuildFullScreen each place their objects in a separate layer of that canvas, while BuildExpanded
 * hangs a panel on a strip it is given. Small helpers create and style the rects, and FillView
 * lays out the creative for both views and expanded panels. SetCountdown and ShowCloseButton later
 * find their parts by name, so those names and the nesting must match what BuildFullScreen makes.
 */
#include "sdk/ads/AdOverlay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sdk {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kBadgeColor{0.98f, 0.8f, 0.15f, 1};
constexpr Color kInk{0.1f, 0.1f, 0.12f, 1};

// Where the two anchors differ, `size` is added to the span between them: anchors 0 to 1 with size
// 0 cover the parent exactly. Where they are equal, it is the plain size.
GameObject* Rect(engine::World& world, const std::string& name, GameObject* parent, Vec2 anchorMin,
                 Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    GameObject* go = world.CreateGameObject(name, parent);
    engine::RectTransform& rect = go->transform().EnsureRect();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return go;
}

// `position` is the offset from the parent's centre with y upwards, which the layout sums below
// rely on.
GameObject* Centered(engine::World& world, const std::string& name, GameObject* parent, Vec2 position,
                     Vec2 size) {
    return Rect(world, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

engine::Image* Fill(GameObject* go, Color color, bool takesTouches) {
    auto* image = go->AddComponent<engine::Image>();
    image->color = color;
    // Decoration such as the badge passes false, so it does not catch touches meant for the view
    // behind it.
    image->raycastTarget = takesTouches;
    return image;
}

engine::Text* Label(engine::World& world, const std::string& name, GameObject* parent, Vec2 position,
                    Vec2 size, const std::string& text, int fontSize, Color color) {
    GameObject* go = Centered(world, name, parent, position, size);
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->bestFit = true;
    return label;
}

// The yellow "Ad" mark every simulated ad carries.
void Badge(engine::World& world, GameObject* parent, Vec2 position, float height) {
    // The width follows from the height: a height of 70 gives a badge 112 wide.
    GameObject* badge = Centered(world, "img_ad_badge", parent, position, {height * 1.6f, height});
    Fill(badge, kBadgeColor, false);
    Label(world, "txt_ad_badge", badge, {0, 0}, {height * 1.5f, height * 0.9f}, "Ad",
          static_cast<int>(height * 0.7f), kInk)
        ->fontStyle = engine::Text::Style::Bold;
}

GameObject* ButtonRect(engine::World& world, const std::string& name, GameObject* parent, Vec2 position,
                       Vec2 size, const std::string& text, Color color, std::function<void()> onClick) {
    GameObject* go = Centered(world, name, parent, position, size);
    Fill(go, color, true);
    // A null onClick leaves out the Button component. FillView uses this for its call-to-action,
    // because the click handler sits on the view itself.
    if (onClick) go->AddComponent<engine::Button>()->AddListener(std::move(onClick));
    Label(world, "txt_label", go, {0, 0}, {size.x * 0.92f, size.y * 0.8f}, text,
          static_cast<int>(size.y * 0.45f), Color::White())
        ->fontStyle = engine::Text::Style::Bold;
    return go;
}

// Searches direct children only. Accepting a null parent lets lookups be nested without a check
// between them.
GameObject* Child(GameObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->name() == name) return parent->child(i);
    return nullptr;
}

// Strip: badge, texts and call-to-action side by side. Rectangle: stacked.
void FillView(engine::World& world, GameObject* view, const AdCreative& creative, Vec2 size) {
    // A view of 1080 by 150 becomes a strip, as 150 is under 432; one of 300 by 250 is stacked, as
    // 250 is over 120.
    if (size.y < size.x * 0.4f) {
        float h = size.y;
        // For 1000 by 100 the badge centre lies at x = -500 + 60 = -440; being 48 wide, it stays
        // inside the left edge.
        Badge(world, view, {-size.x / 2 + h * 0.6f, h * 0.22f}, h * 0.3f);
        Label(world, "txt_ad_headline", view, {-size.x * 0.08f, h * 0.16f}, {size.x * 0.55f, h * 0.4f},
              creative.headline, static_cast<int>(h * 0.26f), Color::White());
        Label(world, "txt_ad_advertiser", view, {-size.x * 0.08f, -h * 0.24f}, {size.x * 0.55f, h * 0.3f},
              creative.advertiser, static_cast<int>(h * 0.18f), Color{0.85f, 0.85f, 0.9f, 1});
        // At a width of 1000 the headline spans x from -355 to 195 and this button from 250 to
        // 470, so they do not overlap.
        ButtonRect(world, "bt_ad_cta", view, {size.x / 2 - size.x * 0.14f, 0}, {size.x * 0.22f, h * 0.6f},
                   creative.callToAction, creative.color, nullptr);
        return;
    }
    float w = size.x, h = size.y;
    Badge(world, view, {-w / 2 + w * 0.08f, h / 2 - w * 0.06f}, w * 0.07f);
    // For h = 1000 the art spans y from -85 to 365, the advertiser from -230 to -110 and the
    // button from -440 to -260. Changing one factor means checking its neighbours.
    GameObject* art = Centered(world, "img_ad_creative", view, {0, h * 0.14f}, {w * 0.9f, h * 0.45f});
    Fill(art, creative.color, false);
    Label(world, "txt_ad_headline", art, {0, 0}, {w * 0.82f, h * 0.36f}, creative.headline,
          static_cast<int>(w * 0.075f), Color::White());
    Label(world, "txt_ad_advertiser", view, {0, -h * 0.17f}, {w * 0.9f, h * 0.12f}, creative.advertiser,
          static_cast<int>(w * 0.05f), Color{0.85f, 0.85f, 0.9f, 1});
    ButtonRect(world, "bt_ad_cta", view, {0, -h * 0.35f}, {w * 0.6f, h * 0.18f}, creative.callToAction,
               creative.color, nullptr);
}

}  // namespace

AdOverlay::~AdOverlay() {
    // Alive only while its World is: objects die with their World.
    if (GameObject* root = canvas_.get(); root && !root->destroyPending()) world_.Destroy(root);
}

GameObject* AdOverlay::canvas() {
    // A canvas already marked for destruction is not reused. A new one with empty layers is built
    // instead, and ads on the old one are not carried over.
    if (GameObject* existing = canvas_.get(); existing && !existing->destroyPending()) return existing;
    GameObject* root = world_.CreateGameObject(kCanvasName);
    root->transform().EnsureRect();
    root->DontDestroyOnLoad();
    root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    // Two layers, so a banner that refreshes under a full-screen ad never draws over it.
    for (const char* layer : {kViewLayer, kFullScreenLayer})
        Rect(world_, layer, root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    canvas_ = root;
    return root;
}

GameObject* AdOverlay::layer(const char* name) {
    GameObject* root = canvas();
    for (size_t i = 0; i < root->childCount(); ++i)
        if (root->child(i)->name() == name) return root->child(i);
    // Falls back to the canvas root when no child has this name, so a new ad still gets a parent.
    return root;
}

// At a scale factor of 2, 300 pixels become 150 canvas units. Calling this creates the canvas if
// there is none yet.
float AdOverlay::PixelsToCanvas(float pixels) {
    auto* c = canvas()->GetComponent<engine::Canvas>();
    return pixels / (c ? c->scaleFactor() : 1.0f);
}

GameObject* AdOverlay::BuildFullScreen(const AdCreative& creative, const std::string& kind,
                                       std::function<void()> onCta, std::function<void()> onClose) {
    GameObject* root =
        Rect(world_, "AdFullScreen", layer(kFullScreenLayer), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Fill(root, Color{0.07f, 0.07f, 0.09f, 1}, true);  // takes every touch meant for the game below
    // The zero-sized rect pinned to the top-left corner serves as an origin: the badge's offset
    // {110, -90} then counts from that corner on any screen size. "title" and "corner" work the
    // same way.
    Badge(world_, Rect(world_, "top", root, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0}), {110, -90}, 70);
    Label(world_, "txt_ad_kind", Rect(world_, "title", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {0, 0}),
          {0, -200}, {760, 80}, kind, 44, Color{0.8f, 0.8f, 0.85f, 1});
    GameObject* corner = Rect(world_, "corner", root, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {0, 0});
    Label(world_, "txt_ad_countdown", corner, {-260, -90}, {300, 80}, "", 44, Color::White());
    GameObject* close = ButtonRect(world_, "bt_close_ad", corner, {-100, -100}, {130, 130}, "X",
                                   Color{0.3f, 0.3f, 0.35f, 1}, std::move(onClose));
    // Hidden at first, so the player cannot reach onClose until ShowCloseButton reveals it.
    close->SetActive(false);
    GameObject* art = Centered(world_, "img_ad_creative", root, {0, 260}, {900, 900});
    Fill(art, creative.color, false);
    Label(world_, "txt_ad_headline", art, {0, 0}, {800, 600}, creative.headline, 80, Color::White())
        ->fontStyle = engine::Text::Style::Bold;
    Label(world_, "txt_ad_advertiser", root, {0, -300}, {900, 90}, creative.advertiser, 46, Color::White());
    Label(world_, "txt_ad_body", root, {0, -420}, {900, 150}, creative.body, 40, Color{0.8f, 0.8f, 0.85f, 1});
    ButtonRect(world_, "bt_ad_cta", root, {0, -650}, {640, 160}, creative.callToAction, creative.color,
               std::move(onCta));
    // Puts the newest ad last in its layer, so it draws over another one still there.
    root->transform().SetAsLastSibling();
    return root;
}

// A null ad or a missing label makes this a no-op.
void AdOverlay::SetCountdown(GameObject* fullScreen, const std::string& text) {
    GameObject* label = Child(Child(fullScreen, "corner"), "txt_ad_countdown");
    if (auto* t = label ? label->GetComponent<engine::Text>() : nullptr) t->text = text;
}

// Calls SetActive only when the state changes, so repeating the same value each frame costs just
// the lookup.
void AdOverlay::ShowCloseButton(GameObject* fullScreen, bool shown) {
    if (GameObject* close = Child(Child(fullScreen, "corner"), "bt_close_ad");
        close && close->activeSelf() != shown)
        close->SetActive(shown);
}

GameObject* AdOverlay::BuildView(const std::string& name, const AdCreative& creative, AdViewPosition position,
                                 Vec2 sizePixels, std::function<void()> onClick) {
    // A negative width means full width: the anchors then run from 0 to 1 and the width delta is
    // 0, so the view follows the canvas. The height is always converted from pixels.
    const bool fullWidth = sizePixels.x < 0;
    Vec2 size{fullWidth ? 0 : PixelsToCanvas(sizePixels.x), PixelsToCanvas(sizePixels.y)};
    // Anchor and pivot share this y, so the view sits flush against its edge: 0 for the bottom, 1
    // for the top, and the middle for other positions.
    float y = position == AdViewPosition::BottomCenter ? 0 : position == AdViewPosition::TopCenter ? 1 : 0.5f;
    Vec2 anchorMin{fullWidth ? 0 : 0.5f, y}, anchorMax{fullWidth ? 1 : 0.5f, y};
    GameObject* view = Rect(world_, name, layer(kViewLayer), anchorMin, anchorMax, {0.5f, y}, {0, 0}, size);
    Fill(view, Color::Black(), true);
    view->AddComponent<engine::Button>()->AddListener(std::move(onClick));
    // FillView needs a real width, but size.x is 0 for a full-width view, so the canvas width is
    // used there.
    Vec2 layoutSize{fullWidth ? canvas()->transform().rect()->size().x : size.x, size.y};
    FillView(world_, view, creative, layoutSize);
    return view;
}

void AdOverlay::SetBackground(GameObject* view, Color color) {
    if (auto* image = view ? view->GetComponent<engine::Image>() : nullptr) image->color = color;
}

GameObject* AdOverlay::BuildExpanded(GameObject* strip, const AdCreative& creative, float heightPixels,
                                     std::function<void()> onCollapse, std::function<void()> onClick) {
    float h = PixelsToCanvas(heightPixels);
    float w = canvas()->transform().rect()->size().x;
    // Anchors on the strip's top edge and a pivot at the panel's bottom make it grow upwards from
    // the strip. The panel takes the strip's width while its content is laid out for the canvas
    // width, so the strip should be a full-width one.
    GameObject* panel = Rect(world_, "AdCollapExpanded", strip, {0, 1}, {1, 1}, {0.5f, 0}, {0, 0}, {0, h});
    Fill(panel, Color{0.12f, 0.12f, 0.15f, 1}, true);
    panel->AddComponent<engine::Button>()->AddListener(std::move(onClick));
    FillView(world_, panel, creative, {w, h});
    // The tab is a point 30 left of the panel's top-right corner. Its button spans 5 to 115 above
    // the panel's top edge, clear of the panel's own click area.
    GameObject* tab = Rect(world_, "tab", panel, {1, 1}, {1, 1}, {1, 0}, {-30, 0}, {0, 0});
    ButtonRect(world_, "bt_collapse_ad", tab, {-70, 60}, {140, 110}, "v", Color{0.3f, 0.3f, 0.35f, 1},
               std::move(onCollapse));
    return panel;
}

}  // namespace sdk
