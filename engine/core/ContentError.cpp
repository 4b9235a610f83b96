/*
 * Composes the full text of a content error and also keeps its parts as fields, so a catcher can
 * print what() or use the place alone. The factories differ in the place they record: line and
 * column, path, or none.
 */
#include "engine/core/ContentError.h"

#include <utility>

namespace engine {

ContentError::ContentError(std::string file_, int line_, int column_, std::string path_, std::string message_,
                           const std::string& formatted)
    : std::runtime_error(formatted),
      file(std::move(file_)),
      line(line_),
      column(column_),
      path(std::move(path_)),
      message(std::move(message_)) {}

ContentError ContentError::AtLine(std::string file, int line, int column, std::string message) {
    // Composed before the moves below, which leave file and message with unspecified contents.
    std::string formatted = file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
    return ContentError(std::move(file), line, column, "", std::move(message), formatted);
}

ContentError ContentError::AtPath(std::string file, std::string path, std::string message) {
    // The root pointer is the empty string; show it as "/" so the line still reads as a place.
    std::string formatted = file + ": at " + (path.empty() ? "/" : path) + ": " + message;
    return ContentError(std::move(file), 0, 0, std::move(path), std::move(message), formatted);
}

ContentError ContentError::InFile(std::string file, std::string message) {
    std::string formatted = file + ": " + message;
    // Zero line and column with an empty path mean that no place is known.
    return ContentError(std::move(file), 0, 0, "", std::move(message), formatted);
}

}  // namespace engine
