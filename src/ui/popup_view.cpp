#include "ui/popup_view.h"

#include "ui/popup_header.h"
#include "ui/search_bar.h"
#include "ui/style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace veltaro {

namespace {

// Holds the page at the top of the space below the search bar. A page taller than that
// space is cut at the bottom rather than squeezed, so the card keeps its shape and the
// lines of text their spacing.
class PageHost : public QWidget {
  public:
    using QWidget::QWidget;

    void setPage(PopupPage* page) {
        page_ = page;
        page_->setParent(this);
        place();
        page_->show();
    }

  protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) {
            place();
        }
        return QWidget::event(event);
    }

  private:
    void place() {
        if (!page_) {
            return;
        }
        int height = this->height();
        if (!page_->scrolls()) {
            const int natural = page_->hasHeightForWidth() ? page_->heightForWidth(width())
                                                           : page_->sizeHint().height();
            height = std::max(height, natural);
        }
        page_->setGeometry(0, 0, width(), height);
    }

    QPointer<PopupPage> page_;
};

} // namespace

PopupView::PopupView(PopupModel& model, PopupCallbacks callbacks, QColor tint,
                     ResultServices services, QWidget* parent)
    : QWidget(parent), model_(model),
      callbacks_(std::move(callbacks)), context_{model, callbacks_, tint, services},
      focusSearch_(model.focusSearch()) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    header_ = new PopupHeader(
        tint, [this] { callbacks_.close(); }, this);
    layout->addWidget(header_);
    searchBar_ = new SearchBar(model_, callbacks_, tint, this);
    layout->addWidget(searchBar_);
    searchDivider_ = new QWidget(this);
    auto* dividerLayout = new QHBoxLayout(searchDivider_);
    dividerLayout->setContentsMargins(17, 0, 17, 0);
    dividerLayout->addWidget(divider(searchDivider_));
    layout->addWidget(searchDivider_);
    pageHost_ = new PageHost(this);
    pageHost_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    layout->addWidget(pageHost_, 1);

    // Escape closes the popup on every page, also while the search field is being edited.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { callbacks_.close(); });

    subscription_ = model_.subscribe([this] { refresh(); });
    refresh();
}

PopupView::~PopupView() {
    model_.unsubscribe(subscription_);
}

void PopupView::refresh() {
    const State& state = model_.state();
    if (state.index() != pageKind_) {
        if (page_) {
            // The page may be the one whose button changed the state: it goes once its
            // signal has returned.
            page_->hide();
            page_->deleteLater();
        }
        page_ = createPage(state, context_, pageHost_);
        pageKind_ = state.index();
        static_cast<PageHost*>(pageHost_)->setPage(page_);
    }
    const bool searching = showsSearchBar(state);
    searchBar_->setVisible(searching);
    searchDivider_->setVisible(searching);
    header_->refresh(model_);
    searchBar_->refresh(model_);
    page_->refresh(model_);
    if (model_.focusSearch() != focusSearch_) {
        focusSearch_ = model_.focusSearch();
        applyFocus(focusSearch_);
    }
}

void PopupView::applyFocus(bool focused) {
    QLineEdit* field = searchBar_->field();
    if (focused) {
        field->setFocus(Qt::OtherFocusReason);
    } else {
        field->clearFocus();
    }
}

void PopupView::showEvent(QShowEvent*) {
    applyFocus(model_.focusSearch());
}

void PopupView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(card, cardCornerRadius, cardCornerRadius);
    // Opaque: without a blur behind it, the lines of the window below would show through.
    QColor material = palette().color(QPalette::Window);
    material.setAlpha(255);
    painter.fillPath(path, material);
    painter.setPen(QPen(withOpacity(primaryColor(*this), 0.13), 1));
    painter.drawPath(path);
}

} // namespace veltaro
