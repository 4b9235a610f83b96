/*
 * Fills the shared ComponentRegistry with component types, tying each field name a template may
 * use to a member. RegisterEngineComponents passes the registry through one function per area,
 * with the audio components last. Fields shared by several types come from two helper templates
 * that take a Builder, so a type using them keeps its builder in a variable instead of chaining
 * from Register. The strings are the template format: after a rename, a template with the old name
 * no longer finds its field.
 */
#include "engine/resources/EngineComponents.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SpriteAnimator.h"
#include "engine/audio/AudioComponents.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace engine {

namespace {

// Adds the fields Image and Text have in common. &T::color may name a member declared in a base
// class; Builder::Field allows this because it deduces the owning class separately from T.
template <class T>
void GraphicFields(ComponentRegistry::Builder<T>& b) {
    b.Field("color", &T::color).Field("raycastTarget", &T::raycastTarget).Field("material", &T::material);
}

// Register empties a type's field list before the builder appends to it, so a repeated call does
// not double the fields.
void RegisterUI(ComponentRegistry& r) {
    r.Register<Canvas>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution);
    // The builder points at a TypeInfo inside the registry's unordered_map. Registering more types
    // does not move that element, so the builder stays usable.
    auto image = r.Register<Image>("Image");
    GraphicFields(image);
    // Enum compares the text exactly, case included, and an unlisted name raises a FieldError
    // naming the known ones. A new enumerator therefore needs an entry here before templates can
    // use it.
    image.Field("sprite", &Image::sprite)
        .Enum("type", &Image::type, {{"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled}})
        .Enum("fillMethod", &Image::fillMethod,
              {{"Horizontal", Image::FillMethod::Horizontal},
               {"Vertical", Image::FillMethod::Vertical},
               {"Radial360", Image::FillMethod::Radial360}})
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
    auto text = r.Register<Text>("Text");
    GraphicFields(text);
    using A = Text::Anchor;
    text.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Enum("fontStyle", &Text::fontStyle, {{"Normal", Text::Style::Normal}, {"Bold", Text::Style::Bold}})
        .Enum("alignment", &Text::alignment,
              {{"UpperLeft", A::UpperLeft},
               {"UpperCenter", A::UpperCenter},
               {"UpperRight", A::UpperRight},
               {"MiddleLeft", A::MiddleLeft},
               {"MiddleCenter", A::MiddleCenter},
               {"MiddleRight", A::MiddleRight},
               {"LowerLeft", A::LowerLeft},
               {"LowerCenter", A::LowerCenter},
               {"LowerRight", A::LowerRight}})
        .Field("wrap", &Text::wrap)
        .Field("bestFit", &Text::bestFit)
        .Field("minSize", &Text::minSize)
        .Field("outlineColor", &Text::outlineColor);
    r.Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("pressedScale", &Button::pressedScale);
    // Registered with a factory but no fields: a template can create one, but FindField has
    // nothing to return for it.
    r.Register<EventTrigger>("EventTrigger");
    r.Register<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);
    r.Register<TextField>("TextField")
        .Field("maxLength", &TextField::maxLength)
        .Field("interactable", &TextField::interactable)
        .Field("focusedColor", &TextField::focusedColor);
}

// The two colliders list offset and isTrigger separately, so a field meant for both has to be
// added twice.
void RegisterWorld(ComponentRegistry& r) {
    r.Register<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("isMain", &Camera::isMain);
    r.Register<BoxCollider2D>("BoxCollider2D")
        .Field("offset", &BoxCollider2D::offset)
        .Field("size", &BoxCollider2D::size)
        .Field("isTrigger", &BoxCollider2D::isTrigger);
    r.Register<CircleCollider2D>("CircleCollider2D")
        .Field("offset", &CircleCollider2D::offset)
        .Field("radius", &CircleCollider2D::radius)
        .Field("isTrigger", &CircleCollider2D::isTrigger);
}

// The counterpart of GraphicFields for SpriteRenderer, Tilemap and SkeletonAnimation. Here the
// template's "material" sets sharedMaterial, while on the UI graphics it sets a member named
// material.
template <class T>
void RendererFields(ComponentRegistry::Builder<T>& b) {
    b.Field("sortingOrder", &T::sortingOrder).Field("color", &T::color).Field("material", &T::sharedMaterial);
}

void RegisterWorldRenderers(ComponentRegistry& r) {
    auto sprite = r.Register<SpriteRenderer>("SpriteRenderer");
    RendererFields(sprite);
    sprite.Field("sprite", &SpriteRenderer::sprite)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
    r.Register<SortingGroup>("SortingGroup").Field("sortingOrder", &SortingGroup::sortingOrder);
    auto tilemap = r.Register<Tilemap>("Tilemap");
    RendererFields(tilemap);
    // cellSize needs a custom setter because it accepts two forms: 0.5 gives {0.5, 0.5}, and [1,
    // 0.5] gives {1, 0.5}. Anything that is not a number goes to the Vec2 codec, which throws
    // FieldError unless it is a pair of numbers.
    tilemap.Field("map", &Tilemap::map).Custom("cellSize", [](Tilemap& t, const nlohmann::json& j) {
        t.cellSize = j.is_number() ? Vec2{FieldCodec<float>::Decode(j), FieldCodec<float>::Decode(j)}
                                   : FieldCodec<Vec2>::Decode(j);
    });
}

void RegisterAnimation(ComponentRegistry& r) {
    auto skeleton = r.Register<SkeletonAnimation>("SkeletonAnimation");
    RendererFields(skeleton);
    // The template name differs from the member: "skeleton" sets skeletonPath.
    skeleton.Field("skeleton", &SkeletonAnimation::skeletonPath)
        .Field("animation", &SkeletonAnimation::animation)
        .Field("loop", &SkeletonAnimation::loop)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Field("scale", &SkeletonAnimation::scale);
    r.Register<SpriteAnimator>("SpriteAnimator")
        .Field("controller", &SpriteAnimator::controller)
        .Field("speed", &SpriteAnimator::speed);
}

}  // namespace

// Has to run before templates name these types, since Find returns null for a type that is not
// registered yet.
void RegisterEngineComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    RegisterUI(r);
    RegisterWorld(r);
    RegisterWorldRenderers(r);
    RegisterAnimation(r);
    RegisterAudioComponents(r);
}

}  // namespace engine
