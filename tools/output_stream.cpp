/*
 * Gathers small writes in buffer_ and passes them to the descriptor in larger ones; flush() has to
 * be called at the end, as no destructor writes what is left.
 */
#include "output_stream.h"

#include <cerrno>
#include <unistd.h>

namespace veltaro {

void OutputStream::write(std::string_view bytes) {
    if (failed()) {
        return;
    }
    if (buffer_.size() + bytes.size() > bufferSize) {
        // The buffered bytes go first to keep the order; a piece of bufferSize or more then skips
        // the buffer.
        writeOut(buffer_);
        buffer_.clear();
        if (bytes.size() >= bufferSize) {
            writeOut(bytes);
            return;
        }
    }
    buffer_.append(bytes);
}

bool OutputStream::flush() {
    writeOut(buffer_);
    buffer_.clear();
    return !failed();
}

void OutputStream::writeOut(std::string_view bytes) {
    while (!bytes.empty() && !failed()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written == 0 || errno != EINTR) {
            error_ = written == 0 ? EIO : errno; // a write of nothing would repeat for ever
        }
    }
}

} // namespace veltaro
