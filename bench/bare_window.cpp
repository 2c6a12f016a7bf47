// bare_window: the baseline for bench/startup.py. A plain Qt Widgets window with
// as many widgets and menu items as nubo's main window, and the same NUBO_BENCH
// hook, so the difference in start-up time and memory is what nubo adds on top.
#include "app/paint_probe.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int clientWidth = 292;
constexpr int clientHeight = 398;

// Widget counts and menu sizes of nubo's main window.
constexpr int buttonCount = 155;
constexpr int labelCount = 23;
constexpr int lineEditCount = 11;
constexpr int plainWidgetCount = 4;
constexpr int menuSizes[] = {5, 5, 5, 5, 4, 4};  // 28 items in 6 menus

// Places widgets row by row in cells of the client area; past the bottom it
// wraps to the top again, so later widgets overlap earlier ones.
class Placer {
public:
    void place(QWidget* w, int width, int height) {
        if (x_ + width > clientWidth) {
            x_ = 0;
            y_ += height + 2;
        }
        if (y_ + height > clientHeight) y_ = 0;
        w->setGeometry(x_, y_, width, height);
        x_ += width + 2;
    }

private:
    int x_ = 0;
    int y_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    QMainWindow window;
    window.setWindowTitle("bare_window");
    int item = 0;
    for (int m = 0; m < static_cast<int>(std::size(menuSizes)); ++m) {
        QMenu* menu = window.menuBar()->addMenu(QString("Menu &%1").arg(m + 1));
        for (int i = 0; i < menuSizes[m]; ++i) menu->addAction(QString("Item %1").arg(++item));
    }

    auto* client = new QWidget;
    Placer placer;
    for (int i = 0; i < plainWidgetCount; ++i) placer.place(new QWidget(client), 70, 24);
    for (int i = 0; i < lineEditCount; ++i) {
        auto* edit = new QLineEdit(QString::number(i * 12.5), client);
        placer.place(edit, 94, 22);
    }
    for (int i = 0; i < labelCount; ++i) placer.place(new QLabel(QString("L%1").arg(i), client), 46, 18);
    for (int i = 0; i < buttonCount; ++i) placer.place(new QPushButton(QString("B%1").arg(i), client), 40, 24);
    client->setFixedSize(clientWidth, clientHeight);
    window.setCentralWidget(client);
    window.setFixedSize(clientWidth, clientHeight + window.menuBar()->sizeHint().height());

    nubo::PaintProbe probe;
    if (!qEnvironmentVariableIsEmpty("NUBO_BENCH")) window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
