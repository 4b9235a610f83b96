// The automation driver: one JSON command per line in, one JSON answer per line out
// ({"ok":true,...} or {"ok":false,"error":"..."}). Time moves only on command. Commands that need a
// part of the engine or the game that registers later (screenshot, record, ads) are added with
// AddCommand by that part.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/Runtime.h"
#include "engine/backend/headless/HeadlessBackend.h"

namespace engine {

class GameObject;

class Driver {
  public:
    using Command = std::function<nlohmann::json(const nlohmann::json& command)>;

    Driver(Runtime& runtime, HeadlessBackend& backend);

    // A handler returns the answer's extra fields; throwing std::exception answers ok:false with its text.
    void AddCommand(const std::string& name, Command handler);

    std::string HandleLine(const std::string& line);
    nlohmann::json Handle(const nlohmann::json& command);
    // Until "quit" or the end of input. Returns the process exit status.
    int Run(std::istream& in, std::ostream& out);
    bool quit() const { return quit_; }

    // The object a command names: {"name": X, "under": U}.
    GameObject* FindNamed(const nlohmann::json& command) const;

  private:
    void RegisterBuiltins();
    Vec2 EndPoint(const nlohmann::json& end) const;

    Runtime& runtime_;
    HeadlessBackend& backend_;
    std::map<std::string, Command> commands_;
    bool quit_ = false;
};

}  // namespace engine
