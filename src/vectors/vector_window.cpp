/*
 * Runs the vector window: an entry vector and a four-level stack driven by RPN keys, shown in
 * cartesian or spherical form with angles in degrees or radians, with an optional
 * degrees-minutes-seconds view of the two angles and a quaternion face built on the same window.
 * fields_ ties the entry boxes to the stored doubles. Stored vectors are always in the current
 * form and unit, so changing either converts entry, last x and stack together or not at all. Load
 * resets everything and then restores saved records; Activate follows the calculator's angle unit;
 * Unload saves place, flags and records.
 */
#include "vectors/vector_window.h"

#include <cmath>
#include <functional>

#include "core/numfmt.h"
#include "core/runtime_errors.h"
#include "matrices/window_records.h"
#include "complex/tool_numbers.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {
// Colours match the quaternion face; the level 0 row gets the tinted background.
constexpr Colour white = 0x00FFFFFF, levelZeroColour = 0x00C0FFFF;
constexpr int frameLeft = 60, frameWidth = 4680, stackFrameHeight = 1380, keypadHeight = 2480;
// Column left edges 1500 apart, leaving 60 between columns of width 1440.
constexpr int columnLeft[3] = {120, 1620, 3120};
constexpr int columnWidth = 1440, boxHeight = 315, rowHeight = 285, keyHeight = 315;
const char* const entryBoxes[3] = {"vettx", "vetty", "vettz"};
const char* const stackRows[3] = {"stacvx", "stacvy", "stacvz"};
const char* const cartesianLabels[3] = {"x / i", "y / j", "z / k"};
const char* const sphericalLabels[3] = {"R", "\u00DF", "\u00F8"};
// The DMS boxes of the azimuth (group 0) and the polar angle (group 1).
const char* const dmsBoxes[2][3] = {{"grad1", "prim1", "sec1"}, {"grad2", "prim2", "sec2"}};
// Mark labels of the DMS boxes, in the same group and position order as dmsBoxes.
const char* const dmsLabels[2][3] = {{"Label4", "Label6", "Label7"}, {"Label9", "Label10", "Label11"}};
// Rounding added before the seconds are cut: the polar angle's is coarser.
constexpr double minuteRound = 5e-13, secondRound[2] = {5e-11, 5e-9};

// Degrees, minutes and seconds are whole numbers: shown plainly, without the decimals setting.
std::string wholeNumberText(double value) {
    // A leading space in numberToText's result is dropped, so the box starts with the digits.
    std::string text = numberToText(value);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return text;
}

// Returns the control, so it can be styled in the same expression that adds it.
Control& styledRow(Control& c, bool levelZero) {
    c.border = true;
    c.alignment = Alignment::Right;
    c.backColour = levelZero ? levelZeroColour : white;
    c.foreColour = 0;
    return c;
}
}  // namespace

// fields_ is built here with *this, before any control exists; the controls are added on the first
// load.
VectorWindow::VectorWindow(Program& program) : Form("Form36"), program_(program), fields_(*this, program) {
    caption = "Vettori";
    minButton = true;
    showInTaskbar = false;
    // Order matters: build registers fields 0 to 2 before buildQuaternionFace registers 3 to 6,
    // and both faces must exist before wire and wireQuaternionFace attach handlers to their
    // controls.
    buildWhenFirstLoaded([this] {
        build();
        buildQuaternionFace();
        wire();
        wireQuaternionFace();
    });
}

void VectorWindow::build() {
    menuBar = {MenuItem{"ingombro", "&ingombro", false, false, "", true, true, {}}, NumberFields::clipboardMenu()};
    // Frame width, its margin on both sides and the two window borders.
    width = frameLeft * 2 + frameWidth + 2 * borderTwips;
    height = fullHeight;

    add(ControlKind::Frame, "Frame1", -1, frameLeft, 0, frameWidth, stackFrameHeight);
    // Same layout as the quaternion rows: level 3 on top and level 0 at the bottom, in the tinted
    // colour.
    for (int level = 3; level >= 0; --level)
        for (int c = 0; c < 3; ++c)
            styledRow(add(ControlKind::Label, stackRows[c], level, columnLeft[c], 150 + (3 - level) * 300, columnWidth,
                          rowHeight, "", "Frame1"),
                      level == 0);

    add(ControlKind::Frame, "Frame2", -1, frameLeft, keypadTop, frameWidth, keypadHeight);
    for (int c = 0; c < 3; ++c) {
        Control& label = add(ControlKind::Label, "Label" + std::to_string(1 + c), -1, columnLeft[c], 90, columnWidth,
                             240, cartesianLabels[c], "Frame2");
        label.alignment = Alignment::Center;
        // The entry boxes are element 1 of their control arrays; focusEntry, applyVisibility,
        // currentRecords and restoreRecords all use that index.
        Control& box = add(ControlKind::TextBox, entryBoxes[c], 1, columnLeft[c], 330, columnWidth, boxHeight, "",
                           "Frame2");
        box.alignment = Alignment::Right;
        box.backColour = white;
        box.foreColour = 0;
        // Fields 0, 1 and 2 hold x, y and z, or in spherical form R, the azimuth and the polar
        // angle.
        fields_.add(entryBoxes[c], 1, &entryVector[static_cast<std::size_t>(c)]);
    }
    // Degrees, minutes and seconds in place of the two angle boxes.
    const char* const marks[3] = {"\u00B0", "'", "\""};
    const int dmsOffset[3] = {0, 510, 1020}, dmsBoxWidth[3] = {420, 330, 330};
    for (int g = 0; g < 2; ++g)
        for (int k = 0; k < 3; ++k) {
            // Group 0 overlays the y column and group 1 the z column: degrees at the column's
            // edge, minutes 510 and seconds 1020 to its right, each mark label 15 past its box.
            const int left = columnLeft[g + 1] + dmsOffset[k];
            Control& box = add(ControlKind::TextBox, dmsBoxes[g][k], -1, left, 330, dmsBoxWidth[k], boxHeight, "",
                               "Frame2");
            box.alignment = Alignment::Right;
            box.backColour = white;
            box.foreColour = 0;
            box.visible = false;
            add(ControlKind::Label, dmsLabels[g][k], -1, left + dmsBoxWidth[k] + 15, 330, 75, boxHeight, marks[k],
                "Frame2")
                .visible = false;
        }

    add(ControlKind::Frame, "Frame3", -1, 120, 720, 2220, 570, "", "Frame2");
    add(ControlKind::OptionButton, "Option1", -1, 90, 210, 1020, 285, "&polari", "Frame3");
    // Cartesian form and degrees are the choices shown at first.
    add(ControlKind::OptionButton, "Option2", -1, 1110, 210, 1080, 285, "car&tesiane", "Frame3").value = 1;
    add(ControlKind::Frame, "Frame6", -1, 2400, 720, 2160, 570, "", "Frame2");
    add(ControlKind::OptionButton, "grad_v", -1, 90, 210, 960, 285, "&gradi", "Frame6").value = 1;
    add(ControlKind::OptionButton, "radian_v", -1, 1050, 210, 1080, 285, "&radianti", "Frame6");
    // The unit buttons and the DMS check start disabled; applyFormLabels enables them when the
    // form and unit allow.
    control("grad_v").enabled = false;
    control("radian_v").enabled = false;
    add(ControlKind::CheckBox, "Check1", -1, 120, 1350, 720, 285, "\u00B0 ' \"", "Frame2").enabled = false;

    addKeys(*this, "Frame2", keyHeight, {
        {"quater", 3120, 1350, 1440, "Quaternion"}, {"entra", 120, 1710, 1440, "ENTRA"},
        {"su", 1620, 1710, 705, "&su"},              {"giu", 2370, 1710, 705, "&gi\u00F9"},
        {"x_y_z", 3120, 1710, 705, "&x_y"},          {"ultimo", 3855, 1710, 705, "u&lt"},
        {"piu", 120, 2070, 705, "&+"},               {"meno", 870, 2070, 705, "&-"},
        {"scalare", 1620, 2070, 705, "&X"},          {"esterno", 2370, 2070, 705, "&/\\"},
        {"cancell", 3120, 2070, 705, "&Canc"},       {"esci", 3855, 2070, 705, "&esci"},
    });
    control("entra").isDefault = true;
    control("esci").isCancel = true;
}

void VectorWindow::wire() {
    // Order matters: face and compact size first, then every value is zeroed and drawn, and only
    // then replaced by saved records, so a failed read leaves a window of zeros.
    on(EventType::Load, "", [this](Event&) {
        applyCompact(program_.placement().readFlag("piccomv", false));
        applyQuaternionMode(program_.placement().readFlag("quat", false));
        // Without "&Salva in uscita" a window opened again starts from zero, as at the first opening.
        entryVector = vectorLastX = Vector3{};
        vectorStack.fill(Vector3{});
        entryQuaternion = quaternionLastX = Quaternion{};
        quaternionStack.fill(Quaternion{});
        dmsEdited_ = {};
        // The calculator's unit is followed at each activation.
        applyFormLabels();
        applyVisibility();
        showEntry();
        showStack();
        showQuaternionEntry();
        showQuaternionStack();
        if (program_.saveOnExit()) restoreRecords();
        // The entry takes the focus once it shows its text, so that the text is selected.
        focusEntry();
    });
    // setRadians returns early when the unit has not changed, so activating the window does not
    // redraw a box being typed.
    on(EventType::Activate, "", [this](Event&) {
        program_.applyAlwaysOnTop(*this);
        captions();
        setRadians(program_.mainWindow().state.radiansMode != 0);
    });
    // completeFocused runs before any place, flag or record is written.
    on(EventType::Unload, "", [this](Event&) {
        fields_.completeFocused();
        // A window squeezed to its title has no place worth keeping.
        if (height > 500) program_.placement().writePlace(*this);
        program_.placement().writeFlag("piccomv", compact_);
        // The Load handler reads both flags back under the same names.
        program_.placement().writeFlag("quat", quaternionMode_);
        if (program_.saveOnExit()) writeWindowRecords(program_, vectorFileName, currentRecords());
    });
    onMenu("ingombro", [this](Event&) { applyCompact(!compact_); });

    on(EventType::Click, "Option1", [this](Event&) { setSpherical(true); });
    on(EventType::Click, "Option2", [this](Event&) { setSpherical(false); });
    // The calculator receives radians_, not the clicked choice, so when conversion is refused it
    // keeps the unit still in use.
    on(EventType::Click, "grad_v", [this](Event&) {
        setRadians(false);
        program_.mainWindow().setRadiansMode(radians_);
    });
    on(EventType::Click, "radian_v", [this](Event&) {
        setRadians(true);
        program_.mainWindow().setRadiansMode(radians_);
    });
    on(EventType::Click, "Check1", [this](Event&) { applyVisibility(); });

    // Fields 1 and 2 hold the azimuth and polar angle, which the DMS boxes show again.
    fields_.afterRead = [this](int field) {
        if (field == 1 || field == 2) showDmsGroups();
    };
    for (int g = 0; g < 2; ++g)
        for (int k = 0; k < 3; ++k) {
            // Only typing marks a group edited: writes by showDmsGroups and cancell set
            // writingDms_, and restoreRecords sets loading.
            on(EventType::Change, dmsBoxes[g][k], [this, g](Event&) {
                if (!writingDms_ && !fields_.loading) dmsEdited_[static_cast<std::size_t>(g)] = true;
            });
            // Leaving any box of a group reads the whole group, which returns at once if nothing
            // was typed.
            on(EventType::LostFocus, dmsBoxes[g][k], [this, g](Event&) { readDmsGroup(g); });
            on(EventType::GotFocus, dmsBoxes[g][k], [this, g, k](Event&) {
                Control& box = control(dmsBoxes[g][k]);
                box.selStart = 0;
                // Selects the whole text as the box takes the focus.
                box.selLength = static_cast<int>(box.caption.size());
            });
        }

    // Lift that keeps the entry: levels 0 to 2 move to 1 to 3, level 3 is lost and level 0 takes
    // the entry; unlike su, the entry boxes are rewritten.
    on(EventType::Click, "entra", [this](Event&) {
        key();
        vectorStack = {vectorStack[0], vectorStack[0], vectorStack[1], vectorStack[2]};
        vectorStack[0] = entryVector;
        showEntry();
        showStack();
        focusEntry();
    });
    on(EventType::Click, "su", [this](Event&) {
        key();
        vectorStack = {entryVector, vectorStack[0], vectorStack[1], vectorStack[2]};
        showStack();
        focusEntry();
    });
    // Roll down: level 0 comes into the entry and the entry goes to level 3.
    on(EventType::Click, "giu", [this](Event&) {
        key();
        const Vector3 oldLevel0 = vectorStack[0];
        vectorStack = {vectorStack[1], vectorStack[2], vectorStack[3], entryVector};
        entryVector = oldLevel0;
        showEntry();
        showStack();
        focusEntry();
    });
    // The entry before the swap becomes last x for the ultimo key.
    on(EventType::Click, "x_y_z", [this](Event&) {
        key();
        vectorLastX = entryVector;
        std::swap(entryVector, vectorStack[0]);
        showEntry();
        showStack();
        focusEntry();
    });
    on(EventType::Click, "ultimo", [this](Event&) {
        key();
        entryVector = vectorLastX;
        showEntry();
        focusEntry();
    });
    // Clears the three entry fields and empties the six DMS boxes under writingDms_, so their
    // Change events do not mark them edited; the stack and last x stay.
    on(EventType::Click, "cancell", [this](Event&) {
        key();
        for (int f = 0; f < 3; ++f) fields_.clear(f);
        writingDms_ = true;
        for (const auto& group : dmsBoxes)
            for (const char* name : group) setText(control(name), "");
        writingDms_ = false;
        focusEntry();
    });
    on(EventType::Click, "piu", [this](Event&) { vectorOperation(VectorOp::Add); });
    on(EventType::Click, "meno", [this](Event&) { vectorOperation(VectorOp::Subtract); });
    on(EventType::Click, "scalare", [this](Event&) { vectorOperation(VectorOp::Scalar); });
    on(EventType::Click, "esterno", [this](Event&) { vectorOperation(VectorOp::Cross); });
    on(EventType::Click, "esci", [this](Event&) {
        program_.playKeySound();
        unload();
    });
    on(EventType::Click, "quater", [this](Event&) {
        program_.playKeySound();
        applyQuaternionMode(true);
    });

    // Three callbacks: the values to copy, one row from the face on show; how many values a paste
    // expects, 4 on the quaternion face and 3 otherwise; and where pasted values go, from the
    // first component on, followed by a redraw of the entry.
    fields_.wireClipboard(
        [this] {
            if (quaternionMode_)
                return std::vector<std::vector<double>>{{entryQuaternion.begin(), entryQuaternion.end()}};
            return std::vector<std::vector<double>>{{entryVector.begin(), entryVector.end()}};
        },
        [this] { return std::size_t{quaternionMode_ ? 4u : 3u}; },
        [this](const std::vector<double>& values) {
            if (quaternionMode_) {
                std::copy(values.begin(), values.end(), entryQuaternion.begin());
                showQuaternionEntry();
            } else {
                std::copy(values.begin(), values.end(), entryVector.begin());
                showEntry();
            }
        });
}

void VectorWindow::open() { openToolWindow(*this, program_); }

// Some quaternion keys reuse their vector counterparts' text ids, as q_su and su both use 10001.
void VectorWindow::captions() {
    const std::pair<const char*, int> texts[] = {
        {"giu", 10000},    {"su", 10001},      {"cancell", 10002}, {"Option1", 10003}, {"Option2", 10004},
        {"entra", 10005},  {"esci", 10006},    {"grad_v", 10007},  {"radian_v", 10008}, {"q_su", 10001},
        {"q_giu", 10000},  {"q_ult", 10018},   {"q_entra", 10005}, {"q_esci", 10019}};
    for (auto [name, id] : texts) control(name).caption = program_.text(id);
    menu("ingombro").caption = program_.text(10009);
    // In quaternion mode the caption stays as applyQuaternionMode set it.
    if (!quaternionMode_) caption = program_.text(28011);
    fields_.captionClipboardMenu();
}

void VectorWindow::key() { program_.playKeySound(); }

// vettx is element 1 of its control array, while sreal is a single control.
void VectorWindow::focusEntry() { setFocus(quaternionMode_ ? "sreal" : "vettx", quaternionMode_ ? -1 : 1); }

void VectorWindow::showEntry() {
    for (int f = 0; f < 3; ++f) fields_.show(f);
    showDmsGroups();
}

void VectorWindow::showStack() {
    for (int level = 0; level < 4; ++level) showLevel(level);
}

void VectorWindow::showLevel(int level) {
    for (std::size_t c = 0; c < 3; ++c)
        control(stackRows[c], level).caption = fields_.format(vectorStack[static_cast<std::size_t>(level)][c]);
}

void VectorWindow::showDmsGroups() {
    // Hidden boxes are filled when they are shown.
    if (!control("grad1").visible) return;
    // writingDms_ keeps the boxes' Change handlers from treating these writes as typing.
    writingDms_ = true;
    for (std::size_t g = 0; g < 2; ++g) {
        // Group 0 is the azimuth at entryVector[1] and group 1 the polar angle at [2]; the polar
        // angle gets the coarser second rounding.
        const DegreesMinutesSeconds d = splitDegrees(entryVector[g + 1], minuteRound, secondRound[g]);
        const double parts[3] = {d.degrees, d.minutes, d.seconds};
        for (int k = 0; k < 3; ++k) setText(control(dmsBoxes[g][k]), wholeNumberText(parts[k]));
        // The boxes now match the stored angle, so a later LostFocus has nothing to read back.
        dmsEdited_[g] = false;
    }
    writingDms_ = false;
}

void VectorWindow::readDmsGroup(int group) {
    const auto g = static_cast<std::size_t>(group);
    // Returns when the group was not typed in, or while records are being restored.
    if (!dmsEdited_[g] || fields_.loading) return;
    double parts[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const std::string& text = control(dmsBoxes[group][k]).caption;
        if (text.find_first_not_of(' ') == std::string::npos) continue;  // an empty box counts as 0
        const FieldRead r = readFieldNumber(text);
        // On a bad part the group is first redrawn from the stored angle, then the error is no
        // number for Nothing and overflow for any other failed read.
        if (r.kind != FieldReadKind::Number) {
            showDmsGroups();
            if (r.kind == FieldReadKind::Nothing) return fields_.reportNotANumber();
            return fields_.reportRuntimeError(runtime::overflow);
        }
        parts[k] = r.value;
    }
    // Parts that each read as finite can still join into an infinite angle, hence the second
    // check.
    const double angle = joinDegrees(parts[0], parts[1], parts[2]);
    if (!std::isfinite(angle)) {
        showDmsGroups();
        return fields_.reportRuntimeError(runtime::overflow);
    }
    // Only the angle changes, R stays; field group+1 is the matching spherical box, hidden behind
    // the DMS boxes but kept in step.
    entryVector[g + 1] = angle;
    fields_.show(group + 1);
    showDmsGroups();
}

void VectorWindow::applyFormLabels() {
    for (int c = 0; c < 3; ++c)
        control("Label" + std::to_string(1 + c)).caption = spherical_ ? sphericalLabels[c] : cartesianLabels[c];
    control("grad_v").enabled = spherical_;
    control("radian_v").enabled = spherical_;
    // The DMS check is enabled only in degrees, and applyVisibility also requires spherical form
    // before it shows the DMS boxes.
    control("Check1").enabled = !radians_;
}

void VectorWindow::applyVisibility() {
    // DMS boxes replace the y and z boxes only when Check1 is on, the form is spherical and the
    // unit is degrees; switching to radians hides them even with Check1 still ticked.
    const bool dms = control("Check1").value != 0 && spherical_ && !radians_;
    control("vetty", 1).visible = !dms;
    control("vettz", 1).visible = !dms;
    for (int g = 0; g < 2; ++g)
        for (int k = 0; k < 3; ++k) {
            control(dmsBoxes[g][k]).visible = dms;
            control(dmsLabels[g][k]).visible = dms;
        }
    // Fills the boxes just shown; when they are hidden showDmsGroups returns without writing.
    showDmsGroups();
}

void VectorWindow::applyCompact(bool compact) {
    compact_ = compact;
    // Both keypad frames move together, so switching faces in compact size keeps the same layout.
    const int top = compact ? compactKeypadTop : keypadTop;
    control("Frame2").top = top;
    control("Frame5").top = top;
    height = compact ? compactHeight : fullHeight;
}

bool VectorWindow::convertStored(const std::function<Vector3(const Vector3&)>& convert, bool keepZeroLevels) {
    // Converted whole or not at all: a value beyond the double range refuses the change.
    const Vector3 entry = convert(entryVector), lastX = convert(vectorLastX);
    // Changes are made on copies; the members are assigned only once every converted value is
    // finite.
    std::array<Vector3, 4> stack = vectorStack;
    bool finite = isFinite(entry) && isFinite(lastX);
    for (Vector3& level : stack) {
        // With keepZeroLevels an all-zero stack level is left as it is; entry and last x are
        // always converted.
        if (!keepZeroLevels || !isZero(level)) level = convert(level);
        finite = finite && isFinite(level);
    }
    // On failure overflow is reported, nothing is changed and false tells the caller to keep the
    // old form or unit.
    if (!finite) {
        fields_.reportRuntimeError(runtime::overflow);
        return false;
    }
    entryVector = entry;
    vectorLastX = lastX;
    vectorStack = stack;
    return true;
}

void VectorWindow::setSpherical(bool spherical) {
    // Clicking the form already in use does nothing.
    if (spherical == spherical_) return;
    const AngleUnit unit = angleUnitFor(radians_);
    // keepZeroLevels is true only when converting to spherical; towards cartesian every level is
    // converted.
    const bool converted = convertStored(
        [&](const Vector3& v) { return spherical ? toSpherical(v, unit) : toCartesian(v, unit); }, spherical);
    if (converted) spherical_ = spherical;
    // Runs even when conversion failed, putting the option buttons back to the form actually in
    // use.
    applyForm();
}

void VectorWindow::applyForm() {
    control("Option1").value = spherical_ ? 1 : 0;
    control("Option2").value = spherical_ ? 0 : 1;
    control("grad_v").value = radians_ ? 0 : 1;
    control("radian_v").value = radians_ ? 1 : 0;
    applyFormLabels();
    applyVisibility();
    showEntry();
    showStack();
}

void VectorWindow::setRadians(bool radians) {
    // The buttons are set from radians_ before the early return, so an activation with an
    // unchanged unit still corrects them.
    control("grad_v").value = radians_ ? 0 : 1;
    control("radian_v").value = radians_ ? 1 : 0;
    // Nothing to redraw (activation must not rewrite a box being typed).
    if (radians == radians_) return;
    // Stored vectors hold angles only in spherical form.
    const double k = degreeFactor(false);
    // k = degreeFactor(false) multiplies angles going to radians and divides them going to
    // degrees; in cartesian form no stored value is an angle, so the unit switches without
    // conversion.
    const bool converted = !spherical_ || convertStored([&](Vector3 v) {
        // Only components 1 and 2, the two angles, are converted; R is untouched.
        for (std::size_t i = 1; i < 3; ++i) v[i] = radians ? v[i] * k : v[i] / k;
        return v;
    }, false);
    if (converted) radians_ = radians;
    applyForm();
}

void VectorWindow::vectorOperation(VectorOp op) {
    // Sound and focus come first, so they happen even when the key ends early.
    key();
    focusEntry();
    const AngleUnit unit = angleUnitFor(radians_);
    Vector3 e = entryVector, l = vectorStack[0];
    if (spherical_) {
        // In spherical form an operand of length 0 ends the key with nothing changed.
        if (e[0] == 0 || l[0] == 0) return;
        e = toCartesian(e, unit);
        l = toCartesian(l, unit);
    }
    Vector3 result{};
    switch (op) {
    case VectorOp::Add: result = addVectors(l, e); break;
    case VectorOp::Subtract: result = subtractVectors(l, e); break;
    case VectorOp::Cross: result = crossProduct(e, l); break;
    // The scalar s is held as the vector of length s along x, in the window's form.
    case VectorOp::Scalar: result = {dotProduct(l, e), 0, spherical_ ? unit.quarterTurn : 0}; break;
    }
    // The cartesian result is checked here and the spherical one again after conversion, where the
    // length can overflow.
    if (!isFinite(result)) return fields_.reportRuntimeError(runtime::overflow);
    // A scalar result is already in the window's form: in spherical degrees a dot product of 5 is
    // stored as (5, 0, 90).
    if (spherical_ && op != VectorOp::Scalar) {
        // A zero result has no direction: the key ends with nothing changed.
        if (isZero(result)) return;
        result = toSpherical(result, unit);
        if (!isFinite(result)) return fields_.reportRuntimeError(runtime::overflow);
    }
    // The result replaces level 0 and the entry instead of dropping the stack, so only the level 0
    // row is redrawn. In cartesian form L=(1,0,0), E=(0,1,0) with Cross give E×L=(0,0,-1).
    vectorLastX = entryVector;
    vectorStack[0] = result;
    entryVector = result;
    showEntry();
    showLevel(0);
}

// Field numbers follow registration: 0 to 2 the vector entry, 3 the quaternion s box, 4 to 6 its
// x, y and z boxes. Entry boxes keep their text as typed, while the stacks are kept only as the
// texts of their rows.
VectorRecords VectorWindow::currentRecords() const {
    VectorRecords r;
    for (std::size_t k = 0; k < 3; ++k) {
        r.notEdited[k] = fields_.notEdited(static_cast<int>(k));
        r.quaternionNotEdited[k] = fields_.notEdited(static_cast<int>(k) + 4);
        r.entryRow1[k] = find(entryBoxes[k], 1)->caption;
        r.entry[k] = entryVector[k];
        r.lastX[k] = vectorLastX[k];
    }
    r.scalarNotEdited = fields_.notEdited(3);
    r.quaternionMode = quaternionMode_;
    r.spherical = spherical_;
    r.degrees = !radians_;
    const char* const quaternionBoxes[4] = {"sreal", "svettx", "svetty", "svettz"};
    for (std::size_t k = 0; k < 4; ++k) {
        const int level = static_cast<int>(k);
        r.quaternionEntry[k] = find(quaternionBoxes[k])->caption;
        r.stacre[k] = find("stacre", level)->caption;
        r.stacvex[k] = find("stacvex", level)->caption;
        r.stacvey[k] = find("stacvey", level)->caption;
        r.stacvez[k] = find("stacvez", level)->caption;
        r.stacvx[k] = find("stacvx", level)->caption;
        r.stacvy[k] = find("stacvy", level)->caption;
        r.stacvz[k] = find("stacvz", level)->caption;
    }
    // Vector frames are visible outside quaternion mode and quaternion frames inside it.
    r.frameVisible = {!quaternionMode_, !quaternionMode_, quaternionMode_, quaternionMode_};
    return r;
}

void VectorWindow::restoreRecords() {
    // What cannot be read keeps the window's own values.
    VectorRecords r = currentRecords();
    // When the read fails the values zeroed by Load stay.
    if (!readWindowRecords(program_, vectorFileName, r)) return;
    // loading stops Change events from marking DMS groups edited and makes readDmsGroup return at
    // once.
    fields_.loading = true;
    spherical_ = r.spherical;
    radians_ = !r.degrees;
    entryVector = r.entry;
    vectorLastX = r.lastX;
    // The stacks are kept only as the texts of their rows: they come back as the rows show them.
    const std::array<std::string, 4>* quaternionRows[4] = {&r.stacre, &r.stacvex, &r.stacvey, &r.stacvez};
    const std::array<std::string, 4>* vectorRows[3] = {&r.stacvx, &r.stacvy, &r.stacvz};
    for (std::size_t level = 0; level < 4; ++level) {
        // shownValue reads back the formatted row text, so restored stack values keep only the
        // digits the rows showed.
        for (std::size_t k = 0; k < 3; ++k) vectorStack[level][k] = fields_.shownValue((*vectorRows[k])[level]);
        for (std::size_t k = 0; k < 4; ++k)
            quaternionStack[level][k] = fields_.shownValue((*quaternionRows[k])[level]);
    }
    for (std::size_t k = 0; k < 4; ++k) entryQuaternion[k] = fields_.shownValue(r.quaternionEntry[k]);
    // applyForm draws with the restored form and unit before the boxes receive their saved texts,
    // which then replace the formatted ones.
    applyForm();
    showQuaternionEntry();
    showQuaternionStack();
    // The boxes show what they held, typed text included, with their flags.
    const char* const quaternionBoxes[4] = {"sreal", "svettx", "svetty", "svettz"};
    for (std::size_t k = 0; k < 3; ++k) {
        fields_.writeText(control(entryBoxes[k], 1), r.entryRow1[k]);
        fields_.setNotEdited(static_cast<int>(k), r.notEdited[k]);
        fields_.setNotEdited(static_cast<int>(k) + 4, r.quaternionNotEdited[k]);
    }
    fields_.setNotEdited(3, r.scalarNotEdited);
    for (std::size_t k = 0; k < 4; ++k) fields_.writeText(control(quaternionBoxes[k]), r.quaternionEntry[k]);
    fields_.loading = false;
    // The restored unit is the calculator's from here on.
    program_.mainWindow().setRadiansMode(radians_);
}

// Flat index: vectorStack takes level i / 3 and component i % 3, so 7 is level 2, component 1;
// quaternionStack uses four per level, so 9 is level 2, component 1. Negative or out-of-range
// indexes and unknown names give nullopt.
std::optional<Form::StateValue> VectorWindow::stateField(const std::string& name, int index) const {
    if (index < 0) return std::nullopt;
    const auto i = static_cast<std::size_t>(index);
    if (name == "entryVector" && i < 3) return entryVector[i];
    if (name == "vectorLastX" && i < 3) return vectorLastX[i];
    if (name == "vectorStack" && i < 12) return vectorStack[i / 3][i % 3];
    if (name == "entryQuaternion" && i < 4) return entryQuaternion[i];
    if (name == "quaternionLastX" && i < 4) return quaternionLastX[i];
    if (name == "quaternionStack" && i < 16) return quaternionStack[i / 4][i % 4];
    return std::nullopt;
}

}  // namespace nubo
