/*
 * Carries what the user types into the model's query and hands that query to the search callback
 * on Return or "Look Up". The text travels both ways: an edit writes to the model, and `refresh`
 * copies the model's query into the field and sets the state of the two buttons from it. The
 * widget draws the rounded background and the magnifier itself, beneath its child widgets.
 */
#include "ui/search_bar.h"

#include "core/trim.h"
#include "ui/decorative_image.h"
#include "ui/style.h"
#include "ui/symbols.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPushButton>

namespace veltaro {

namespace {
// The rounded field sits inside the bar with this margin on the left, right and bottom.
constexpr int outerMargin = 17;
constexpr int bottomMargin = 11;
} // namespace

// The connections keep references to `model` and `callbacks`, so both must outlive the bar.
SearchBar::SearchBar(PopupModel& model, const PopupCallbacks& callbacks, QColor tint,
                     QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    // Insets are measured from the painted field, not from the widget: the left one is 17 + 11 =
    // 28, the right 17 + 5 = 22 and the bottom 11 + 5 = 16.
    layout->setContentsMargins(outerMargin + 11, 5, outerMargin + 5, bottomMargin + 5);
    layout->setSpacing(9);

    magnifier_ = std::make_unique<DecorativeImage>(
        symbolIcon(QStringLiteral("magnifyingglass"), secondaryColor(*this), 14).pixmap(14, 14),
        *layout);

    field_ = new QLineEdit(this);
    field_->setPlaceholderText(QStringLiteral("Verse or hadith reference"));
    field_->setAccessibleName(QStringLiteral("Verse or hadith reference"));
    field_->setFrame(false);
    field_->setFont(styledFont(TextStyle::body));
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    // Dimmer than typed text in every style: some dark styles give the placeholder the text
    // colour itself.
    QPalette palette = field_->palette();
    palette.setColor(QPalette::PlaceholderText, withOpacity(primaryColor(*this), 0.45));
    field_->setPalette(palette);
    // `textEdited` fires for the user's edits but not for `setText`, so `refresh` can fill the
    // field without writing back to the model.
    connect(field_, &QLineEdit::textEdited, this,
            [&model](const QString& text) { model.setQuery(text.toStdString()); });
    connect(field_, &QLineEdit::returnPressed, this,
            [&model, &callbacks] { callbacks.search(model.query()); });
    layout->addWidget(field_, 1);

    clear_ = new QPushButton(this);
    stylePlain(*clear_);
    clear_->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill"), secondaryColor(*this), 14));
    clear_->setIconSize(QSize(14, 14));
    clear_->setAccessibleName(QStringLiteral("Clear search"));
    // A click must not take the keyboard focus away from the field.
    clear_->setFocusPolicy(Qt::NoFocus);
    connect(clear_, &QPushButton::clicked, this, [this, &model] {
        model.setQuery({});
        field_->setFocus(Qt::OtherFocusReason);
    });
    layout->addWidget(clear_);

    lookUp_ = new QPushButton(QStringLiteral("Look Up"), this);
    styleBordered(*lookUp_, tint);
    connect(lookUp_, &QPushButton::clicked, this,
            [&model, &callbacks] { callbacks.search(model.query()); });
    layout->addWidget(lookUp_);
}

// Defined here because `unique_ptr` needs the complete `DecorativeImage` to delete it, and the
// header only declares that class.
SearchBar::~SearchBar() = default;

void SearchBar::refresh(const PopupModel& model) {
    const QString query = qtText(model.query());
    // Setting an equal text would move the cursor to the end while the user types.
    if (field_->text() != query) {
        field_->setText(query);
    }
    // Blank input separates the two buttons: a query of two spaces can be cleared but not looked
    // up.
    clear_->setVisible(!model.query().empty());
    lookUp_->setEnabled(!trimmed(model.query()).empty());
}

void SearchBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The top has no margin, so in a bar 400 wide and 50 high the field covers x from 17 to 383
    // and y from 0 to 39.
    const QRectF field = QRectF(rect()).adjusted(outerMargin, 0, -outerMargin, -bottomMargin);
    QPainterPath path;
    path.addRoundedRect(field, 9, 9);
    painter.fillPath(path, withOpacity(primaryColor(*this), 0.055));
    // Painted after the fill, so that the background does not tint it.
    magnifier_->paint(painter);
}

} // namespace veltaro
