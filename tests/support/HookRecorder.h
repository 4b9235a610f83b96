// A component that writes every lifecycle hook it receives into a shared log, as "name:Hook".
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace testing_support {

// Several recorders can write into one log, which then shows the order of hooks across objects.
struct HookLog {
    std::vector<std::string> lines;
    void Clear() { lines.clear(); }
};

class HookRecorder : public engine::ComponentT<HookRecorder> {
  public:
    // Not owned, and null turns recording off. The log must outlive the recorder, since OnDestroy
    // writes too.
    HookLog* log = nullptr;
    std::string tag;
    bool logUpdates = true;

    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override {
        if (logUpdates) Write("Update");
    }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

  private:
    // An empty tag falls back to the object's name; tag "A" gives "A:Awake".
    void Write(const char* hook) {
        if (log) log->lines.push_back((tag.empty() ? gameObject()->name() : tag) + ":" + hook);
    }
};

}  // namespace testing_support
