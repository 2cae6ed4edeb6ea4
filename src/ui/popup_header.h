/*
 * Declares the popup's top row, built once and brought up to date through refresh().
 */
#pragma once

#include "app/popup_model.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace veltaro {

class DecorativeImage;

// The book, "Veltaro", the registered shortcut and the close button.
class PopupHeader : public QWidget {
  public:
    PopupHeader(QColor tint, std::function<void()> close, QWidget* parent);

    // Defined in the source file, where DecorativeImage is a complete type; the unique_ptr cannot
    // delete it with only the forward declaration above.
    ~PopupHeader() override;

    void refresh(const PopupModel& model);

    QLabel* shortcutLabel() const { return shortcut_; }
    QPushButton* closeButton() const { return close_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::unique_ptr<DecorativeImage> book_;
    QLabel* shortcut_;
    QPushButton* close_;
};

} // namespace veltaro
