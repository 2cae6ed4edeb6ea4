#include "text_reader.h"

#include "piece_reader.h"

#include <string>
#include <string_view>

namespace veltaro {

namespace {

// Holds back the line ending at the end of what has been read until it is known whether it
// ends the input (and is dropped) or not.
class WholeText {
  public:
    explicit WholeText(const TextReaderEvents& events) : events_(events) {}

    // False once the text is known to be ill-formed: it is reported at once, since the rest
    // of the input cannot change that.
    bool add(std::string_view bytes) {
        if (pending_ == "\r" && bytes.starts_with('\n')) {
            pending_ = "\r\n";
            bytes.remove_prefix(1);
        }
        if (bytes.empty()) {
            return true;
        }
        text_.append(pending_);
        const std::size_t held = bytes.ends_with("\r\n")                          ? 2
                                 : bytes.ends_with('\n') || bytes.ends_with('\r') ? 1
                                                                                  : 0;
        text_.append(bytes.substr(0, bytes.size() - held));
        pending_ = bytes.substr(bytes.size() - held);
        if (text_.firstInvalidByte()) {
            events_.text(text_, 1);
            return false;
        }
        return true;
    }

    void end() {
        if (pending_ == "\r") {
            text_.append(pending_);
        }
        text_.finish();
        events_.text(text_, 1);
    }

  private:
    const TextReaderEvents& events_;
    LookupText text_;
    std::string pending_;
};

// A CR at the end of a piece is held back until it is known whether an LF follows.
class LineTexts {
  public:
    explicit LineTexts(const TextReaderEvents& events) : events_(events) {}

    bool add(std::string_view bytes) {
        while (!bytes.empty()) {
            const std::size_t lineFeed = bytes.find('\n');
            std::string_view part = bytes.substr(0, lineFeed);
            if (pendingReturn_ && lineFeed != 0) {
                text_.append("\r");
            }
            pendingReturn_ = false;
            lineStarted_ = true;
            if (lineFeed == std::string_view::npos) {
                pendingReturn_ = part.ends_with('\r');
                text_.append(part.substr(0, part.size() - (pendingReturn_ ? 1 : 0)));
                return true;
            }
            text_.append(part.substr(0, part.size() - (part.ends_with('\r') ? 1 : 0)));
            endLine();
            bytes.remove_prefix(lineFeed + 1);
        }
        return true;
    }

    void end() {
        if (pendingReturn_) {
            text_.append("\r");
        }
        if (lineStarted_) {
            endLine();
        }
    }

  private:
    const TextReaderEvents& events_;
    LookupText text_;
    std::size_t line_ = 1;
    bool pendingReturn_ = false;
    bool lineStarted_ = false;

    void endLine() {
        text_.finish();
        events_.text(text_, line_++);
        text_.clear();
        lineStarted_ = false;
    }
};

template <typename Texts> bool readInto(int fd, Texts& texts, const TextReaderEvents& events) {
    return readPieces(
        fd, events.beforeRead, [&](std::string_view piece) { return texts.add(piece); },
        [&] { texts.end(); });
}

} // namespace

bool readTexts(int fd, TextSplit split, const TextReaderEvents& events) {
    if (split == TextSplit::lines) {
        LineTexts texts{events};
        return readInto(fd, texts, events);
    }
    WholeText texts{events};
    return readInto(fd, texts, events);
}

} // namespace veltaro
