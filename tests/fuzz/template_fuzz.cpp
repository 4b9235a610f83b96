// libFuzzer target for the template format: any bytes are parsed and built into an object tree with
// every engine component registered, a nested template resolving to a fixed small tree. A fault must
// be a ContentError naming the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/TemplateLoader.h"
#include "fuzz_common.h"

namespace {

constexpr const char* kFile = "fuzz.json";
std::unique_ptr<engine::GameObject> nested;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    engine::RegisterEngineComponents();
    nested = engine::BuildTemplate(nlohmann::json{{"name", "nested"}, {"children", {{{"name", "leaf"}}}}},
                                   "nested.json", [](const std::string&) { return nullptr; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const nlohmann::json root = engine::ParseJsonText(text, kFile);
        auto tree =
            engine::BuildTemplate(root, kFile, [](const std::string& path) -> const engine::GameObject* {
                return path == "UI/nested" ? nested.get() : nullptr;
            });
        fuzz::Check(tree != nullptr);
    } catch (const engine::ContentError& e) {
        fuzz::CheckNames(e, kFile);
    }
    return 0;
}
