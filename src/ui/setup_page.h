#pragma once

#include "ui/scrolling_page.h"

#include <QTimer>
#include <functional>

class QLabel;
class QPushButton;

namespace veltaro {

// One permission: its title and detail, then "Enabled" or the button that asks for it.
class PermissionRow : public QWidget {
  public:
    PermissionRow(const QString& title, const QString& detail, QColor tint,
                  std::function<void()> action, QWidget* parent);

    void refresh(bool allowed, bool requested);

    QPushButton* button() const { return button_; }
    QWidget* enabledLabel() const { return enabled_; }

  private:
    QString title_;
    QWidget* enabled_;
    QPushButton* button_;
};

// Lookups in other apps: the shortcut, the two permissions and the way back. While it is on
// screen it re-reads the permissions every second.
class SetupPage : public ScrollingPage {
  public:
    SetupPage(PageContext& context, QWidget* parent);

    void refresh(const PopupModel& model) override;

    QLabel* shortcutLine() const { return shortcutLine_; }
    PermissionRow* selectedTextRow() const { return selectedText_; }
    PermissionRow* screenLookupRow() const { return screenLookup_; }
    QPushButton* backButton() const { return back_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QLabel* shortcutLine_;
    PermissionRow* selectedText_;
    PermissionRow* screenLookup_;
    QPushButton* back_;
    QTimer refreshTimer_;
};

} // namespace veltaro
