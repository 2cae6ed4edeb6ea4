#pragma once

#include <cstdio>
#include <string>

namespace veltaro {

// All that the file holds, read from its start; the file is closed.
inline std::string takeContents(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, count);
    }
    std::fclose(file);
    return text;
}

} // namespace veltaro
