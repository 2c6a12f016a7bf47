// Every caption fits its control in each language, measured with the fonts
// the Qt front end uses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QRegularExpression>

#include "core/headless_platform.h"
#include "offscreen_program.h"
#include "qt/binding.h"
#include "qt/widget_style.h"
#include "finance/table_window.h"
#include "rpn/main_window.h"
#include "shell/program.h"

using namespace nubo;

namespace {

// Room for the text inside the control's frame (and the box of a check box
// or option button).
int textRoom(const Control& c, const QtBinding& binding) {
    int room = binding.toPixels(c.width);
    switch (c.kind) {
    case ControlKind::CommandButton: return room - 4;
    case ControlKind::CheckBox:
    case ControlKind::OptionButton: return room - 20;
    case ControlKind::Frame: return room - 12;
    default: return room;
    }
}

// Why the caption of `c` does not fit, or empty when it does. Labels wrap at
// blanks: each word must fit the width, and the lines the height.
std::string misfit(const Control& c, const QtBinding& binding) {
    QString shown = displayText(c);
    if (c.kind != ControlKind::Label) shown.remove('&');
    if (shown.trimmed().isEmpty()) return {};
    QFontMetrics metrics(toQFont(c.font, binding));
    const int room = textRoom(c, binding);
    if (c.kind == ControlKind::Label) {
        for (const QString& word : shown.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
            if (metrics.horizontalAdvance(word) > room) return "word \"" + word.toStdString() + "\" wider than the label";
        const QRect needed = metrics.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, shown);
        if (needed.height() > binding.toPixels(c.height) + 2)
            return std::to_string(needed.height()) + " px high in " + std::to_string(binding.toPixels(c.height));
        return {};
    }
    for (const QString& line : shown.split('\n'))
        if (metrics.horizontalAdvance(line) > room)
            return std::to_string(metrics.horizontalAdvance(line)) + " px wide in " + std::to_string(room);
    return {};
}

// Texts drawn on a picture box that run past its right edge.
std::vector<std::string> drawnPastEdge(const Control& box, const QtBinding& binding) {
    std::vector<std::string> cut;
    for (const DrawOp& op : box.drawing) {
        if (op.kind != DrawOp::Text) continue;
        QFontMetrics metrics(toQFont(op.font, binding));
        const QString text = QString::fromStdString(op.text);
        const int right = op.x2 > op.x1 ? binding.toPixels(op.x2)
                                        : binding.toPixels(op.x1) + metrics.horizontalAdvance(text);
        if (right > binding.toPixels(box.width)) cut.push_back(op.text);
    }
    return cut;
}

bool hasCaption(ControlKind kind) {
    return kind == ControlKind::CommandButton || kind == ControlKind::Label || kind == ControlKind::CheckBox ||
           kind == ControlKind::OptionButton || kind == ControlKind::Frame;
}

}  // namespace

TEST(CaptionsFit, EveryCaptionOfEveryWindowInEveryLanguage) {
    OffscreenProgram offscreen;
    Program& program = offscreen.program;
    ASSERT_TRUE(program.startUp());
    QtBinding binding(program);
    MainWindow& f = program.mainWindow();
    // A plan and a list of movements for the table window to draw.
    f.state.n = 12;
    f.state.i = 1;
    f.state.PV = 1000;
    f.state.PMT = -88.85;
    f.state.flowDate[1] = 1.012023;
    f.state.flowAmount[1] = -1000;
    f.state.flowDate[2] = 1.012024;
    f.state.flowAmount[2] = 1100;
    for (const char* menu : {"ita", "eng", "deu", "spa"}) {
        f.clickMenu(menu);
        for (int kind : {0, 1}) {
            f.output.tableKind = static_cast<int16_t>(kind);
            program.tableWindow().open();
            for (const std::string& text : drawnPastEdge(program.tableWindow().control("foglio"), binding))
                ADD_FAILURE() << menu << ": table " << kind << " cuts \"" << text << "\"";
        }
        for (Form* form : program.forms()) {
            if (form->name() == "Form2") continue;  // the splash window draws its own picture
            if (!form->loaded()) form->load();
            for (const auto& c : form->controls()) {
                if (!hasCaption(c->kind) || !form->effectivelyVisible(*c) || c->width <= 0) continue;
                std::string why = misfit(*c, binding);
                EXPECT_TRUE(why.empty()) << menu << ": " << form->name() << "." << c->name << "(" << c->index
                                         << ") \"" << c->caption << "\": " << why;
            }
        }
    }
}
