// The smallest Qt Widgets program that does each tick what the monitor does on the screen: a
// frameless, always-on-top window painting a picture that changes every tick, and, when
// asked, a tray icon whose picture changes every tick. Run beside the monitor by the
// measurement scripts, it shows what any Qt Widgets program costs on a desktop before any
// work of the monitor's own.
//   qt_floor [--wide] [--interval MS] [--tray] [--text] [--first-frame] [--at X,Y]
// --wide: a 1920 x 200 window instead of 160 x 67. --text: every paint writes a line of text
// in the default font, as the monitor's first frame does. --first-frame: prints "first paint after
// N ms" with the time from the process's start to its first paint. --at: the window's place.
// Like the monitor, it runs on Qt's own event loop (QT_NO_GLIB=1, unless already set) and on
// the X11 platform when a display is named.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

struct Choice {
    int width = 160;
    int height = 67;
    int intervalMs = 1000;
    int x = 100;
    int y = 300;
    bool tray = false;
    bool text = false;
    bool firstFrame = false;
};

std::optional<int> WholeNumber(std::string_view text, int lowest) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lowest) {
        return std::nullopt;
    }
    return value;
}

std::optional<Choice> ReadChoice(int argc, char** argv) {
    Choice choice;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--wide") {
            choice.width = 1920;
            choice.height = 200;
        } else if (word == "--tray") {
            choice.tray = true;
        } else if (word == "--text") {
            choice.text = true;
        } else if (word == "--first-frame") {
            choice.firstFrame = true;
        } else if (word == "--interval" && i + 1 < argc) {
            const auto ms = WholeNumber(argv[++i], 1);
            if (!ms) {
                return std::nullopt;
            }
            choice.intervalMs = *ms;
        } else if (word == "--at" && i + 1 < argc) {
            const std::string_view place = argv[++i];
            const auto comma = place.find(',');
            const auto x = WholeNumber(place.substr(0, comma), -100000);
            const auto y = comma != std::string_view::npos
                               ? WholeNumber(place.substr(comma + 1), -100000)
                               : std::nullopt;
            if (!x || !y) {
                return std::nullopt;
            }
            choice.x = *x;
            choice.y = *y;
        } else {
            return std::nullopt;
        }
    }
    return choice;
}

// Milliseconds from the kernel's start of this process (before the libraries were loaded) to
// now. The start is kept in clock ticks since boot, so the figure can be up to one tick
// (10 ms at 100 Hz) too high.
double MsSinceProcessStart() {
    std::ifstream file("/proc/self/stat");
    std::string text;
    std::getline(file, text);
    // The command name may hold spaces and parentheses: the fields after it follow the last
    // ')'. The start time is the 22nd field; the first after the name is the 3rd.
    std::istringstream fields(text.substr(text.rfind(')') + 1));
    std::string skipped;
    for (int field = 3; field < 22; ++field) {
        fields >> skipped;
    }
    unsigned long long startTicks = 0;
    fields >> startTicks;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs =
        static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    return nowMs -
           static_cast<double>(startTicks) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A colour that differs from the previous tick's in every channel.
QRgb TickColour(unsigned tick) {
    return qRgb(static_cast<int>((tick * 37u) & 0xFFu), static_cast<int>((tick * 11u) & 0xFFu),
                static_cast<int>((tick * 5u + 64u) & 0xFFu));
}

class FloorWindow final : public QWidget {
public:
    explicit FloorWindow(const Choice& choice)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
          picture_(choice.width, choice.height, QImage::Format_RGB32), text_(choice.text),
          reportFirstPaint_(choice.firstFrame) {
        setWindowTitle(QStringLiteral("qt_floor"));
        setFixedSize(choice.width, choice.height);
        move(choice.x, choice.y);
        picture_.fill(TickColour(0));
        if (choice.tray) {
            trayPicture_ = QImage(32, 32, QImage::Format_RGB32);
            trayPicture_.fill(TickColour(0));
            tray_ = std::make_unique<QSystemTrayIcon>(QIcon(QPixmap::fromImage(trayPicture_)));
            tray_->show();
        }
        timer_.setInterval(choice.intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
        timer_.start();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.drawImage(0, 0, picture_);
        if (text_) {
            painter.setPen(Qt::white);
            painter.drawText(4, 16, QStringLiteral("...starting..."));
        }
        if (reportFirstPaint_) {
            reportFirstPaint_ = false;
            std::printf("first paint after %.0f ms\n", MsSinceProcessStart());
            std::fflush(stdout);
        }
    }

private:
    void Tick() {
        ++tick_;
        picture_.fill(TickColour(tick_));
        update();
        if (tray_) {
            // A plain icon made from a pixmap each tick.
            trayPicture_.fill(TickColour(tick_ + 128u));
            tray_->setIcon(QIcon(QPixmap::fromImage(trayPicture_)));
        }
    }

    QImage picture_;
    QImage trayPicture_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    QTimer timer_;
    unsigned tick_ = 0;
    bool text_;
    bool reportFirstPaint_;
};

} // namespace

int main(int argc, char** argv) {
    const auto choice = ReadChoice(argc, argv);
    if (!choice) {
        std::fprintf(stderr, "usage: qt_floor [--wide] [--interval MS] [--tray] [--text] "
                             "[--first-frame] [--at X,Y]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
    }
    QApplication app(argc, argv);
    FloorWindow window(*choice);
    window.show();
    return QApplication::exec();
}
