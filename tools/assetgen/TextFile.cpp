/*
 * Creates the parent folder, writes the text to a neighbouring partial file and renames that over
 * the target, which keeps its old content until then.
 */
#include "TextFile.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace assetgen {

void WriteTextFile(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) throw std::runtime_error("cannot create " + file.parent_path().string() + ": " + ec.message());
    const std::filesystem::path partial = file.string() + ".partial";
    {
        // Binary mode keeps line endings as given; the scope closes the stream before the rename.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) throw std::runtime_error("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) throw std::runtime_error("cannot move the file to " + file.string() + ": " + ec.message());
}

}  // namespace assetgen
