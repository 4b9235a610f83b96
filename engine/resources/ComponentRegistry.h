// Component types by name, for templates: each type registers a factory and the fields a template
// may set. Registration is explicit (RegisterEngineComponents and the game's own), never by static
// initialisers, so nothing depends on link order.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/FieldCodec.h"

namespace engine {

class ComponentRegistry {
  public:
    using Setter = std::function<void(Component&, const nlohmann::json&)>;

    struct TypeInfo {
        std::string name;
        std::function<std::unique_ptr<Component>()> factory;
        std::vector<std::pair<std::string, Setter>> fields;
        const Setter* FindField(const std::string& field) const {
            for (auto& f : fields)
                if (f.first == field) return &f.second;
            return nullptr;
        }
    };

    template <class T>
    class Builder {
      public:
        explicit Builder(TypeInfo& info) : info_(&info) {}
        // `C` is T or one of its bases (fields declared on a base class).
        template <class M, class C>
        Builder& Field(const std::string& name, M C::*member) {
            static_assert(std::is_base_of_v<C, T>);
            info_->fields.emplace_back(name, [member](Component& c, const nlohmann::json& j) {
                static_cast<C&>(static_cast<T&>(c)).*member = FieldCodec<M>::Decode(j);
            });
            return *this;
        }
        // An enumeration written by name in the template.
        template <class E, class C>
        Builder& Enum(const std::string& name, E C::*member, std::vector<std::pair<std::string, E>> names) {
            info_->fields.emplace_back(name, [member, names](Component& c, const nlohmann::json& j) {
                std::string text = FieldCodec<std::string>::Decode(j);
                for (auto& [n, v] : names)
                    if (n == text) {
                        static_cast<C&>(static_cast<T&>(c)).*member = v;
                        return;
                    }
                std::string known;
                for (auto& [n, v] : names) known += (known.empty() ? "" : ", ") + n;
                throw FieldError("unknown value '" + text + "' (one of: " + known + ")");
            });
            return *this;
        }
        Builder& Custom(const std::string& name, std::function<void(T&, const nlohmann::json&)> set) {
            info_->fields.emplace_back(
                name, [set](Component& c, const nlohmann::json& j) { set(static_cast<T&>(c), j); });
            return *this;
        }

      private:
        TypeInfo* info_;
    };

    static ComponentRegistry& Instance();

    template <class T>
    Builder<T> Register(const std::string& name) {
        TypeInfo& info = types_[name];
        info.name = name;
        info.factory = [] { return std::make_unique<T>(); };
        info.fields.clear();
        names_[std::type_index(typeid(T))] = name;
        return Builder<T>(info);
    }

    const TypeInfo* Find(const std::string& name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : &it->second;
    }
    // The registered name of a component's type, or "" when unregistered.
    const std::string& NameOf(const Component& c) const;

  private:
    std::unordered_map<std::string, TypeInfo> types_;
    std::unordered_map<std::type_index, std::string> names_;
};

}  // namespace engine
