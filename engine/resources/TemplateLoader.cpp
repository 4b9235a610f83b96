/*
 * Turns parsed JSON into a detached GameObject tree by recursive descent. BuildTemplate starts a
 * Builder at the root; Object makes or clones one object, applies its own keys, then its
 * components, then calls itself for the children. A JSON path string grows along with the
 * recursion, so whichever step fails can report its place through Fail. Partly built objects are
 * held by unique_ptr, so a throw at any depth frees them.
 */
#include "engine/resources/TemplateLoader.h"

#include "engine/core/ContentError.h"
#include "engine/core/ContentJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

using nlohmann::json;

json ParseJsonText(const std::string& text, const std::string& file) {
    return ParseJsonContent(text, file);
}

namespace {

// Keeps references to the caller's file name and loader, so it must not outlive either;
// BuildTemplate uses it as a temporary within one expression.
class Builder {
  public:
    Builder(const std::string& file, const std::function<const GameObject*(const std::string&)>& loadNested)
        : file_(file), loadNested_(loadNested) {}

    // `at` is the JSON path of `j`, empty for the root; the second child's first component is
    // reported under "/children/1/components/0".
    std::unique_ptr<GameObject> Object(const json& j, const std::string& at) {
        if (!j.is_object()) Fail(at, "expected an object");
        std::unique_ptr<GameObject> obj;
        // A nested template brings its own name, so "name" is required just for objects created
        // from scratch.
        if (j.contains("template")) {
            obj = Nested(j, at);
        } else {
            obj = std::make_unique<GameObject>(RequiredName(j, at));
        }
        for (auto& [key, value] : j.items()) {
            const std::string here = at + "/" + key;
            // These keys are handled outside the loop: "template" above, the other two below, once
            // the object's own properties are set.
            if (key == "template" || key == "children" || key == "components") continue;
            // Renames a cloned template; for a plain object it sets the name it was constructed
            // with again.
            if (key == "name")
                obj->SetName(Str(value, here));
            else if (key == "active")
                obj->SetActive(Bool(value, here));
            else if (key == "position")
                obj->transform().SetLocalPosition(Decode<Vec3>(value, here));
            else if (key == "rotation")
                obj->transform().SetLocalRotation(Decode<float>(value, here));
            else if (key == "scale")
                obj->transform().SetLocalScale(Decode<Vec2>(value, here));
            else if (key == "rect")
                Rect(*obj, value, here);
            else if (key != "comment")
                Fail(here, "unknown key '" + key + "'");
        }
        // On a nested template these are added to the clone through AddComponent and AddChild;
        // nothing here edits the components or children it already has.
        if (j.contains("components")) Components(*obj, j["components"], at + "/components");
        if (j.contains("children")) {
            const json& children = j["children"];
            if (!children.is_array()) Fail(at + "/children", "expected an array");
            for (size_t i = 0; i < children.size(); ++i)
                obj->AddChild(Object(children[i], at + "/children/" + std::to_string(i)));
        }
        return obj;
    }

  private:
    // Being noreturn lets Decode end in a catch block without returning a value, and lets callers
    // use a checked pointer straight after the test.
    [[noreturn]] void Fail(const std::string& at, const std::string& msg) const {
        throw ContentError::AtPath(file_, at, msg);
    }

    template <class T>
    T Decode(const json& j, const std::string& at) const {
        // Codecs throw FieldError without knowing where the value stands; the path is added here.
        try {
            return FieldCodec<T>::Decode(j);
        } catch (const FieldError& e) {
            Fail(at, e.what());
        }
    }
    std::string Str(const json& j, const std::string& at) const { return Decode<std::string>(j, at); }
    bool Bool(const json& j, const std::string& at) const { return Decode<bool>(j, at); }

    std::string RequiredName(const json& j, const std::string& at) const {
        if (!j.contains("name")) Fail(at, "an object needs a \"name\"");
        return Str(j["name"], at + "/name");
    }

    // The loader keeps ownership of the template it returns. Cloning it means the overriding keys
    // change this copy and not the template that other objects may be built from.
    std::unique_ptr<GameObject> Nested(const json& j, const std::string& at) {
        std::string path = Str(j["template"], at + "/template");
        const GameObject* nested = loadNested_(path);
        if (!nested) Fail(at + "/template", "no template '" + path + "'");
        return nested->Clone();
    }

    void Rect(GameObject& obj, const json& j, const std::string& at) const {
        if (!j.is_object()) Fail(at, "expected an object");
        RectTransform& r = obj.transform().EnsureRect();
        for (auto& [key, value] : j.items()) {
            const std::string here = at + "/" + key;
            if (key == "anchorMin")
                r.anchorMin = Decode<Vec2>(value, here);
            else if (key == "anchorMax")
                r.anchorMax = Decode<Vec2>(value, here);
            else if (key == "pivot")
                r.pivot = Decode<Vec2>(value, here);
            else if (key == "anchoredPosition")
                r.anchoredPosition = Decode<Vec2>(value, here);
            else if (key == "sizeDelta")
                r.sizeDelta = Decode<Vec2>(value, here);
            else if (key == "stretch") {
                // nlohmann::json iterates object keys in sorted order, so "stretch" comes after
                // the other rect keys wherever it stands in the text, and Stretch() acts on the
                // values they set. False leaves the rect as it is.
                if (Bool(value, here)) r.Stretch();
            } else
                Fail(here, "unknown rect key '" + key + "'");
        }
    }

    // Each entry is created by the factory registered for its "type", filled through that type's
    // registered setters, and attached once all its fields have been decoded.
    void Components(GameObject& obj, const json& list, const std::string& at) const {
        if (!list.is_array()) Fail(at, "expected an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string here = at + "/" + std::to_string(i);
            const json& c = list[i];
            if (!c.is_object()) Fail(here, "expected an object");
            if (!c.contains("type")) Fail(here, "a component needs a \"type\"");
            std::string type = Str(c["type"], here + "/type");
            const ComponentRegistry::TypeInfo* info = ComponentRegistry::Instance().Find(type);
            if (!info) Fail(here + "/type", "unknown component type '" + type + "'");
            std::unique_ptr<Component> comp = info->factory();
            for (auto& [key, value] : c.items()) {
                if (key == "type" || key == "comment") continue;
                const std::string fieldAt = here + "/" + key;
                if (key == "enabled") {
                    comp->SetEnabled(Bool(value, fieldAt));
                    continue;
                }
                // A misspelt field is an error rather than being skipped, so typing mistakes in
                // content show up at load time.
                const ComponentRegistry::Setter* set = info->FindField(key);
                if (!set) Fail(fieldAt, "'" + type + "' has no field '" + key + "'");
                try {
                    (*set)(*comp, value);
                } catch (const FieldError& e) {
                    // Setters receive the raw JSON value, so both a codec's FieldError and the
                    // JSON library's own exceptions are turned into an error with the field's
                    // path.
                    Fail(fieldAt, e.what());
                } catch (const json::exception& e) {
                    Fail(fieldAt, e.what());
                }
            }
            obj.AddComponent(std::move(comp));
        }
    }

    const std::string& file_;
    const std::function<const GameObject*(const std::string&)>& loadNested_;
};

}  // namespace

std::unique_ptr<GameObject> BuildTemplate(
    const json& root, const std::string& file,
    const std::function<const GameObject*(const std::string&)>& loadNested) {
    return Builder(file, loadNested).Object(root, "");
}

}  // namespace engine
