// Reading component fields from template JSON. Each field type has a decoder; a value of the wrong
// shape throws FieldError with a short reason, which the template loader turns into an error naming
// the file and the JSON place.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace engine {

class GameObject;

struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A template referenced by path, resolved when first used (templates may refer to each other).
struct TemplateRef {
    std::string path;
    const GameObject* get() const;
    explicit operator bool() const { return !path.empty(); }
};

template <class T>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool Decode(const nlohmann::json& j) {
        if (!j.is_boolean()) throw FieldError("expected true or false");
        return j.get<bool>();
    }
};

template <>
struct FieldCodec<int> {
    static int Decode(const nlohmann::json& j) {
        if (!j.is_number_integer()) throw FieldError("expected an integer");
        return j.get<int>();
    }
};

template <>
struct FieldCodec<float> {
    static float Decode(const nlohmann::json& j) {
        if (!j.is_number()) throw FieldError("expected a number");
        return j.get<float>();
    }
};

template <>
struct FieldCodec<double> {
    static double Decode(const nlohmann::json& j) {
        if (!j.is_number()) throw FieldError("expected a number");
        return j.get<double>();
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string Decode(const nlohmann::json& j) {
        if (!j.is_string()) throw FieldError("expected a text");
        return j.get<std::string>();
    }
};

template <>
struct FieldCodec<Vec2> {
    static Vec2 Decode(const nlohmann::json& j);
};

template <>
struct FieldCodec<Vec3> {
    static Vec3 Decode(const nlohmann::json& j);
};

// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static Color Decode(const nlohmann::json& j);
};

// A sprite path, or "sheet,name" for a named sprite of a sheet; "" or null for none. A path that
// names no sprite is an error: templates must not silently lose their art.
template <>
struct FieldCodec<SpritePtr> {
    static SpritePtr Decode(const nlohmann::json& j);
};

template <>
struct FieldCodec<MaterialPtr> {
    static MaterialPtr Decode(const nlohmann::json& j);
};

// A clip path ("Sounds/click"); a path that names no decodable clip is an error.
template <>
struct FieldCodec<AudioClipPtr> {
    static AudioClipPtr Decode(const nlohmann::json& j);
};

template <>
struct FieldCodec<TemplateRef> {
    static TemplateRef Decode(const nlohmann::json& j) {
        if (j.is_null()) return {};
        return {FieldCodec<std::string>::Decode(j)};
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::vector<T> Decode(const nlohmann::json& j) {
        if (!j.is_array()) throw FieldError("expected an array");
        std::vector<T> out;
        out.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                out.push_back(FieldCodec<T>::Decode(j[i]));
            } catch (const FieldError& e) {
                throw FieldError("item " + std::to_string(i) + ": " + e.what());
            }
        }
        return out;
    }
};

}  // namespace engine
