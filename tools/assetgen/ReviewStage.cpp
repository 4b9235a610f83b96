/*
 * Builds a scene description as JSON: a camera, the theme's singers on a grid, its default
 * character on the next free spot, and a canvas with the theme picture. The scene refers to
 * templates by path and does not check that they exist. Children are added in a fixed order and
 * ordered_json keeps the keys in the order given, so the same sheet yields the same text.
 */
#include "ReviewStage.h"

#include "TextFile.h"

namespace assetgen {

void WriteReviewStage(const BeatSheet& sheet, const std::filesystem::path& outRoot) {
    using nlohmann::ordered_json;
    constexpr double kColumnX[] = {-3.75, -1.25, 1.25, 3.75};
    constexpr double kTopRowY = 6.0, kRowStep = 5.2;
    ordered_json children = ordered_json::array();
    // In nlohmann's brace lists, pairs that begin with a string form an object and other lists an
    // array; the extra braces around a component make a one-element array of objects.
    children.push_back(
        {{"name", "Main Camera"},
         {"position", {0, 0, -10}},
         {"components",
          {{{"type", "Camera"}, {"orthographicSize", 11.67}, {"backgroundColor", "#2a2050ff"}}}}});
    // Fills rows from the left, then moves down: index 5 is column 1 of the second row, at x =
    // -1.25 and y = 6.0 - 5.2 = 0.8.
    auto spot = [&](size_t index) {
        return ordered_json{kColumnX[index % 4], kTopRowY - kRowStep * static_cast<double>(index / 4), 0};
    };
    size_t index = 0;
    for (const BeatSpec& beat : sheet.beats)
        children.push_back(
            {{"template", "Gameplay/Singers/" + sheet.mode + "/" + beat.id}, {"position", spot(index++)}});
    // The stand-in keys its own local position (it hops), so it stands under a placed parent, as in a slot.
    ordered_json standIn = {{"template", "Gameplay/CharDefault/" + sheet.mode}};
    // `index` now equals the number of beats, so after 7 singers this one takes spot 7, at x =
    // 3.75 and y = 0.8.
    children.push_back({{"name", "slot_standIn"}, {"position", spot(index)}, {"children", {standIn}}});
    // The theme's picture in the free corner, as the theme list shows it.
    ordered_json picture = {{"template", "UI/ModeAnim/" + sheet.mode},
                            {"rect",
                             {{"anchorMin", {0.52, 0.03}},
                              {"anchorMax", {0.98, 0.15}},
                              {"pivot", {0.5, 0.5}},
                              {"anchoredPosition", {0, 0}},
                              {"sizeDelta", {0, 0}}}}};
    children.push_back({{"name", "CanvasReview"},
                        {"rect", ordered_json::object()},
                        {"components", {{{"type", "Canvas"}, {"sortingOrder", 0}}}},
                        {"children", {picture}}});
    WriteJsonFile(outRoot / "Review" / "Stage" / (sheet.mode + ".json"),
                  {{"name", "Review" + sheet.mode}, {"children", children}});
}

}  // namespace assetgen
