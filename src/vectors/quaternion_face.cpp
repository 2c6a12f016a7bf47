// The quaternion face of the vector window: its frames, keys and arithmetic.
#include <cmath>

#include "core/runtime_errors.h"
#include "shell/program.h"
#include "vectors/vector_window.h"

namespace nubo {

namespace {
// Same colours as the vector face: the level 0 row is tinted so it stands out from levels 1 to 3.
constexpr Colour white = 0x00FFFFFF, levelZeroColour = 0x00C0FFFF;
constexpr int frameLeft = 60, frameWidth = 4680, keypadHeight = 2480;
// Left edges of the s, x, y and z columns, 1125 apart, which leaves 60 between columns of width
// 1065.
constexpr int partLeft[4] = {120, 1245, 2370, 3495};
constexpr int partWidth = 1065, boxHeight = 315, keyHeight = 315;
// Both arrays are ordered by column; each stackRows name is a control array indexed by stack
// level.
const char* const entryBoxes[4] = {"sreal", "svettx", "svetty", "svettz"};
const char* const stackRows[4] = {"stacre", "stacvex", "stacvey", "stacvez"};
}  // namespace

void VectorWindow::buildQuaternionFace() {
    // Both quaternion frames start hidden; applyQuaternionMode shows them in place of Frame1 and
    // Frame2.
    add(ControlKind::Frame, "Frame4", -1, frameLeft, 0, frameWidth, 1380).visible = false;
    for (int level = 3; level >= 0; --level)
        for (int p = 0; p < 4; ++p) {
            // Level 3 is drawn at the top: top = 150 + (3 - level) * 300 gives 150 for level 3 and
            // 1050 for level 0.
            Control& row = add(ControlKind::Label, stackRows[p], level, partLeft[p], 150 + (3 - level) * 300, partWidth,
                               285, "", "Frame4");
            row.border = true;
            row.alignment = Alignment::Right;
            row.backColour = level == 0 ? levelZeroColour : white;
            row.foreColour = 0;
        }

    add(ControlKind::Frame, "Frame5", -1, frameLeft, keypadTop, frameWidth, keypadHeight).visible = false;
    const std::pair<const char*, const char*> labels[4] = {
        {"Label8", "s"}, {"Label15", "x / i"}, {"Label14", "y / j"}, {"Label13", "z / k"}};
    for (int p = 0; p < 4; ++p) {
        add(ControlKind::Label, labels[p].first, -1, partLeft[p], 90, partWidth, 240, labels[p].second, "Frame5")
            .alignment = Alignment::Center;
        Control& box = add(ControlKind::TextBox, entryBoxes[p], -1, partLeft[p], 330, partWidth, boxHeight, "", "Frame5");
        box.alignment = Alignment::Right;
        box.backColour = white;
        box.foreColour = 0;
        // Registered after the vector window's three boxes, these become fields 3 to 6, the
        // numbers used by showQuaternionEntry, q_canc and currentRecords; build must therefore run
        // before this method.
        fields_.add(entryBoxes[p], -1, &entryQuaternion[static_cast<std::size_t>(p)]);
    }
    addKeys(*this, "Frame5", keyHeight, {
        {"q_entra", 120, 750, 1065, "ENTRA"}, {"q_su", 1245, 750, 510, "&su"},     {"q_giu", 1800, 750, 525, "&gi\u00F9"},
        {"q_xy", 2370, 750, 510, "&x_y"},     {"q_ult", 2925, 750, 510, "&ult"},   {"q_canc", 3495, 750, 1065, "&Canc"},
        {"q_add", 120, 1110, 705, "&+"},      {"q_sot", 870, 1110, 705, "&-"},     {"q_mol", 1620, 1110, 705, "&*"},
        {"q_div", 2370, 1110, 705, "&/"},     {"q_inv", 3120, 1110, 705, "in&v"},  {"q_scal", 3855, 1110, 705, "."},
        {"vettor", 120, 1470, 1440, "Vettori"}, {"q_esci", 3120, 1470, 1440, "&esci"},
    });
    // These flags make setTip add {enter} and {esc} to the two keys' tooltips.
    control("q_entra").isDefault = true;
    control("q_esci").isCancel = true;
}

void VectorWindow::wireQuaternionFace() {
    // Each wrapped key plays the key sound, runs its action and then hands the focus back to the s
    // box.
    auto keyThen = [this](auto action) {
        return [this, action](Event&) {
            key();
            action();
            focusEntry();
        };
    };
    // Lift: the entry goes to level 0, levels 0 to 2 move up and the old level 3 is lost; the
    // entry keeps its value.
    on(EventType::Click, "q_entra", keyThen([this] {
           quaternionStack = {entryQuaternion, quaternionStack[0], quaternionStack[1], quaternionStack[2]};
           showQuaternionEntry();
           showQuaternionStack();
       }));
    // The value of level 0 after "up" is the entry, as after ENTER; only the boxes are not rewritten.
    on(EventType::Click, "q_su", keyThen([this] {
           quaternionStack = {entryQuaternion, quaternionStack[0], quaternionStack[1], quaternionStack[2]};
           showQuaternionStack();
       }));
    // Roll down: level 0 comes into the entry and the entry goes to level 3, so five presses bring
    // every value back to where it started.
    on(EventType::Click, "q_giu", keyThen([this] {
           const Quaternion oldLevel0 = quaternionStack[0];
           quaternionStack = {quaternionStack[1], quaternionStack[2], quaternionStack[3], entryQuaternion};
           entryQuaternion = oldLevel0;
           showQuaternionEntry();
           showQuaternionStack();
       }));
    // The entry before the swap becomes last x, so the ult key can bring it back.
    on(EventType::Click, "q_xy", keyThen([this] {
           quaternionLastX = entryQuaternion;
           std::swap(entryQuaternion, quaternionStack[0]);
           showQuaternionEntry();
           showQuaternionStack();
       }));
    on(EventType::Click, "q_ult", keyThen([this] {
           entryQuaternion = quaternionLastX;
           showQuaternionEntry();
       }));
    // Only the four entry fields are cleared; the stack and last x keep their values.
    on(EventType::Click, "q_canc", keyThen([this] {
           for (int f = 3; f < 7; ++f) fields_.clear(f);
       }));
    // Each operation takes stack level 0 as L and the entry as E.
    on(EventType::Click, "q_add", keyThen([this] { quaternionOperation(QuaternionOp::Add); }));
    on(EventType::Click, "q_sot", keyThen([this] { quaternionOperation(QuaternionOp::Subtract); }));
    on(EventType::Click, "q_mol", keyThen([this] { quaternionOperation(QuaternionOp::Multiply); }));
    on(EventType::Click, "q_div", keyThen([this] { quaternionOperation(QuaternionOp::Divide); }));
    on(EventType::Click, "q_scal", keyThen([this] { quaternionOperation(QuaternionOp::Scalar); }));
    on(EventType::Click, "q_inv", keyThen([this] { quaternionInverse(); }));
    // No focus call here, since the window is unloading.
    on(EventType::Click, "q_esci", [this](Event&) {
        key();
        unload();
    });
    // Returns to the vector face; applyQuaternionMode moves the focus itself once the window is
    // shown.
    on(EventType::Click, "vettor", [this](Event&) {
        key();
        applyQuaternionMode(false);
    });
}

// The flag set here is what Unload writes as "quat"; the vector face's caption comes from text
// 28011, while the quaternion caption is fixed.
void VectorWindow::applyQuaternionMode(bool on) {
    quaternionMode_ = on;
    caption = on ? "Quaternions" : program_.text(28011);
    control("Frame1").visible = !on;
    control("Frame2").visible = !on;
    control("Frame4").visible = on;
    control("Frame5").visible = on;
    // At load the focus waits until the boxes show their texts.
    if (shown) focusEntry();
}

void VectorWindow::showQuaternionEntry() {
    for (int f = 3; f < 7; ++f) fields_.show(f);
}

void VectorWindow::showQuaternionStack() {
    for (int level = 0; level < 4; ++level) showQuaternionLevel(level);
}

void VectorWindow::showQuaternionLevel(int level) {
    // Each column's row at index level receives its formatted component.
    for (std::size_t p = 0; p < 4; ++p)
        control(stackRows[p], level).caption = fields_.format(quaternionStack[static_cast<std::size_t>(level)][p]);
}

// The result replaces level 0 and the entry instead of popping the stack: with L=(1,2,0,0) and
// E=(3,0,1,0), Add leaves (4,2,1,0) in both. On division by zero or a non-finite result the error
// is reported and nothing changes.
void VectorWindow::quaternionOperation(QuaternionOp op) {
    const Quaternion& e = entryQuaternion;
    const Quaternion& l = quaternionStack[0];
    Quaternion result{};
    switch (op) {
    case QuaternionOp::Add: result = addQuaternions(l, e); break;
    case QuaternionOp::Subtract: result = subtractQuaternions(l, e); break;
    // Multiply gives E·L, while Divide gives L·E⁻¹; quaternion products do not commute, so
    // swapping arguments here changes the result.
    case QuaternionOp::Multiply: result = multiplyQuaternions(e, l); break;
    // The dot product fills the scalar part and the vector part is set to 0.
    case QuaternionOp::Scalar: result = {quaternionDot(l, e), 0, 0, 0}; break;
    case QuaternionOp::Divide: {
        const std::optional<Quaternion> quotient = divideQuaternions(l, e);
        if (!quotient) return fields_.reportRuntimeError(runtime::divisionByZero);
        result = *quotient;
        break;
    }
    }
    if (!isFinite(result)) return fields_.reportRuntimeError(runtime::overflow);
    // Last x is written only after every check has passed.
    quaternionLastX = entryQuaternion;
    quaternionStack[0] = result;
    entryQuaternion = result;
    showQuaternionEntry();
    // Only level 0 changed, so the other three rows are not redrawn.
    showQuaternionLevel(0);
}

// Works on the entry alone: the stack is untouched and last x takes the old entry.
void VectorWindow::quaternionInverse() {
    const std::optional<Quaternion> inverse = inverseQuaternion(entryQuaternion);
    if (!inverse) return fields_.reportRuntimeError(runtime::divisionByZero);
    if (!isFinite(*inverse)) return fields_.reportRuntimeError(runtime::overflow);
    quaternionLastX = entryQuaternion;
    entryQuaternion = *inverse;
    showQuaternionEntry();
}

}  // namespace nubo
