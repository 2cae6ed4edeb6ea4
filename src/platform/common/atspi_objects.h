#pragma once

#include "platform/process.h"
#include "platform/result.h"
#include "platform/common/atspi_bus.h"
#include "platform/common/atspi_element.h"

#include <atspi/atspi-constants.h>
#include <cstdint>
#include <string>
#include <vector>

namespace veltaro {

// The optional interfaces of an accessible object that the adapter uses.
enum Interface : int { textInterface = 1, componentInterface = 2, collectionInterface = 4 };

struct TextSpan {
    std::int32_t start = 0;
    std::int32_t end = 0; // exclusive, in characters
};

struct ScreenBox {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    bool contains(std::int32_t px, std::int32_t py) const {
        return width > 0 && height > 0 && px >= x && px < x + width && py >= y && py < y + height;
    }
};

// Typed requests to accessible objects, all ending by one deadline. Element results are
// null where the bus answers with the null object.
class AtspiObjects {
  public:
    AtspiObjects(const AtspiBus& bus, Deadline deadline) : bus_(bus), deadline_(deadline) {}

    AtspiElementPtr element(std::string busName, std::string path) const;
    AtspiElementPtr desktop() const;
    Deadline deadline() const { return deadline_; }

    Result<AtspiRole> role(const AtspiElement& element) const;
    Result<std::uint64_t> states(const AtspiElement& element) const;
    Result<int> interfaces(const AtspiElement& element) const;
    Result<std::vector<AtspiElementPtr>> children(const AtspiElement& element) const;
    Result<AtspiElementPtr> parent(const AtspiElement& element) const;

    Result<std::vector<TextSpan>> selections(const AtspiElement& element) const;
    Result<std::int32_t> caretOffset(const AtspiElement& element) const;
    Result<std::string> text(const AtspiElement& element, TextSpan span) const;

    Result<ScreenBox> extents(const AtspiElement& element) const;
    Result<AtspiElementPtr> accessibleAt(const AtspiElement& element, std::int32_t x,
                                         std::int32_t y) const;
    // The first object in document order below `element` with every state of `states`.
    Result<AtspiElementPtr> firstMatch(const AtspiElement& element, std::uint64_t states) const;

    Result<Pid> processOf(const std::string& busName) const;

  private:
    Result<VariantPtr> call(const AtspiElement& element, const char* interface, const char* method,
                            GVariant* parameters, const char* replyType) const;
    AtspiElementPtr elementIn(GVariant* reference) const;

    const AtspiBus& bus_;
    const Deadline deadline_;
};

inline constexpr std::uint64_t stateBit(AtspiStateType state) {
    return std::uint64_t{1} << state;
}

} // namespace veltaro
