// Draws the window of a screen-reading benchmark scene with Qt Widgets: lines of text, the
// one the user points at among them (in a tinted panel when it has one). Reads one scene a
// line from standard input as JSON (see scene_json.cpp; only its "window" counts here) and
// answers "ready X Y WIDTH HEIGHT" (the line's text box on the screen, in points), or just
// "ready" when the scene's window is not Qt's, once the window is drawn.

#include <QApplication>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

QString sheetFor(const QJsonObject& part) {
    QString sheet = QString("QWidget#main { background: %1; } QLabel { color: %2; font-family: "
                            "'%3'; font-size: %4px; }")
                        .arg(part["background"].toString(), part["foreground"].toString(),
                             part["font"].toString())
                        .arg(part["size"].toInt());
    const QJsonObject panel = part["panel"].toObject();
    if (!panel.isEmpty()) {
        sheet += QString(" QFrame#panel { background: %1; } QFrame#panel QLabel { color: %2; }")
                     .arg(panel["background"].toString(), panel["foreground"].toString());
    }
    return sheet;
}

class SceneWindow : public QWidget {
  public:
    explicit SceneWindow(const QJsonObject& part) {
        setObjectName("main");
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(sheetFor(part));
        const bool rtl = part["rtl"].toBool();
        const int margin = part["margin"].toInt(16);
        auto* layout = new QVBoxLayout(this);
        layout->setSpacing(part["spacing"].toInt(4));
        layout->setContentsMargins(margin, margin, margin, margin);
        // Lines start at the leading side: the right one in a right-to-left window.
        setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        const auto addLine = [&](QBoxLayout* to, const QString& text) {
            auto* label = new QLabel(text);
            label->setTextFormat(Qt::PlainText);
            to->addWidget(label, 0, Qt::AlignLeading);
            return label;
        };
        for (const auto& text : part["above"].toArray()) {
            addLine(layout, text.toString());
        }
        if (part["panel"].toObject().isEmpty()) {
            line_ = addLine(layout, part["line"].toString());
        } else {
            auto* panel = new QFrame;
            panel->setObjectName("panel");
            auto* inside = new QVBoxLayout(panel);
            inside->setContentsMargins(8, 6, 8, 6);
            line_ = addLine(inside, part["line"].toString());
            layout->addWidget(panel);
        }
        for (const auto& text : part["below"].toArray()) {
            addLine(layout, text.toString());
        }
        layout->addStretch();
        resize(part["width"].toInt(), sizeHint().height());
        move(part["x"].toInt(), part["y"].toInt());
    }

    QRect lineBox() const { return QRect(line_->mapToGlobal(QPoint(0, 0)), line_->size()); }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        painted = true;
    }

  public:
    bool painted = false;

  private:
    QLabel* line_ = nullptr;
};

void answer(const QString& text) {
    std::cout << text.toStdString() << std::endl;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    std::unique_ptr<SceneWindow> window;
    QTimer poll;
    const auto show = [&](const std::string& line) {
        const QJsonObject scene = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        window.reset();
        const QJsonObject part = scene["window"].toObject();
        if (part.isEmpty()) {
            answer("ready");
            return;
        }
        window = std::make_unique<SceneWindow>(part);
        window->show();
        poll.start(10);
    };
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window->painted || !window->windowHandle() || !window->windowHandle()->isExposed()) {
            return;
        }
        poll.stop();
        const QRect box = window->lineBox();
        answer(QString("ready %1 %2 %3 %4")
                   .arg(box.x())
                   .arg(box.y())
                   .arg(box.width())
                   .arg(box.height()));
    });
    // Lines are read from the descriptor itself: a buffered stream would take several scenes
    // at once and leave the notifier silent about them.
    QSocketNotifier input(0, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t got = read(0, buffer, sizeof buffer);
        if (got <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            show(line);
        }
    });
    return app.exec();
}
