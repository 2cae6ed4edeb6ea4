#pragma once

#include "app/popup_model.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace veltaro {

// The book, "Veltaro", the registered shortcut and the close button.
class PopupHeader : public QWidget {
  public:
    PopupHeader(QColor tint, std::function<void()> close, QWidget* parent);

    void refresh(const PopupModel& model);

    QLabel* shortcutLabel() const { return shortcut_; }
    QPushButton* closeButton() const { return close_; }

  private:
    QLabel* shortcut_;
    QPushButton* close_;
};

} // namespace veltaro
