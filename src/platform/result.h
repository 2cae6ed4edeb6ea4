#pragma once

#include <string>
#include <utility>
#include <variant>

namespace veltaro {

// A failure reported by a desktop service, with a message for logs and tests.
struct PlatformError {
    // What the user can mend, when the failure is one they can.
    enum class Cause { unknown, recognitionDataMissing };

    std::string message;
    Cause cause = Cause::unknown;
    friend bool operator==(const PlatformError&, const PlatformError&) = default;
};

// A value or the platform error that prevented it.
template <class T> class Result {
  public:
    Result(T value) : state_(std::move(value)) {}
    Result(PlatformError error) : state_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<T>(state_); }
    const T& value() const { return std::get<T>(state_); }
    const PlatformError& error() const { return std::get<PlatformError>(state_); }

  private:
    std::variant<T, PlatformError> state_;
};

} // namespace veltaro
