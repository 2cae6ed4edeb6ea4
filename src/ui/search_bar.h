#pragma once

#include "app/popup_model.h"
#include "app/popup_view_factory.h"

#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;

namespace veltaro {

class DecorativeImage;

// The search field bound to the model's query, its clear button and "Look Up".
class SearchBar : public QWidget {
  public:
    SearchBar(PopupModel& model, const PopupCallbacks& callbacks, QColor tint, QWidget* parent);

    ~SearchBar() override;

    void refresh(const PopupModel& model);

    QLineEdit* field() const { return field_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* lookUpButton() const { return lookUp_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::unique_ptr<DecorativeImage> magnifier_;
    QLineEdit* field_;
    QPushButton* clear_;
    QPushButton* lookUp_;
};

} // namespace veltaro
