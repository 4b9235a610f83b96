// The error every content loader throws for a bad file: it names the file and the place in it, either
// a line and column (the text itself is malformed) or a JSON pointer path (the text parses but a value
// is wrong), so the author can go straight to the fault.
//
//   syntax:  "Maps/board.tmj:3:17: unexpected '}'"
//   schema:  "Anim/singer.json: at /slots/2/bone: unknown bone 'arm'"
//   file:    "Anim/singer.json: cannot be read"
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
  public:
    std::string file;
    int line = 0;         // 1-based; 0 when the place is a path or unknown
    int column = 0;       // 1-based; 0 when the place is a path or unknown
    std::string path;     // JSON pointer ("/bones/3/parent"); "" is the document root or unknown
    std::string message;  // the fault alone, without the place

    static ContentError AtLine(std::string file, int line, int column, std::string message);
    static ContentError AtPath(std::string file, std::string path, std::string message);
    static ContentError InFile(std::string file, std::string message);

  private:
    ContentError(std::string file, int line, int column, std::string path, std::string message,
                 const std::string& formatted);
};

}  // namespace engine
