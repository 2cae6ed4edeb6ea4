#pragma once

#include "app/popup_model.h"
#include "app/popup_view_factory.h"

#include <QWidget>

class QPushButton;

namespace veltaro {

// Up to two buttons: reading near the pointer, and the way to the setup page.
class ActionsRow : public QWidget {
  public:
    ActionsRow(const PopupCallbacks& callbacks, QWidget* parent);

    void refresh(const PopupModel& model);

    QPushButton* readScreenButton() const { return readScreen_; }
    QPushButton* setupButton() const { return setup_; }

  private:
    QPushButton* readScreen_;
    QPushButton* setup_;
};

} // namespace veltaro
