#pragma once

#include <QLabel>

namespace veltaro {

// Text that wraps onto as many lines as it needs. A page shorter than its content loses its
// bottom edge instead of squeezing these lines into each other.
class WrappingLabel : public QLabel {
  public:
    explicit WrappingLabel(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace veltaro
