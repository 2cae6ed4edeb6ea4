#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace veltaro {

// A stretch of a text: [begin, end).
struct ByteRange {
    std::size_t begin;
    std::size_t end;
};

struct InlineParts {
    // Code spans, links and images (text, destination and title), autolinks, raw HTML and the
    // content of protected elements, in order and apart.
    std::vector<ByteRange> verbatim;
    // How much of the paragraph the parts cover: all of it once the paragraph has ended, else
    // up to the first construct that the rest of the paragraph could still change.
    std::size_t settled = 0;
};

// The parts of a Markdown paragraph's inline content that must stay as they are; the rest
// is prose. Brackets followed by a destination or a label are links, and so is "[text]"
// alone, since a definition elsewhere may make it one.
InlineParts markdownInlineParts(std::string_view paragraph, bool paragraphEnds);

} // namespace veltaro
