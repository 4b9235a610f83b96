/*
 * Turns table text into rows of cells, maps header names to column numbers and builds errors that
 * point at a cell. The splitter makes a single pass with one character of lookahead, switching
 * between plain and quoted handling; its rows then feed the column table and the record templates.
 * Rows remember the text line they began on, so an error can name it even when row and line
 * numbers differ.
 */
#include "game/data/CSVSerializer.h"

#include "engine/core/Log.h"

namespace game {
namespace {

// Walks the text once, gathering cells and rows by the dialect's rules.
class RowSplitter {
  public:
    RowSplitter(std::string_view text, std::string_view resource, char separator)
        : text_(text), resource_(resource), separator_(separator) {}

    CsvRows Run() {
        // The position is a member because Quoted moves it on past the second character of a pair.
        for (i_ = 0; i_ < text_.size(); ++i_) {
            if (inQuotes_) {
                Quoted(text_[i_]);
            } else {
                Plain(text_[i_]);
            }
        }
        if (inQuotes_) throw UnclosedQuote();
        // Closes the last line when the text has no final line break; after one, the cell and row
        // are already empty and nothing is added.
        if (!cell_.empty()) EndCell();
        EndRow();
        return std::move(rows_);
    }

  private:
    char Next() const { return i_ + 1 < text_.size() ? text_[i_ + 1] : '\0'; }
    bool HasNext() const { return i_ + 1 < text_.size(); }

    void Plain(char c) {
        if (c == '\r' || c == '\n') {
            // An empty cell here follows a separator or a closing quote that has already ended its
            // cell, so a line holding only "x" gives one cell, not two.
            if (!cell_.empty()) EndCell();
            EndRow();
            // Counted after EndRow, so the next row starts with the new line number.
            CountLineBreak(c);
            return;
        }
        // Runs for separators and quotes too, so a row that opens with an empty or quoted cell
        // still gets its line.
        Touch();
        if (c == separator_) {
            EndCell();
        } else if (c == '"') {
            inQuotes_ = true;
            quoteLine_ = line_;
        } else {
            cell_ += c;
        }
    }

    void Quoted(char c) {
        // This pair test must come before the closing-quote test, or the first quote of "" would
        // end the cell.
        if ((c == '\\' || c == '"') && HasNext() && Next() == '"') {
            cell_ += '"';
            ++i_;
        } else if (c == '\\' && HasNext() && Next() == 'n') {
            cell_ += '\n';
            ++i_;
        } else if (c == '"') {
            EndCell();
            inQuotes_ = false;
            // The cell has already ended, so the separator is skipped; left to Plain, it would add
            // an empty cell, and "x",y would give three cells.
            if (HasNext() && Next() == separator_) ++i_;
        } else {
            cell_ += c;
            if (c == '\r' || c == '\n') CountLineBreak(c);
        }
    }

    void CountLineBreak(char c) {
        // CR LF counts once: the CR is passed over when an LF follows, and the LF counts.
        if (c == '\n' || !HasNext() || Next() != '\n') ++line_;
    }

    // The row begins at the first character that belongs to it.
    void Touch() {
        // Zero means the row has not begun; EndRow sets it back.
        if (rowLine_ == 0) rowLine_ = line_;
    }

    void EndCell() {
        row_.push_back(std::move(cell_));
        cell_.clear();
    }

    void EndRow() {
        // Blank lines leave no cells and add no row, while a line holding just "" has one empty
        // cell and does.
        if (!row_.empty()) rows_.push_back(CsvRow{std::move(row_), rowLine_});
        row_.clear();
        rowLine_ = 0;
    }

    engine::ContentError UnclosedQuote() const {
        // The unfinished row is not in rows_ yet, nor its open cell in row_, so size plus one
        // gives their 1-based numbers.
        const int row = static_cast<int>(rows_.size()) + 1;
        std::string message = "cell " + QuoteCellText(cell_) + ": the quote opened on text line " +
                              std::to_string(quoteLine_) + " is never closed";
        return engine::ContentError::AtLine(std::string(resource_), row, static_cast<int>(row_.size()) + 1,
                                            message);
    }

    std::string_view text_;
    std::string_view resource_;
    char separator_;
    size_t i_ = 0;
    bool inQuotes_ = false;
    int line_ = 1;
    int rowLine_ = 0;
    int quoteLine_ = 0;
    std::string cell_;
    std::vector<std::string> row_;
    CsvRows rows_;
};

}  // namespace

CsvRows CSVSerializer::ParseCSV(std::string_view text, std::string_view resource, char separator) {
    // The splitter holds views of the text only during this call; the returned rows own their
    // strings.
    return RowSplitter(text, resource, separator).Run();
}

std::string CSVSerializer::FoldHeader(std::string_view header) {
    std::string folded;
    for (char c : header) {
        // Plain ASCII tests keep the result independent of the locale: "Icon_Path" folds to
        // "iconpath", and a header of symbols alone folds to an empty key.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            folded += c;
        } else if (c >= 'A' && c <= 'Z') {
            folded += static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

CsvColumnTable CSVSerializer::BuildColumnTable(const CsvRows& rows, std::string_view resource) {
    RequireHeader(rows, resource);
    const std::vector<std::string>& header = rows[0].cells;
    CsvColumnTable table;
    for (size_t i = 0; i < header.size(); ++i) {
        const int column = static_cast<int>(i);
        // Fails also when an earlier column's folded form holds the key, so order matters: "Id,id"
        // throws because Id already registered "id", while "id,Id" passes.
        if (auto [it, added] = table.emplace(header[i], column); !added) {
            const size_t owner = static_cast<size_t>(it->second);
            throw CellError(resource, rows, 0, column,
                            "the column name is already taken by column " + std::to_string(owner + 1) + " (" +
                                QuoteCellText(header[owner]) + ")");
        }
        table.emplace(FoldHeader(header[i]), column);  // an earlier column keeps a key it holds
    }
    return table;
}

engine::ContentError CSVSerializer::CellError(std::string_view resource, const CsvRows& rows, size_t rowIndex,
                                              int column, std::string_view problem) {
    // The row or column may lie outside the table, as when a row is too short, so both are checked
    // before any cell is quoted.
    const std::vector<std::string>* cells = rowIndex < rows.size() ? &rows[rowIndex].cells : nullptr;
    const bool hasCell = cells && column >= 0 && column < static_cast<int>(cells->size());
    const bool hasName = !rows.empty() && column >= 0 && column < static_cast<int>(rows[0].cells.size());
    const std::string cellText =
        hasCell ? QuoteCellText((*cells)[static_cast<size_t>(column)]) : std::string();
    std::string message;
    if (rowIndex == 0) {
        message = hasCell ? "header " + cellText : std::string("header");
    } else if (column >= 0) {
        // For rows[2] and column 1 the message names the second header and quotes the cell, and
        // the error carries row 3, column 2.
        if (hasName) message = "column " + QuoteCellText(rows[0].cells[static_cast<size_t>(column)]) + ", ";
        message += hasCell ? "cell " + cellText : std::string("no cell");
    }
    message += message.empty() ? "" : ": ";
    message += problem;
    const int rowNumber = static_cast<int>(rowIndex) + 1;
    // The text line is added only where it differs from the row number, after blank lines or line
    // breaks inside quotes.
    if (rowIndex < rows.size() && rows[rowIndex].line != rowNumber)
        message += " (text line " + std::to_string(rows[rowIndex].line) + ")";
    return engine::ContentError::AtLine(std::string(resource), rowNumber, column + 1, message);
}

engine::ContentError CSVSerializer::FieldError(std::string_view resource, const CsvRows& rows,
                                               size_t recordIndex, std::string_view fieldName,
                                               std::string_view problem) {
    // Rebuilds the table so that callers need keep only the rows; the cost falls on the error
    // path.
    const CsvColumnTable table = BuildColumnTable(rows, resource);
    auto it = table.find(fieldName);
    if (it == table.end())
        return CellError(resource, rows, recordIndex + 1, -1,
                         "no column '" + std::string(fieldName) + "': " + std::string(problem));
    // Record 0 is rows[1], since the header takes rows[0].
    return CellError(resource, rows, recordIndex + 1, it->second, problem);
}

void CSVSerializer::RequireHeader(const CsvRows& rows, std::string_view resource) {
    // Callers read rows[0] or subtract one from the row count, so an empty table must stop here.
    if (rows.empty())
        throw engine::ContentError::InFile(std::string(resource), "no header row: the table is empty");
}

void CSVSerializer::LogMissingField(std::string_view name) {
    engine::log::Info("Miss " + std::string(name));
}

}  // namespace game
