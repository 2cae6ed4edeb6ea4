/*
 * Builds the setup page once and then updates it from the model. Clicks and timer ticks go out
 * through the context's callbacks and change nothing here directly; new permission states come
 * back through `SetupPage::refresh`, which passes them on to the two rows. The timer is configured
 * in the constructor but runs only between the show and hide events.
 */
#include "ui/setup_page.h"

#include "ui/decorative_image.h"
#include "ui/style.h"
#include "ui/symbols.h"
#include "ui/wrapping_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace veltaro {

namespace {

// "Enabled" after its check mark, which only decorates.
class EnabledLabel : public QWidget {
  public:
    EnabledLabel(QColor tint, QWidget* parent) : QWidget(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        // The image joins the layout before the text does, which puts the mark on the left.
        check_ = std::make_unique<DecorativeImage>(
            symbolIcon(QStringLiteral("checkmark.circle"), tint, 12).pixmap(12, 12), *layout);
        auto* text = new QLabel(QStringLiteral("Enabled"), this);
        text->setFont(styledFont(TextStyle::caption));
        setForeground(*text, tint);
        layout->addWidget(text);
    }

  protected:
    // The check mark has no parent widget to draw it, so the label paints it itself.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        check_->paint(painter);
    }

  private:
    std::unique_ptr<DecorativeImage> check_;
};

} // namespace

// `action` moves into the click connection and lives as long as that does. The title is kept
// because `refresh` builds the button's accessible name from it.
PermissionRow::PermissionRow(const QString& title, const QString& detail, QColor tint,
                             std::function<void()> action, QWidget* parent)
    : QWidget(parent), title_(title) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setFont(styledFont(TextStyle::callout, QFont::DemiBold));
    texts->addWidget(titleLabel);
    auto* detailLabel = new WrappingLabel(detail, this);
    detailLabel->setFont(styledFont(TextStyle::caption));
    setForeground(*detailLabel, secondaryColor(*this));
    texts->addWidget(detailLabel);
    // The stretch of 1 gives the texts the spare width and pushes the label or button to the right
    // edge.
    layout->addLayout(texts, 1);

    enabled_ = new EnabledLabel(tint, this);
    layout->addWidget(enabled_);

    button_ = new QPushButton(this);
    styleBordered(*button_, primaryColor(*this));
    connect(button_, &QPushButton::clicked, this, std::move(action));
    layout->addWidget(button_);
}

// Shows exactly one of the label and the button. A granted permission wins over `requested`:
// (true, true) shows "Enabled", (false, true) shows "Open Settings…" and (false, false) shows
// "Enable".
void PermissionRow::refresh(bool allowed, bool requested) {
    enabled_->setVisible(allowed);
    button_->setVisible(!allowed);
    button_->setText(requested ? QStringLiteral("Open Settings…") : QStringLiteral("Enable"));
    // Both rows can show the same caption, so the accessible name adds the title to tell them
    // apart, as in "Enable Screen Lookup".
    button_->setAccessibleName(requested ? QStringLiteral("Open settings for ") + title_
                                         : QStringLiteral("Enable ") + title_);
}

SetupPage::SetupPage(PageContext& context, QWidget* parent) : ScrollingPage(17, 13, parent) {
    auto* heading = new QLabel(QStringLiteral("Lookups in other apps"), &content());
    heading->setFont(styledFont(TextStyle::title3, QFont::DemiBold));
    column().addWidget(heading);

    shortcutLine_ = new WrappingLabel({}, &content());
    shortcutLine_->setFont(styledFont(TextStyle::body));
    setForeground(*shortcutLine_, secondaryColor(*this));
    column().addWidget(shortcutLine_);
    // Decided once, at construction: an empty binding adds no label, and a binding set later would
    // not appear.
    if (!context.shortcutBinding.empty()) {
        auto* binding = new WrappingLabel(qtText(context.shortcutBinding), &content());
        binding->setFont(styledFont(TextStyle::caption));
        setForeground(*binding, secondaryColor(*this));
        binding->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column().addWidget(binding);
    }

    // The lambdas below capture the object this reference names, not the local name, so they stay
    // valid after the constructor returns for as long as the context's callbacks exist.
    const auto& callbacks = context.callbacks;
    selectedText_ = new PermissionRow(
        QStringLiteral("Selected Text"),
        QStringLiteral("Read the words you select in another app."), context.tint,
        [&callbacks] { callbacks.allowSelection(); }, &content());
    column().addWidget(selectedText_);
    column().addWidget(divider(&content()));
    screenLookup_ = new PermissionRow(
        QStringLiteral("Screen Lookup"),
        QStringLiteral("Read a still image near your pointer. No audio."), context.tint,
        [&callbacks] { callbacks.allowScreen(); }, &content());
    column().addWidget(screenLookup_);

    back_ = new QPushButton(QStringLiteral("Back to Lookup"), &content());
    styleBordered(*back_, primaryColor(*this));
    connect(back_, &QPushButton::clicked, this, [&callbacks] { callbacks.backToLookup(); });
    // Left alignment keeps the button at its own width instead of filling the column.
    column().addWidget(back_, 0, Qt::AlignLeft);

    // A coarse timer may drift by about 5%, here 50 ms, which does not matter for polling and lets
    // the system group wake-ups.
    refreshTimer_.setInterval(1000);
    refreshTimer_.setTimerType(Qt::CoarseTimer);
    connect(&refreshTimer_, &QTimer::timeout, this,
            [&callbacks] { callbacks.refreshPermissions(); });
}

// Without a shortcut the line is hidden and keeps its old text, which is replaced before it is
// shown again.
void SetupPage::refresh(const PopupModel& model) {
    const auto shortcut = model.shortcut();
    shortcutLine_->setVisible(shortcut.has_value());
    if (shortcut) {
        shortcutLine_->setText(QStringLiteral("Press ") + qtText(title(*shortcut)) +
                               QStringLiteral(" after selecting text or pointing at it."));
    }
    selectedText_->refresh(model.accessibilityAllowed(), model.accessibilityRequested());
    screenLookup_->refresh(model.captureAllowed(), model.captureRequested());
}

// The first poll comes one interval after the page appears, so until then the rows show what the
// last `refresh` gave them.
void SetupPage::showEvent(QShowEvent*) {
    refreshTimer_.start();
}

// Stops the polling while nobody can see the result.
void SetupPage::hideEvent(QHideEvent*) {
    refreshTimer_.stop();
}

} // namespace veltaro
