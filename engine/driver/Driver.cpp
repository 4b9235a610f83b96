/*
 * Turns each line of input into one command run on the engine and one line of answer. Run reads
 * the line, HandleLine parses it, and Handle finds the handler by its "cmd" text and merges the
 * fields it returns into the answer; an exception on the way becomes an error answer. Handlers
 * that play the user queue raw events in the world's Input and then run frames on the backend,
 * because queued touches and keys take effect only when a frame begins. FindNamed and EndPoint
 * turn names and points in a command into objects and pixels.
 */
#include "engine/driver/Driver.h"

#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/SceneSearch.h"
#include "engine/driver/DriverLine.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/ScreenGeometry.h"

namespace engine {

using nlohmann::json;

namespace {

std::runtime_error Error(const std::string& what) {
    return std::runtime_error(what);
}

using driver_line::Require;
using driver_line::RequireString;

// The qualified call reaches the range-checked reader; an unqualified Pair here would call this
// function itself.
Vec2 Pair(const json& v, const char* what) {
    const driver_line::Point p = driver_line::Pair(v, what);
    return {p.x, p.y};
}

bool IsActive(const GameObject& o) {
    return o.activeInHierarchy();
}

// Pooled copies are named "Template (n)".
bool NamedLike(const GameObject& o, const std::string& base) {
    // rfind with position 0 is a prefix test: "Coin" matches "Coin" and "Coin (3)" but not
    // "Coins".
    return o.name() == base || o.name().rfind(base + " (", 0) == 0;
}

// An object without a screen rectangle answers null, so the field is present either way.
json RectJson(const std::optional<Rect>& r) {
    if (!r) return nullptr;
    return json::array({r->x, r->y, r->w, r->h});
}

}  // namespace

// Both references are kept, so the runtime and the backend must outlive the driver.
Driver::Driver(Runtime& runtime, HeadlessBackend& backend) : runtime_(runtime), backend_(backend) {
    RegisterBuiltins();
}

// Registering a name again replaces its handler, built-in ones included.
void Driver::AddCommand(const std::string& name, Command handler) {
    commands_[name] = std::move(handler);
}

GameObject* Driver::FindNamed(const json& c) const {
    const std::string name = RequireString(c, "name");
    const World& world = runtime_.world();
    if (c.contains("under")) {
        if (!c["under"].is_string()) throw Error("\"under\" must be a text");
        const std::string under = c["under"].get<std::string>();
        // The base must be active, so a pooled copy that is switched off is passed over for one in
        // use. Without a base the search gives null; it does not fall back to the whole world.
        GameObject* base = FindInWorldMatching(
            world, [&under](const GameObject& o) { return NamedLike(o, under) && IsActive(o); });
        if (!base) return nullptr;
        if (GameObject* o = FindBelow(*base, name, IsActive)) return o;
        return FindBelow(*base, name);
    }
    // Two passes: an active object wins over an inactive one of the same name, and an inactive one
    // is returned only when no active one exists. Callers that need an active object must check
    // for it.
    if (GameObject* o = FindInWorld(world, name, IsActive)) return o;
    return FindInWorld(world, name);
}

// Resolves one end of a gesture to screen pixels. "screen" wins over "world", and "world" over a
// name; each failure throws its own text, which Handle sends back as the error.
Vec2 Driver::EndPoint(const json& end) const {
    if (!end.is_object()) throw Error("a drag end must be an object");
    if (end.contains("screen")) return Pair(end["screen"], "screen");
    if (end.contains("world")) {
        auto p = WorldToScreen(Pair(end["world"], "world"));
        if (!p) throw Error("no camera to place a world point");
        return *p;
    }
    GameObject* o = FindNamed(end);
    if (!o) throw Error("no object named '" + end.value("name", std::string()) + "'");
    // FindNamed may fall back to an inactive object, which cannot be touched, so it is refused
    // here.
    if (!o->activeInHierarchy()) throw Error("'" + o->name() + "' is not active");
    auto p = ScreenPointOf(*o);
    if (!p) throw Error("'" + o->name() + "' has no place on screen");
    return *p;
}

void Driver::RegisterBuiltins() {
    AddCommand("advance", [this](const json& c) {
        const double s = driver_line::RequireSeconds(c, "seconds");
        return json{{"frames", backend_.Advance(s)}};
    });
    AddCommand("frames", [this](const json& c) {
        const int n = driver_line::RequireCount(c, "n", 0, driver_line::kMaxFrames);
        backend_.RunFrames(n);
        return json{{"frames", n}};
    });
    AddCommand("find", [this](const json& c) {
        GameObject* o = FindNamed(c);
        // A missing object is a normal answer here, ok:true with found:false, so a script can poll
        // for it. A missing "name" is still an error.
        if (!o) return json{{"found", false}};
        return json{{"found", true},
                    {"name", o->name()},
                    {"active", o->activeSelf()},
                    {"activeInHierarchy", o->activeInHierarchy()},
                    {"screen", RectJson(ScreenRectOf(*o))}};
    });
    AddCommand("tap", [this](const json& c) {
        // The point is worked out once, before the press, so the release lands on the same pixels
        // even if the object moves in between.
        Vec2 p = EndPoint(c);
        runtime_.world().input().PushTouchDown(0, p);
        // Press and release each need a frame. Were both queued before a single frame, Input would
        // hold the release back and the finger would still be down when the command returned.
        backend_.RunFrames(1);
        runtime_.world().input().PushTouchUp(0, p);
        backend_.RunFrames(1);
        // A braced pair that starts with a text becomes an object member; {p.x, p.y} starts with a
        // number and stays an array.
        return json{{"screen", {p.x, p.y}}};
    });
    AddCommand("touch", [this](const json& c) {
        std::string phase = RequireString(c, "phase");
        Vec2 p{driver_line::Coordinate(Require(c, "x"), "x"), driver_line::Coordinate(Require(c, "y"), "y")};
        Input& in = runtime_.world().input();
        // One step of a gesture that may span several commands: after "down" the finger stays down
        // until an "up" arrives. An unknown phase throws before the frame runs, so time does not
        // move.
        if (phase == "down")
            in.PushTouchDown(0, p);
        else if (phase == "move")
            in.PushTouchMove(0, p);
        else if (phase == "up")
            in.PushTouchUp(0, p);
        else
            throw Error("\"phase\" must be down, move or up");
        backend_.RunFrames(1);
        return json::object();
    });
    AddCommand("drag", [this](const json& c) {
        // Both ends are resolved before the press, so a bad "to" fails without leaving a finger
        // down.
        Vec2 from = EndPoint(Require(c, "from"));
        Vec2 to = EndPoint(Require(c, "to"));
        const int frames =
            c.contains("frames") ? driver_line::RequireCount(c, "frames", 1, driver_line::kMaxFrames) : 10;
        Input& in = runtime_.world().input();
        in.PushTouchDown(0, from);
        backend_.RunFrames(1);
        // Starting at 1 skips the point already pressed and ends exactly at fraction 1. With the
        // default 10 the moves go to 0.1, 0.2 and so on up to 1.0 of the way, and the whole drag
        // takes 12 frames with the press and the release. The cast keeps the division from being
        // an integer one, and the lower bound of 1 on the count keeps it from dividing by zero.
        for (int i = 1; i <= frames; ++i) {
            in.PushTouchMove(0, Vec2::Lerp(from, to, static_cast<float>(i) / frames));
            backend_.RunFrames(1);
        }
        in.PushTouchUp(0, to);
        backend_.RunFrames(1);
        return json{{"from", {from.x, from.y}}, {"to", {to.x, to.y}}};
    });
    AddCommand("type", [this](const json& c) {
        const std::string text = RequireString(c, "text");
        runtime_.world().input().PushText(text);
        backend_.RunFrames(1);
        return json::object();
    });
    AddCommand("key", [this](const json& c) {
        // What a press feeds: a key the game reads and, for backspace and enter, a text field's edit
        // (backspace only edits text; enter is a key and also confirms a field, as a keyboard's does).
        struct Press {
            std::optional<Key> key;
            std::optional<TextEvent::Kind> edit;
        };
        static const std::map<std::string, Press> names{{"up", {Key::Up, {}}},
                                                        {"down", {Key::Down, {}}},
                                                        {"left", {Key::Left, {}}},
                                                        {"right", {Key::Right, {}}},
                                                        {"back", {Key::Back, {}}},
                                                        {"enter", {Key::Enter, TextEvent::Kind::Commit}},
                                                        {"backspace", {{}, TextEvent::Kind::Erase}}};
        auto lookup = [](const json& v) {
            // A value that is not a text takes the same path as an unknown name and gets the same
            // error.
            auto it = v.is_string() ? names.find(v.get<std::string>()) : names.end();
            if (it == names.end())
                throw Error("a key must be up, down, left, right, back, enter or backspace");
            return it->second;
        };
        // "keys" presses several in the same frame, in the order given.
        std::vector<Press> pressed;
        // "keys" wins when a command holds both "keys" and "key".
        if (c.contains("keys")) {
            const json& list = c["keys"];
            if (!list.is_array() || list.empty()) throw Error("\"keys\" must be a non-empty list");
            // Every name is looked up before anything is queued, so one bad name leaves the input
            // untouched.
            for (const json& k : list) pressed.push_back(lookup(k));
        } else {
            pressed.push_back(lookup(Require(c, "key")));
        }
        Input& in = runtime_.world().input();
        for (const Press& p : pressed) {
            // An empty edit equals neither kind, so the arrow keys and back queue only a key
            // press.
            if (p.edit == TextEvent::Kind::Erase) in.PushTextErase();
            if (p.edit == TextEvent::Kind::Commit) in.PushTextCommit();
            if (p.key) in.PushKeyDown(*p.key);
        }
        backend_.RunFrames(1);
        // The release is queued after the frame so that the key reads as held during it; queued
        // earlier, it would clear the held state before the game looked. No frame follows, so the
        // key stays held until a later command runs one.
        for (const Press& p : pressed)
            if (p.key) in.PushKeyUp(*p.key);
        return json::object();
    });
    AddCommand("state", [this](const json&) { return runtime_.Snapshot(); });
    AddCommand("app", [this](const json& c) {
        const json& f = Require(c, "focus");
        if (!f.is_boolean()) throw Error("\"focus\" must be true or false");
        runtime_.SetForeground(f.get<bool>());
        return json::object();
    });
    AddCommand("network", [](const json& c) {
        const json& r = Require(c, "reachable");
        if (!r.is_boolean()) throw Error("\"reachable\" must be true or false");
        // Reachability lives in the application singleton, not in the runtime, so this handler
        // captures nothing.
        Application::Instance().SetInternetReachability(
            r.get<bool>() ? NetworkReachability::ReachableViaLocalAreaNetwork
                          : NetworkReachability::NotReachable);
        return json::object();
    });
    AddCommand("record", [this](const json& c) {
        AudioEngine* audio = runtime_.audio();
        if (!audio) throw Error("no audio in this run");
        std::string action = RequireString(c, "action");
        if (action == "start") {
            std::string file = RequireString(c, "file");
            if (!audio->StartRecording(file)) throw Error("cannot record to '" + file + "'");
            return json{{"file", file}};
        }
        if (action == "stop") {
            if (!audio->recording()) throw Error("not recording");
            audio->StopRecording();
            return json::object();
        }
        throw Error("\"action\" must be start or stop");
    });
    AddCommand("quit", [this](const json&) {
        // The flag ends Run's loop before it reads another line, while the answer to this command
        // is still written.
        quit_ = true;
        runtime_.RequestQuit();
        return json::object();
    });
}

json Driver::Handle(const json& c) {
    // The lookup and the handler both run inside the try, so a failed command leaves the driver
    // ready for the next. What a handler did before it threw is not undone.
    try {
        if (!c.is_object()) throw Error("a command must be a JSON object");
        auto it = commands_.find(RequireString(c, "cmd"));
        // RequireString has already shown that "cmd" exists and is a text, so it can be read
        // directly.
        if (it == commands_.end()) throw Error("unknown command '" + c["cmd"].get<std::string>() + "'");
        json answer = it->second(c);
        json out = {{"ok", true}};
        // update overwrites existing keys, so a handler that returns its own "ok" replaces the
        // true set above. An answer that is not an object is dropped.
        if (answer.is_object()) out.update(answer);
        return out;
    } catch (const std::exception& e) {
        return json{{"ok", false}, {"error", e.what()}};
    }
}

std::string Driver::HandleLine(const std::string& line) {
    std::string error;
    const std::optional<json> c = driver_line::Parse(line, error);
    if (!c) return driver_line::Dump({{"ok", false}, {"error", error}});
    return driver_line::Dump(Handle(*c));
}

int Driver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    // The quit tests come before getline, which could otherwise block waiting for a line after a
    // quit.
    while (!quit_ && !runtime_.quitRequested() && std::getline(in, line)) {
        // Blank lines get no answer; "\r" is in the set so that an empty line with a Windows
        // ending counts as blank.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << HandleLine(line) << '\n';
        // Flushed per answer, since a caller may wait for this one before it sends the next
        // command.
        out.flush();
    }
    return runtime_.exitCode();
}

}  // namespace engine
