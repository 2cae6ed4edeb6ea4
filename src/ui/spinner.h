#pragma once

#include <QTimer>
#include <QWidget>

namespace veltaro {

// A spinning progress indicator. It animates only while it is on screen.
class Spinner : public QWidget {
  public:
    explicit Spinner(int diameter, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {diameter_, diameter_}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    int diameter_;
    int step_ = 0;
    QTimer timer_;
};

} // namespace veltaro
