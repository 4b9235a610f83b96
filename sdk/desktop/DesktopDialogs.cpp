/*
 * Mirrors the open state of the consent and review services onto two modal panels. Update asks
 * whichever services are still alive whether their dialog is open, and Show builds the matching
 * panel the first time that is so, then switches it on and off. A tap on a button passes a choice
 * string to the service's Answer and leaves the panel alone; the panel hides when a later Update
 * finds the dialog closed.
 */
#include "sdk/desktop/DesktopDialogs.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/consent/DesktopConsentService.h"
#include "sdk/review/DesktopReviewService.h"

namespace sdk {

// The fields are positional, in the order of Texts: object name, title, content, accept label,
// decline label.
const DesktopDialogs::Texts DesktopDialogs::kConsent{
    "PopupConsent", "Your privacy",
    "Beat Stage shows ads. May our partners use your data to pick ads that suit you?", "Consent",
    "Do not consent"};
const DesktopDialogs::Texts DesktopDialogs::kReview{"PopupReview", "Enjoying Beat Stage?",
                                                    "Rate us on the store. It only takes a moment.", "Rate",
                                                    "Not now"};

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

GameObject* RectObject(engine::World& world, const std::string& name, GameObject* parent, Vec2 anchorMin,
                       Vec2 anchorMax, Vec2 position, Vec2 size) {
    GameObject* go = world.CreateGameObject(name, parent);
    RectTransform& rect = go->transform().EnsureRect();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return go;
}

engine::Text* Label(engine::World& world, const std::string& name, GameObject* parent, Vec2 position,
                    Vec2 size, const std::string& text, int fontSize) {
    GameObject* go = RectObject(world, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = engine::Color{0.1f, 0.1f, 0.15f, 1};
    return label;
}

void ButtonObject(engine::World& world, const std::string& name, GameObject* parent, Vec2 position,
                  const std::string& text, engine::Color color, std::function<void()> onClick) {
    GameObject* go = RectObject(world, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {360, 130});
    go->AddComponent<engine::Image>()->color = color;
    go->AddComponent<engine::Button>()->AddListener(std::move(onClick));
    engine::Text* label = Label(world, "txt_label", go, {0, 0}, {340, 110}, text, 44);
    label->color = engine::Color::White();
}

}  // namespace

GameObject* DesktopDialogs::Build(const Texts& texts, const char* acceptChoice, const char* declineChoice,
                                  Answer answer) {
    engine::World& w = *world();
    GameObject* parent = layer ? &layer->gameObject() : gameObject();
    // A dimmed full-screen backdrop that takes every touch, and the small panel on it.
    GameObject* root = RectObject(w, texts.name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    root->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.55f};
    GameObject* panel = RectObject(w, "panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 700});
    panel->AddComponent<engine::Image>()->color = engine::Color{0.97f, 0.96f, 0.92f, 1};
    Label(w, "txt_title", panel, {0, 240}, {820, 120}, texts.title, 60)->fontStyle =
        engine::Text::Style::Bold;
    Label(w, "txt_content", panel, {0, 50}, {820, 240}, texts.content, 42);
    // The handlers live as long as the buttons, so they keep std::string copies instead of the
    // caller's char pointers.
    std::string accept = acceptChoice, decline = declineChoice;
    ButtonObject(w, "bt_accept", panel, {-200, -220}, texts.accept, engine::Color{0.2f, 0.55f, 0.35f, 1},
                 [answer, accept] { answer(accept); });
    ButtonObject(w, "bt_decline", panel, {200, -220}, texts.decline, engine::Color{0.45f, 0.45f, 0.5f, 1},
                 [answer, decline] { answer(decline); });
    return root;
}

// Takes the panel pointer by reference so that a first build is stored in the caller's member.
// Texts, choices and answer count just for that build; later calls ignore them, and a dialog that
// has not opened yet builds nothing.
void DesktopDialogs::Show(GameObject*& panel, bool open, const Texts& texts, const char* acceptChoice,
                          const char* declineChoice, Answer answer) {
    if (open && !panel) panel = Build(texts, acceptChoice, declineChoice, std::move(answer));
    if (!panel) return;
    if (panel->activeSelf() != open) panel->SetActive(open);
    // Repeated at each Update while open, so objects added to the layer later do not end up after
    // the panel.
    if (open) panel->transform().SetAsLastSibling();
}

// self_ and the panel pointers take their default initializers here. A shared self_ would make the
// copy's handle lead to the original, and whichever died first would null it for both.
DesktopDialogs::DesktopDialogs(const DesktopDialogs& other)
    : ComponentT(other), consent(other.consent), review(other.review), layer(other.layer) {}

// A holder that has already locked the handle keeps the pointer cell alive, so the cell is cleared
// here and reads null instead of dangling.
DesktopDialogs::~DesktopDialogs() {
    *self_ = nullptr;
}

bool DesktopDialogs::shown() const {
    auto onScreen = [](const GameObject* o) { return o && o->activeInHierarchy(); };
    return onScreen(consentPanel_) || onScreen(reviewPanel_);
}

void DesktopDialogs::Update() {
    // The buttons hold the services weakly, so a tap after a service is gone does nothing.
    if (auto service = consent.lock()) {
        // The choice strings are the two that DesktopConsentService::IsChoice accepts.
        Show(consentPanel_, service->dialogOpen(), kConsent, "consent", "decline",
             [weak = consent](const std::string& c) {
                 if (auto s = weak.lock()) s->Answer(c);
             });
    }
    if (auto service = review.lock()) {
        Show(reviewPanel_, service->dialogOpen(), kReview, "rated", "closed",
             [weak = review](const std::string& c) {
                 if (auto s = weak.lock()) s->Answer(c);
             });
    }
}

}  // namespace sdk
