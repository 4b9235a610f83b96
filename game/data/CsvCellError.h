// CsvCellError: a cell whose text does not convert to its field's kind. The converters throw it with
// the fault alone ("not a 32-bit integer ..."); the CSV reader, which knows the resource, row and
// column, turns it into a ContentError.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

class CsvCellError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// `text` in single quotes for a message: control characters escaped, long texts cut at a character
// boundary with "...".
std::string QuoteCellText(std::string_view text);

}  // namespace game
