/*
 * Models a window: it owns its controls, menu bar, event handlers, focus and tab order, and turns
 * simulated clicks, keys and typing into events that dispatch routes to the registered handlers. A
 * key goes through sendKey in a fixed order: KeyDown to the form when keyPreview is set, then to
 * the focused control; then access keys, default or cancel buttons, editing keys and Tab; then
 * KeyPress and text insertion; and KeyUp last. The focus lives in focusName_ and focusIndex_, and
 * setText is the one path that fires Change for text. load must run before a form is shown, and
 * unload clears the focus so the next opening fires GotFocus afresh.
 */
#include "core/form.h"

#include "core/platform.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace nubo {

Form::Form(std::string name) : name_(std::move(name)) {}
Form::~Form() = default;

// Each kind gets its defaults here: colours for the boxes, no tab stop for the passive kinds, and
// a hidden timer. The new control goes at the end of the tab order.
Control& Form::add(ControlKind kind, const std::string& name, int index, int left, int top,
                   int width, int height, const std::string& caption, const std::string& container) {
    auto c = std::make_unique<Control>();
    c->kind = kind;
    c->name = name;
    c->index = index;
    c->left = left;
    c->top = top;
    c->width = width;
    c->height = height;
    c->caption = caption;
    c->container = container;
    switch (kind) {
    case ControlKind::TextBox:
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
        c->backColour = colourWindow;
        c->foreColour = colourWindowText;
        break;
    case ControlKind::Label:
    case ControlKind::Frame:
    case ControlKind::PictureBox:
        c->tabStop = false;
        break;
    case ControlKind::Timer:
        c->tabStop = false;
        c->visible = false;
        break;
    default:
        break;
    }
    controls_.push_back(std::move(c));
    // tabOrder_ holds raw pointers. The unique_ptr keeps each control's address fixed when
    // controls_ reallocates.
    tabOrder_.push_back(controls_.back().get());
    return *controls_.back();
}

// Linear search in creation order. Both name and index must match, and when two controls share
// them only the first is ever found.
Control* Form::find(const std::string& name, int index) {
    for (auto& c : controls_)
        if (c->index == index && c->name == name) return c.get();
    return nullptr;
}

const Control* Form::find(const std::string& name, int index) const {
    // find changes nothing, so the const overload reuses the non-const one.
    return const_cast<Form*>(this)->find(name, index);
}

Control& Form::control(const std::string& name, int index) {
    if (Control* c = find(name, index)) return *c;
    // The message shows "(index)" only for an index of 0 or more.
    throw std::logic_error(name_ + " has no control " + name +
                           (index >= 0 ? "(" + std::to_string(index) + ")" : ""));
}

// Visibility is inherited up the container chain. A container name that matches no control makes
// the control count as hidden.
bool Form::effectivelyVisible(const Control& c) const {
    if (!c.visible) return false;
    if (c.container.empty()) return true;
    const Control* parent = find(c.container, c.containerIndex);
    return parent && effectivelyVisible(*parent);
}

bool Form::effectivelyEnabled(const Control& c) const {
    // The form's own enabled flag is checked again at every level of the chain.
    if (!enabled || !c.enabled) return false;
    if (c.container.empty()) return true;
    const Control* parent = find(c.container, c.containerIndex);
    return parent && effectivelyEnabled(*parent);
}

// The chain goes in where the first of its members stood, and its other members are dropped from
// their old places. With tab order A B C D and chain [D, B], the result is A D B C.
void Form::setTabOrder(const std::vector<Control*>& chain) {
    if (chain.empty()) return;
    auto inChain = [&chain](const Control* c) { return std::find(chain.begin(), chain.end(), c) != chain.end(); };
    std::vector<Control*> order;
    order.reserve(tabOrder_.size());
    bool placed = false;
    for (Control* c : tabOrder_) {
        if (!inChain(c)) {
            order.push_back(c);
        } else if (!placed) {
            order.insert(order.end(), chain.begin(), chain.end());
            placed = true;
        }
    }
    if (!placed) throw std::logic_error(name_ + ": a tab order of controls it does not have");
    tabOrder_ = std::move(order);
}

// Depth first, in menu order: a parent is matched before its submenus, and the first item with the
// name wins.
static MenuItem* findIn(std::vector<MenuItem>& items, const std::string& name) {
    for (auto& m : items) {
        if (m.name == name) return &m;
        if (MenuItem* sub = findIn(m.items, name)) return sub;
    }
    return nullptr;
}

MenuItem* Form::findMenu(const std::string& name) { return findIn(menuBar, name); }

MenuItem& Form::menu(const std::string& name) {
    if (MenuItem* m = findMenu(name)) return *m;
    throw std::logic_error(name_ + " has no menu item " + name);
}

void Form::on(EventType type, const std::string& control, Handler handler) {
    // One handler per event type and control name; a later registration replaces the earlier one.
    handlers_[{type, control}] = std::move(handler);
}

void Form::onMenu(const std::string& menuName, Handler handler) {
    menuHandlers_[menuName] = std::move(handler);
}

bool Form::hasHandler(EventType type, const std::string& control) const {
    return handlers_.count({type, control}) != 0;
}

void Form::dispatch(Event& event) {
    // Menu clicks use their own map, keyed by item name alone.
    if (event.type == EventType::MenuClick) {
        auto it = menuHandlers_.find(event.control);
        if (it != menuHandlers_.end()) it->second(event);
        return;
    }
    auto it = handlers_.find({event.type, event.control});
    if (it != handlers_.end()) it->second(event);
}

void Form::fire(EventType type, const std::string& control, int index) {
    Event e;
    e.type = type;
    e.control = control;
    e.index = index;
    dispatch(e);
}

void Form::setFocus(const std::string& name, int index) {
    // Setting the same focus again fires nothing. The new focus is stored before the events fire,
    // so a LostFocus handler already sees it.
    if (name == focusName_ && index == focusIndex_) return;
    std::string oldName = focusName_;
    int oldIndex = focusIndex_;
    focusName_ = name;
    focusIndex_ = index;
    if (!oldName.empty()) fire(EventType::LostFocus, oldName, oldIndex);
    if (!name.empty()) fire(EventType::GotFocus, name, index);
}

// Gives null when the focus names a control that no longer matches.
const Control* Form::focused() const { return focusName_.empty() ? nullptr : find(focusName_, focusIndex_); }
Control* Form::focused() { return focusName_.empty() ? nullptr : find(focusName_, focusIndex_); }

static bool canTakeFocus(ControlKind k) {
    switch (k) {
    case ControlKind::CommandButton:
    case ControlKind::TextBox:
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::ScrollBar:
        return true;
    default:
        return false;
    }
}

// The focus moves first, then the value changes, then Click fires, so the Click handler sees both.
// A control of a kind that cannot take focus, such as a label, is still clicked without moving the
// focus.
bool Form::clickControl(const std::string& name, int index) {
    Control* c = find(name, index);
    if (!c || !effectivelyVisible(*c) || !effectivelyEnabled(*c)) return false;
    if (canTakeFocus(c->kind) && c->tabStop) setFocus(name, index);
    if (c->kind == ControlKind::CheckBox) {
        c->value = c->value ? 0 : 1;
    } else if (c->kind == ControlKind::OptionButton) {
        // Selecting one option clears the others of the same container.
        for (auto& o : controls_)
            if (o->kind == ControlKind::OptionButton && o->container == c->container &&
                o->containerIndex == c->containerIndex)
                o->value = 0;
        // Option buttons group by container name and index, so all options with no container form
        // a single group.
        c->value = 1;
    }
    fire(EventType::Click, name, index);
    return true;
}

bool Form::dblClickControl(const std::string& name, int index) {
    Control* c = find(name, index);
    if (!c || !effectivelyVisible(*c) || !effectivelyEnabled(*c)) return false;
    // A double click fires Click first, but it neither moves the focus nor changes any value.
    fire(EventType::Click, name, index);
    fire(EventType::DblClick, name, index);
    return true;
}

bool Form::clickMenu(const std::string& name) {
    MenuItem* m = findMenu(name);
    // Only the item's own flags are checked, not those of its parent menus.
    if (!m || !m->enabled || !m->visible || m->isSeparator()) return false;
    Event e;
    e.type = EventType::MenuClick;
    e.control = name;
    dispatch(e);
    return true;
}

// "Sa&ve" gives 'v', "A&&B" gives 0 because "&&" is a literal ampersand, and a trailing '&' is
// ignored.
char Form::accessKey(const std::string& caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}

bool Form::keyToDefaultOrCancel(int keyCode) {
    if (keyCode != key::Return && keyCode != key::Escape) return false;
    const Control* f = focused();
    // Enter on a focused command button presses that button, as on the original platform.
    if (keyCode == key::Return && f && f->kind == ControlKind::CommandButton) {
        clickControl(f->name, f->index);
        return true;
    }
    // A multi-line box does not keep Enter from the default button, as on the original platform.
    for (auto& c : controls_) {
        // Among several default or cancel buttons, the first that is visible and enabled, in
        // creation order, is pressed.
        bool wanted = keyCode == key::Return ? c->isDefault : c->isCancel;
        if (wanted && effectivelyVisible(*c) && effectivelyEnabled(*c)) {
            clickControl(c->name, c->index);
            return true;
        }
    }
    return false;
}

bool Form::keyToAccessKey(int keyCode, int shift, const std::string& ch) {
    if (!(shift & key::altMask)) return false;
    char letter = 0;
    // The letter comes from the typed character when it is one byte. Otherwise it comes from a key
    // code for A to Z or 0 to 9.
    if (!ch.empty() && ch.size() == 1) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(ch[0])));
    else if (keyCode >= 'A' && keyCode <= 'Z') letter = static_cast<char>(keyCode - 'A' + 'a');
    else if (keyCode >= '0' && keyCode <= '9') letter = static_cast<char>(keyCode);
    if (!letter) return false;
    // Only command buttons, check boxes and option buttons answer access keys, the first match in
    // creation order.
    for (auto& c : controls_) {
        if (c->kind != ControlKind::CommandButton && c->kind != ControlKind::CheckBox &&
            c->kind != ControlKind::OptionButton)
            continue;
        if (accessKey(c->caption) == letter && effectivelyVisible(*c) && effectivelyEnabled(*c)) {
            clickControl(c->name, c->index);
            return true;
        }
    }
    return false;
}

namespace {
// The start of the UTF-8 character before `pos`, and the end of the one at `pos`.
// A CR LF line end counts as one character: the cursor never stands inside it.
std::size_t previousChar(const std::string& t, std::size_t pos) {
    // Continuation bytes, of the form 10xxxxxx, are stepped over. In "a\r\nb", position 3 steps
    // back to 1.
    if (pos == 0) return 0;
    if (pos >= 2 && t.compare(pos - 2, 2, "\r\n") == 0) return pos - 2;
    --pos;
    while (pos > 0 && (static_cast<unsigned char>(t[pos]) & 0xC0) == 0x80) --pos;
    return pos;
}
std::size_t nextChar(const std::string& t, std::size_t pos) {
    if (pos >= t.size()) return t.size();
    if (t.compare(pos, 2, "\r\n") == 0) return pos + 2;
    ++pos;
    while (pos < t.size() && (static_cast<unsigned char>(t[pos]) & 0xC0) == 0x80) ++pos;
    return pos;
}
}  // namespace

// The selection is clamped to the text before use. Backspace with a selection deletes that
// selection. Enter is ignored in a single-line box and inserts CR LF in a multi-line one. In "abc"
// with selStart 1 and selLength 1, typing "x" gives "axc" with the cursor at 2.
static void insertIntoTextBox(Form& form, Control& c, const std::string& ch) {
    if (c.readOnly) return;
    std::string text = c.caption;
    std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(std::max(c.selStart, 0)), text.size());
    std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(std::max(c.selLength, 0)), text.size() - start);
    if (ch == "\b") {
        if (len == 0 && start > 0) {
            // Remove one whole character (or line end) before the cursor.
            std::size_t p = previousChar(text, start);
            len = start - p;
            start = p;
        }
        text.erase(start, len);
    } else {
        if (ch == "\r" && !c.multiLine) return;
        std::string piece = ch == "\r" ? std::string("\r\n") : ch;
        text.replace(start, len, piece);
        start += piece.size();
    }
    c.selStart = static_cast<int>(start);
    c.selLength = 0;
    // The text is set last, so a Change handler already sees the new cursor.
    form.setText(c, text);
}

void Form::sendKey(int keyCode, int shift, const std::string& ch) {
    Event down;
    down.type = EventType::KeyDown;
    down.keyCode = keyCode;
    down.shift = shift;
    // The form-level KeyDown carries an empty control name. Consuming it keeps the key from the
    // focused control and from every later stage except KeyUp.
    if (keyPreview) dispatch(down);
    Control* target = focused();
    if (!down.consumed && target) {
        down.control = target->name;
        down.index = target->index;
        dispatch(down);
    }
    bool handled = down.consumed;
    // Each fallback runs only when every earlier one left the key unhandled.
    if (!handled) handled = keyToAccessKey(keyCode, shift, ch);
    if (!handled) handled = keyToDefaultOrCancel(keyCode);
    if (!handled) handled = editKey(keyCode, shift);
    if (!handled && keyCode == key::Tab && !(shift & (key::altMask | key::ctrlMask))) {
        // A multi-line box keeps the Tab as a character only when no other
        // control takes the focus (a notepad window).
        const Control* f = focused();
        const bool multiLineBox = f && f->kind == ControlKind::TextBox && f->multiLine;
        // With a lone multi-line box, moveFocus returns that same box and handled stays false, so
        // the Tab goes on to be typed as a character.
        handled = moveFocus((shift & key::shiftMask) ? -1 : 1) != f || !multiLineBox;
    }
    if (!handled && !ch.empty() && !(shift & (key::altMask | key::ctrlMask))) {
        Event press;
        press.type = EventType::KeyPress;
        press.keyChar = ch;
        if (keyPreview) dispatch(press);
        // The focus is fetched again because a handler may have moved it.
        target = focused();
        if (!press.consumed && target) {
            press.control = target->name;
            press.index = target->index;
            dispatch(press);
        }
        target = focused();
        // press.keyChar is what gets inserted, so a KeyPress handler may replace the character. A
        // space on a focused command button clicks it.
        if (!press.consumed && target && target->kind == ControlKind::TextBox)
            insertIntoTextBox(*this, *target, press.keyChar);
        else if (!press.consumed && target && ch == " " &&
                 target->kind == ControlKind::CommandButton)
            clickControl(target->name, target->index);
    }
    // KeyUp fires in every case, even when an earlier stage handled the key.
    Event up;
    up.type = EventType::KeyUp;
    up.keyCode = keyCode;
    up.shift = shift;
    if (keyPreview) dispatch(up);
    target = focused();
    if (!up.consumed && target) {
        up.control = target->name;
        up.index = target->index;
        dispatch(up);
    }
}

bool Form::editKey(int keyCode, int shift) {
    // The cursor keys and Delete of a focused text box, which the model edits itself.
    Control* c = focused();
    if (!c || c->kind != ControlKind::TextBox || (shift & key::altMask)) return false;
    const std::string& t = c->caption;
    std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(std::max(c->selStart, 0)), t.size());
    std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(std::max(c->selLength, 0)), t.size() - start);
    if (shift & key::ctrlMask) {
        switch (keyCode) {
        case 'A':
            c->selStart = 0;
            c->selLength = static_cast<int>(t.size());
            return true;
        case 'C':
        case 'X':
            // Without a clipboard, copying does nothing but the key still counts as handled.
            if (clipboard && length) clipboard->setClipboardText(t.substr(start, length));
            if (keyCode == 'X' && length && !c->readOnly) {
                std::string text = t;
                text.erase(start, length);
                c->selLength = 0;
                setText(*c, text);
            }
            return true;
        case 'V': {
            std::optional<std::string> pasted = clipboard ? clipboard->clipboardText() : std::nullopt;
            if (!pasted || c->readOnly) return true;
            std::string piece = *pasted;
            // A paste into a single-line box keeps only the text before the first line break.
            piece = c->multiLine ? withCrLfLineEnds(piece) : piece.substr(0, piece.find_first_of("\r\n"));
            std::string text = t;
            text.replace(start, length, piece);
            c->selStart = static_cast<int>(start + piece.size());
            c->selLength = 0;
            setText(*c, text);
            return true;
        }
        default: return false;
        }
    }
    switch (keyCode) {
    // With a selection, Left collapses to its start and Right to its end. Otherwise the cursor
    // moves one character, treating CR LF as one.
    case key::Left: start = length ? start : previousChar(t, start); break;
    case key::Right: start = length ? start + length : nextChar(t, start); break;
    case key::Home: start = 0; break;
    case key::End: start = t.size(); break;
    case key::Delete: {
        if (c->readOnly) return true;
        std::string text = t;
        // With no selection, Delete removes the next character, or the whole CR LF. At the end of
        // the text it removes nothing.
        text.erase(start, length ? length : nextChar(t, start) - start);
        c->selStart = static_cast<int>(start);
        c->selLength = 0;
        setText(*c, text);
        return true;
    }
    default: return false;
    }
    // Every cursor move clears the selection; shift never extends it.
    c->selStart = static_cast<int>(start);
    c->selLength = 0;
    return true;
}

// Visits each control at most once, ending on the current one. With count 4, start 2 and step 1,
// it tries 3, 0, 1 and then 2.
const Control* Form::moveFocus(int step) {
    const int count = static_cast<int>(tabOrder_.size());
    if (count == 0) return focused();
    int start = -1;
    for (int i = 0; i < count; ++i)
        if (tabOrder_[static_cast<std::size_t>(i)] == focused()) start = i;
    for (int n = 1; n <= count; ++n) {
        int i = ((start + step * n) % count + count) % count;
        const Control& c = *tabOrder_[static_cast<std::size_t>(i)];
        if (canTakeFocus(c.kind) && c.tabStop && effectivelyVisible(c) && effectivelyEnabled(c)) {
            setFocus(c.name, c.index);
            return &c;
        }
    }
    return focused();
}

// An upper-case letter sends its key code with shift, and "\n" is sent as "\r". Punctuation and
// multi-byte text send key code 0.
void Form::typeChar(const std::string& ch) {
    int code = 0;
    int shift = 0;
    if (ch.size() == 1) {
        unsigned char c = static_cast<unsigned char>(ch[0]);
        if (c == '\r' || c == '\n') code = key::Return;
        else if (c == '\b') code = key::Back;
        else if (c == '\t') code = key::Tab;
        else if (c == 27) code = key::Escape;
        else if (std::isalpha(c)) {
            code = std::toupper(c);
            if (std::isupper(c)) shift = key::shiftMask;
        } else if (std::isdigit(c)) code = c;
        else if (c == ' ') code = key::Space;
        else code = 0;  // punctuation: only its character matters to the program
    }
    sendKey(code, shift, (ch == "\n") ? std::string("\r") : ch);
}

// Replaces the whole content without any key events and puts the cursor at the end. Focus events
// fire before Change.
bool Form::typeText(const std::string& name, int index, const std::string& text) {
    Control* c = find(name, index);
    if (!c || !effectivelyVisible(*c) || !effectivelyEnabled(*c)) return false;
    setFocus(name, index);
    const std::string typed = c->multiLine ? withCrLfLineEnds(text) : text;
    c->selStart = static_cast<int>(typed.size());
    c->selLength = 0;
    setText(*c, typed);
    return true;
}

void Form::setText(Control& c, const std::string& text) {
    // Unchanged text fires no Change. Only selStart is clamped to the new length.
    if (c.caption == text) return;
    c.caption = text;
    if (c.selStart > static_cast<int>(text.size())) c.selStart = static_cast<int>(text.size());
    if (c.kind == ControlKind::TextBox || c.kind == ControlKind::ComboBox)
        fire(EventType::Change, c.name, c.index);
}

bool Form::chooseItem(const std::string& name, int index, int item) {
    Control* c = find(name, index);
    // Item -1 clears the selection. A combo box copies the chosen item's text, firing Change
    // before Click.
    if (!c || !effectivelyEnabled(*c) || item < -1 || item >= static_cast<int>(c->items.size())) return false;
    if (c->tabStop) setFocus(name, index);
    c->listIndex = item;
    if (c->kind == ControlKind::ComboBox && item >= 0) setText(*c, c->items[static_cast<std::size_t>(item)]);
    fire(EventType::Click, name, index);
    return true;
}

bool Form::dropDown(const std::string& name, int index) {
    Control* c = find(name, index);
    if (!c || c->kind != ControlKind::ComboBox || !effectivelyVisible(*c) || !effectivelyEnabled(*c)) return false;
    fire(EventType::DropDown, name, index);
    return true;
}

bool Form::setValue(const std::string& name, int index, int value) {
    Control* c = find(name, index);
    if (!c || !effectivelyEnabled(*c)) return false;
    if (c->kind == ControlKind::CheckBox) {
        // Setting a check box to the value it already has fires no Click.
        if (c->value == value) return true;
        c->value = value;
        fire(EventType::Click, name, index);
    } else if (c->kind == ControlKind::OptionButton) {
        if (value) return clickControl(name, index);
        // Clearing an option button fires no event.
        c->value = 0;
    } else if (c->kind == ControlKind::ScrollBar) {
        // Holds the value between min and max in whichever order they are set: with min 10 and max
        // 0, a value of 15 becomes 10.
        value = std::max(c->min < c->max ? c->min : c->max, std::min(value, c->min < c->max ? c->max : c->min));
        if (c->value == value) return true;
        c->value = value;
        fire(EventType::Change, name, index);
    } else {
        return false;
    }
    return true;
}

bool Form::mouse(const std::string& name, int index, EventType type, int button, double x, double y) {
    // An empty name sends the event to the form itself.
    Control* c = name.empty() ? nullptr : find(name, index);
    if (!name.empty() && (!c || !effectivelyVisible(*c) || !effectivelyEnabled(*c))) return false;
    Event e;
    e.type = type;
    e.control = name;
    e.index = index;
    e.button = button;
    e.x = x;
    e.y = y;
    dispatch(e);
    return true;
}

// A wheel event goes to the control first and then, if the control did not consume it, to the
// form. The result says whether anyone consumed it.
bool Form::wheel(const std::string& name, int index, int steps) {
    Event e;
    e.type = EventType::MouseWheel;
    e.wheelSteps = steps;
    if (!name.empty()) {
        const Control* c = find(name, index);
        if (!c || !effectivelyVisible(*c) || !effectivelyEnabled(*c)) return false;
        e.control = name;
        e.index = index;
        dispatch(e);
        if (e.consumed) return true;
        e.control.clear();
        e.index = -1;
    }
    dispatch(e);
    return e.consumed;
}

void Form::load() {
    if (loaded_) return;
    if (pendingBuild_) {
        // The build is moved out before it runs, so a load started during the build finds no
        // pending build.
        auto build = std::move(pendingBuild_);
        pendingBuild_ = nullptr;
        build();
    }
    loaded_ = true;
    // Load fires after the build and before dressControls runs.
    fire(EventType::Load, "", -1);
    if (dressControls) dressControls(*this);
}

void Form::show() {
    load();
    // Showing again after the first time does nothing beyond the load check.
    if (shown) return;
    shown = true;
    // A window the program shows comes to the front with the keyboard.
    requestActivation();
    activate();
    // A window comes up with the keyboard in its first field, unless its
    // handlers chose one already.
    if (!focused()) moveFocus(1);
}

// Hiding keeps the form loaded and keeps its focus.
void Form::hide() { shown = false; }

bool Form::unload() {
    if (!loaded_) return true;
    Event e;
    e.type = EventType::Unload;
    dispatch(e);
    // An Unload handler cancels the unload by consuming the event.
    if (e.consumed) return false;
    loaded_ = false;
    shown = false;
    // An unloaded form holds no focus: the control that takes it at the next
    // opening gets its GotFocus, even when it had the focus before.
    focusName_.clear();
    focusIndex_ = -1;
    return true;
}

void Form::activate() {
    fire(EventType::Activate, "", -1);
    if (dressControls) dressControls(*this);
}

void Platform::runModal(Form& form) {
    // The gate is released however the dialog ends.
    struct Hold {
        Form& form;
        explicit Hold(Form& f) : form(f) {
            if (form.gate) form.gate->push(form);
        }
        ~Hold() {
            if (form.gate) form.gate->pop(form);
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    } hold(form);
    showModal(form);
}

std::string withCrLfLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone CR, a lone LF and a CR LF each become CR LF: "a\nb\r\nc\r" gives
        // "a\r\nb\r\nc\r\n".
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace nubo
