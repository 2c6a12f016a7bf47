/*
 * Handles the number boxes shared by the tool windows, plus helpers that open a tool window and
 * add its keypad. A window registers each box with add, naming the double it edits. NumberFields
 * then installs the box's handlers and tracks whether the user typed since the program last wrote
 * it. It reads typed text back into the double when the focus leaves. Program writes go through
 * writeText so they never count as edits. wireClipboard adds whole-value copy and paste through
 * menu items and Ctrl+Shift shortcuts, each completing the focused box first.
 */
#include "matrices/number_fields.h"

#include <algorithm>

#include "core/runtime_errors.h"
#include "matrices/number_list.h"
#include "complex/tool_numbers.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

void openToolWindow(Form& window, Program& program) {
    if (window.shown) {
        // An open window is only activated, and its position is left as the user has it.
        window.activate();
    } else {
        window.load();
        // The saved position is read after load and before show, so the window appears in place.
        program.placement().readPlace(window);
        window.show();
    }
    window.requestActivation();
}

void addKeys(Form& window, const std::string& container, int height, std::initializer_list<KeyPlace> keys) {
    for (const KeyPlace& k : keys)
        window.add(ControlKind::CommandButton, k.name, -1, k.left, k.top, k.width, height, k.caption, container);
}

NumberFields::NumberFields(Form& form, Program& program) : form_(form), program_(program) {}

int NumberFields::add(const std::string& name, int index, double* value) {
    fields_.push_back(Field{name, index, value});
    // Handlers are installed once per control-array name and find the field from the event's
    // index. Without this check, each further index of the same name would attach another set of
    // handlers.
    if (std::find(wiredNames_.begin(), wiredNames_.end(), name) == wiredNames_.end()) {
        wiredNames_.push_back(name);
        form_.on(EventType::Change, name, [this, name](Event& e) {
            // Texts written by the program (writing_) or being restored (loading) do not mark the
            // box edited.
            if (writing_ || loading) return;
            const int f = find(name, e.index);
            // A box of this name that was never added gives -1 and is ignored.
            if (f >= 0) fields_[static_cast<std::size_t>(f)].notEdited = false;
        });
        form_.on(EventType::LostFocus, name, [this, name](Event& e) {
            const int f = find(name, e.index);
            if (f >= 0) read(f);
        });
        form_.on(EventType::GotFocus, name, [this, name](Event& e) {
            if (loading) return;
            Control& box = form_.control(name, e.index);
            box.selStart = 0;
            // Selecting the whole text lets a typed number replace the shown one.
            box.selLength = static_cast<int>(box.caption.size());
        });
    }
    // Field numbers are positions in add order, starting at 0.
    return count() - 1;
}

void NumberFields::tabInFieldOrder() {
    std::vector<Control*> chain;
    for (const Field& f : fields_) chain.push_back(&form_.control(f.name, f.index));
    form_.setTabOrder(chain);
}

int NumberFields::find(const std::string& name, int index) const {
    for (std::size_t f = 0; f < fields_.size(); ++f)
        if (fields_[f].name == name && fields_[f].index == index) return static_cast<int>(f);
    return -1;
}

std::string NumberFields::format(double value) const {
    const CalcState& s = program_.mainWindow().state;
    // Follows the main window's decimals and scientific setting at the time of the call, so a box
    // shows a new setting only when it is rewritten.
    return formatComplexValue(value, s.decimals, s.sciDisplay != 0, program_.separators());
}

double NumberFields::shownValue(const std::string& text) const {
    const NumberSeparators separators = program_.separators();
    std::string plain;
    for (std::size_t i = 0; i < text.size();) {
        // Rewrites the text into the plain form readFieldNumber takes: thousands separators
        // dropped, the decimal separator turned into '.'. With thousands "." and decimal ",",
        // "1.234,5" becomes "1234.5". The thousands separator is tested first at each position.
        if (!separators.thousands.empty() && text.compare(i, separators.thousands.size(), separators.thousands) == 0) {
            i += separators.thousands.size();
        } else if (!separators.decimal.empty() && text.compare(i, separators.decimal.size(), separators.decimal) == 0) {
            plain += '.';
            i += separators.decimal.size();
        } else {
            plain += text[i++];
        }
    }
    const FieldRead r = readFieldNumber(plain);
    // Nothing and OutOfRange both give 0.
    return r.kind == FieldReadKind::Number ? r.value : 0;
}

void NumberFields::writeText(Control& box, const std::string& text) {
    // writing_ is set only around the program's own write, so the Change event it raises is
    // ignored.
    writing_ = true;
    form_.setText(box, text);
    writing_ = false;
}

void NumberFields::show(int field) {
    Field& f = fields_[static_cast<std::size_t>(field)];
    writeText(form_.control(f.name, f.index), format(*f.value));
    f.notEdited = true;
}

void NumberFields::showAll() {
    for (int f = 0; f < count(); ++f) show(f);
}

void NumberFields::clear(int field) {
    const Field& f = fields_[static_cast<std::size_t>(field)];
    writeText(form_.control(f.name, f.index), "");
}

void NumberFields::completeFocused() {
    const Control* focus = form_.focused();
    if (!focus) return;
    const int f = find(focus->name, focus->index);
    if (f >= 0) read(f);
}

void NumberFields::read(int field) {
    Field& f = fields_[static_cast<std::size_t>(field)];
    // Unedited boxes and restores are skipped, so a formatted text never replaces the more precise
    // stored value.
    if (f.notEdited || loading) return;
    const std::string text = form_.control(f.name, f.index).caption;
    if (text.empty()) {
        // An emptied box keeps its value and counts as unedited again, though it stays empty until
        // shown.
        f.notEdited = true;
        return;
    }
    const FieldRead r = readFieldNumber(text);
    // Only a number changes the value. show rewrites the box in every case, so a refused text is
    // replaced by the old value before the message appears.
    if (r.kind == FieldReadKind::Number) *f.value = r.value;
    show(field);
    // afterRead runs only after a successful read.
    if (r.kind == FieldReadKind::Nothing) reportNotANumber();
    else if (r.kind == FieldReadKind::OutOfRange) reportRuntimeError(runtime::overflow);
    else if (afterRead) afterRead(field);
}

void NumberFields::reportNotANumber() {
    program_.platform().messageBox(program_.text(4007), MsgButtons::Ok, MsgIcon::Exclamation,
                                   program_.mainWindow().caption);
}

void NumberFields::reportRuntimeError(int number) { program_.mainWindow().reportUnforeseenError(number); }

namespace {
constexpr int clipboardMenuText = 24800, copyAllText = 24801, pasteAllText = 24802;
}  // namespace

MenuItem NumberFields::clipboardMenu() {
    MenuItem menu{"appunti", "&Appunti", false, false, "", true, true, {}};
    menu.items.push_back(MenuItem{"copia_tutto", "&Copia tutto", false, false, "", true, true, {}});
    menu.items.push_back(MenuItem{"incolla_tutto", "&Incolla tutto", false, false, "", true, true, {}});
    return menu;
}

void NumberFields::captionClipboardMenu() {
    form_.menu("appunti").caption = program_.text(clipboardMenuText);
    form_.menu("copia_tutto").caption = program_.text(copyAllText);
    form_.menu("incolla_tutto").caption = program_.text(pasteAllText);
}

void NumberFields::wireClipboard(std::function<std::vector<std::vector<double>>()> copy,
                                 std::function<std::size_t()> pasteCount,
                                 std::function<void(const std::vector<double>&)> paste) {
    auto copyAll = [this, copy] {
        completeFocused();
        Platform& platform = program_.platform();
        platform.clearClipboard();
        // copy() runs after completeFocused, so a number just typed is included.
        platform.setClipboardText(formatNumberRows(copy()));
    };
    auto pasteAll = [this, pasteCount, paste] {
        completeFocused();
        const std::optional<std::string> text = program_.platform().clipboardText();
        // A clipboard without text is parsed as "". That gives no numbers, so the not-a-number
        // message follows.
        const NumberList list = parseNumberList(text.value_or(""));
        if (list.status == NumberListStatus::OutOfRange) return reportRuntimeError(runtime::overflow);
        // A wrong count is reported like a text that is not a number; for example, 8 numbers where
        // 9 are needed.
        if (list.status != NumberListStatus::Ok || list.values.size() != pasteCount()) return reportNotANumber();
        paste(list.values);
    };
    form_.onMenu("copia_tutto", [copyAll](Event&) { copyAll(); });
    form_.onMenu("incolla_tutto", [pasteAll](Event&) { pasteAll(); });
    // keyPreview lets the form see the shortcuts before the focused box does.
    form_.keyPreview = true;
    form_.on(EventType::KeyDown, "", [copyAll, pasteAll](Event& e) {
        // Ctrl and Shift must both be held and Alt must not.
        if ((e.shift & (key::ctrlMask | key::shiftMask)) != (key::ctrlMask | key::shiftMask) || (e.shift & key::altMask))
            return;
        if (e.keyCode == 'C') copyAll();
        else if (e.keyCode == 'V') pasteAll();
        else return;
        // Only C and V are consumed, so the box does not also act on that keystroke; other keys
        // pass through.
        e.consumed = true;
    });
}

}  // namespace nubo
