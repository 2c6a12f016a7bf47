// The window model: forms with their controls and menus, and the events that
// the program's handlers answer. Nothing here knows Qt; the Qt binding and the
// scenario runner both drive forms through the same entry points
// (clickControl, sendKey, typeText, clickMenu, dispatch) and read the fields.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace nubo {

class Platform;
class Form;

// Which windows take the user's input. While a form runs modally it owns the
// input: keys, clicks and menus of every other window are refused until it hides.
// The program shares one gate among all its forms.
class InputGate {
public:
    bool admits(const Form& form) const { return modal_.empty() || modal_.back() == &form; }
    // The modal form that holds the input, or nullptr.
    const Form* owner() const { return modal_.empty() ? nullptr : modal_.back(); }
    void push(const Form& form) { modal_.push_back(&form); }
    void pop(const Form& form) {
        for (auto it = modal_.end(); it != modal_.begin();)
            if (*--it == &form) {
                modal_.erase(it);
                return;
            }
    }

private:
    std::vector<const Form*> modal_;
};

enum class ControlKind {
    CommandButton, Label, TextBox, ComboBox, ListBox, CheckBox, OptionButton,
    Frame, ScrollBar, PictureBox, Timer
};

// Colours are &H00BBGGRR. Values with the top bit set name a system colour by
// its index, as the original platform did (&H8000000F is the button face).
using Colour = std::uint32_t;
constexpr Colour colourButtonFace = 0x8000000F;
constexpr Colour colourButtonText = 0x80000012;
constexpr Colour colourWindow = 0x80000005;
constexpr Colour colourWindowText = 0x80000008;
constexpr bool isSystemColour(Colour c) { return (c & 0x80000000u) != 0; }

struct FontSpec {
    std::string name = "MS Sans Serif";
    double size = 8.25;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

enum class Alignment { Left = 0, Right = 1, Center = 2 };

// One drawing operation of a picture box, in twips relative to the box.
// Text is drawn from x1,y1 (its top left); with x2 beyond x1 it ends at x2 instead.
struct DrawOp {
    enum Kind { Line, Dot, Circle, FillRect, Text } kind = Line;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Circle: centre x1,y1 and radius x2
    Colour colour = 0;
    std::string text;
    FontSpec font;
    bool operator==(const DrawOp&) const = default;
};

struct Control {
    ControlKind kind = ControlKind::Label;
    std::string name;
    int index = -1;              // position in its control array, -1 when not in one
    std::string container;       // frame or picture box holding it; "" = the form
    int containerIndex = -1;
    std::string caption;         // caption, or the text of a text or combo box
    int left = 0, top = 0, width = 0, height = 0;  // twips, relative to the container
    bool visible = true;
    bool enabled = true;
    Colour backColour = colourButtonFace;
    Colour foreColour = colourButtonText;
    bool transparent = false;    // labels drawn without their own background
    bool border = false;
    Alignment alignment = Alignment::Left;
    FontSpec font;
    bool multiLine = false;
    bool readOnly = false;
    int scrollBars = 0;          // 0 none, 1 horizontal, 2 vertical, 3 both
    int selStart = 0, selLength = 0;
    std::vector<std::string> items;  // list and combo boxes
    int listIndex = -1;
    int value = 0;               // check box 0/1, option button 0/1, scroll bar position
    int min = 0, max = 32767, smallChange = 1, largeChange = 1;
    std::vector<DrawOp> drawing; // picture boxes
    std::string picture;         // name of an image under resources/ shown in a picture box
    int interval = 0;            // timers, milliseconds; they run while enabled and interval > 0
    bool tabStop = true;
    bool isDefault = false;      // takes Enter
    bool isCancel = false;       // takes Escape
    bool horizontal = true;      // scroll bars
    std::string toolTip;         // shown when the pointer rests on the control
    bool verticalCentre = false; // labels: the text centred in the height, not at the top
    bool onTop = false;          // drawn above every other control of its container

    bool isArrayElement() const { return index >= 0; }
};

struct MenuItem {
    std::string name;
    std::string caption;         // "-" is a separator
    bool checked = false;
    // Only items the program checks show a check mark; items of one `group`
    // are one choice (one of them checked).
    bool checkable = false;
    std::string group;
    bool enabled = true;
    bool visible = true;
    std::vector<MenuItem> items;
    bool isSeparator() const { return caption == "-"; }
};

enum class EventType {
    Click, DblClick, MouseDown, MouseMove, MouseUp, KeyDown, KeyPress, KeyUp, Change,
    GotFocus, LostFocus, Scroll, Timer, Activate, Deactivate, Load, Unload, Resize, MenuClick,
    DropDown,  // a drop-down list is about to open: its handler may rebuild the entries
    MouseWheel  // the wheel turned over the window; a handler that uses it consumes it
};

// Key codes of the original platform (the ones the program uses).
namespace key {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Escape = 27, Space = 32,
              PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39,
              Down = 40, Insert = 45, Delete = 46, F1 = 112,  // F2..F12 follow F1
              Decimal = 110;  // the numeric keypad's decimal key, whatever character the layout gives it
constexpr int shiftMask = 1, ctrlMask = 2, altMask = 4;
}  // namespace key

struct Event {
    EventType type = EventType::Click;
    std::string control;         // "" = the form itself; for menus, the item's name
    int index = -1;
    int keyCode = 0;             // KeyDown, KeyUp
    int shift = 0;               // key::shiftMask | ctrlMask | altMask; mouse: same bits
    std::string keyChar;         // KeyPress: one character, UTF-8
    int button = 0;              // mouse: 1 left, 2 right, 4 middle
    double x = 0, y = 0;         // mouse, twips relative to the control
    int wheelSteps = 0;          // MouseWheel: notches, positive when turned away from the user
    bool consumed = false;       // a handler sets it: key swallowed, unload cancelled
};

class Form {
public:
    using Handler = std::function<void(Event&)>;

    explicit Form(std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }

    // A field of the window's own state by its name (for scenario checks):
    // numbers as double, texts as string; nullopt when the window has no such field.
    using StateValue = std::variant<double, std::string>;
    virtual std::optional<StateValue> stateField(const std::string& name, int index) const {
        (void)name;
        (void)index;
        return std::nullopt;
    }

    // Window properties (twips). Left, top, width and height are those of the
    // whole window, frame, title and menu bar included, as the program sets them;
    // controls are placed in the client area below the menu bar.
    std::string caption;
    int left = 0, top = 0, width = 0, height = 0;
    // The frame of a fixed window: borders, title and menu bar.
    static constexpr int borderTwips = 45, titleTwips = 285, menuBarTwips = 255;
    int clientWidth() const { return width - 2 * borderTwips; }
    int clientHeight() const {
        return height - 2 * borderTwips - titleTwips - (menuBar.empty() ? 0 : menuBarTwips);
    }
    // Sets the window size from the size of its client area (menus must exist first).
    void setClientSize(int w, int h) {
        width = w + 2 * borderTwips;
        height = h + 2 * borderTwips + titleTwips + (menuBar.empty() ? 0 : menuBarTwips);
    }
    bool shown = false;          // visible on screen
    bool enabled = true;
    int windowState = 0;         // 0 normal, 1 minimised, 2 maximised
    bool keyPreview = false;
    bool fixedBorder = true;
    bool borderless = false;     // no frame and no title bar (the splash window)
    bool minButton = true;
    bool maxButton = false;
    bool controlBox = true;
    bool showInTaskbar = true;
    bool alwaysOnTop = false;
    // A dialog: no minimise or maximise button, kept in front of its owner,
    // the window that opened it (none: the main window).
    bool dialog = false;
    const Form* owner = nullptr;
    Colour backColour = colourButtonFace;
    std::string icon;            // image name under resources/
    // The text clipboard for the text boxes' Ctrl+C, Ctrl+X and Ctrl+V (none: no clipboard).
    Platform* clipboard = nullptr;
    // Runs after every Load and Activate, once the controls and the captions a
    // window sets then exist: the program gives the controls what follows it
    // rather than the window (the tips in its language).
    std::function<void(Form&)> dressControls;
    // The program's input gate (none: the form always takes input).
    InputGate* gate = nullptr;
    // False while another form runs modally: what the user does here is refused.
    bool acceptsInput() const { return !gate || gate->admits(*this); }

    // Controls. add() keeps the order of creation, which is also the z-order
    // (later controls are drawn above earlier ones) and, unless setTabOrder
    // changes it, the tab order.
    Control& add(ControlKind kind, const std::string& name, int index, int left, int top,
                 int width, int height, const std::string& caption = {},
                 const std::string& container = {});
    Control* find(const std::string& name, int index = -1);
    const Control* find(const std::string& name, int index = -1) const;
    // The control must exist: a missing one is a programming error and throws.
    Control& control(const std::string& name, int index = -1);
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    // Tab visits `chain` one after the other, in this order, from the place in
    // the tab order of the first of them that Tab reached before; the other
    // controls keep their order.
    void setTabOrder(const std::vector<Control*>& chain);
    // Visible on screen: itself and every container up to the form.
    bool effectivelyVisible(const Control& c) const;
    bool effectivelyEnabled(const Control& c) const;

    // Menus: the menu bar's top-level items with their sub-items.
    std::vector<MenuItem> menuBar;
    MenuItem* findMenu(const std::string& name);
    MenuItem& menu(const std::string& name);

    // Handlers. `control` "" addresses the form itself; one handler serves every
    // element of a control array (the event carries the index).
    void on(EventType type, const std::string& control, Handler handler);
    void onMenu(const std::string& menuName, Handler handler);
    bool hasHandler(EventType type, const std::string& control) const;
    // Runs the handler of the event, if any. The other entry points below build
    // on it.
    void dispatch(Event& event);

    // Focus. setFocus fires LostFocus on the old control and GotFocus on the new.
    void setFocus(const std::string& name, int index = -1);
    const Control* focused() const;
    Control* focused();

    // --- What a user does (the Qt binding and the scenario runner call these) ---
    // Click on a control: focus moves to it when it can take the focus; check
    // boxes toggle and option buttons select; then Click. Returns false when the
    // control is hidden or disabled (nothing happens).
    bool clickControl(const std::string& name, int index = -1);
    bool dblClickControl(const std::string& name, int index = -1);
    // A menu item chosen: false when it is missing, disabled or hidden.
    bool clickMenu(const std::string& name);
    // One key: KeyDown (form first with key preview, then the focused control);
    // unless consumed, Enter presses the default button and Escape the cancel
    // button, Alt+letter the button with that access key, and `ch` (if any) goes
    // through KeyPress; an unconsumed character typed into a text box is inserted
    // at its cursor. Then KeyUp.
    void sendKey(int keyCode, int shift, const std::string& ch);
    // Left, Right, Home, End, Delete and Ctrl+A/C/X/V in the focused text box;
    // false for other keys.
    bool editKey(int keyCode, int shift);
    // Moves the focus to the next (+1) or previous (-1) control in the tab
    // order that takes it; returns the control that has the focus afterwards.
    const Control* moveFocus(int step);
    // A character as typed on the keyboard (key code derived from it).
    void typeChar(const std::string& ch);
    // The user replaces the text of a text box (focus moves to it), firing Change.
    bool typeText(const std::string& name, int index, const std::string& text);
    // The program sets a text box's text: Change fires when it differs.
    void setText(Control& c, const std::string& text);
    bool chooseItem(const std::string& name, int index, int item);
    // The user opens a drop-down list (DropDown fires first, so the entries can be
    // rebuilt); false when the list is missing, hidden or disabled.
    bool dropDown(const std::string& name, int index = -1);
    bool setValue(const std::string& name, int index, int value);  // check, option, scroll
    bool mouse(const std::string& name, int index, EventType type, int button, double x, double y);
    // The wheel turned over a control (or the form, name ""): the control's
    // handler first, then the form's. True when a handler consumed it; the
    // front end otherwise scrolls what lies under the pointer itself. `steps`
    // may be 0 (a fine wheel short of a notch): a handler that uses the wheel
    // consumes it all the same.
    bool wheel(const std::string& name, int index, int steps);

    // Lifecycle: Load runs once; show/hide change `shown`; unload asks the Unload
    // handler (which may cancel) and clears `loaded`.
    bool loaded() const { return loaded_; }
    void load();
    void show();
    void hide();
    bool unload();
    void activate();
    // Asks the front end to make this window the active one (the model itself
    // has no notion of the active window); the front end clears the request.
    // Of several windows asking at once, the one that asked last wins.
    void requestActivation() {
        activationRequested = true;
        activationOrder = ++activationCount_;
    }
    bool activationRequested = false;
    std::uint64_t activationOrder = 0;

    // Access key of a caption: the character after a single '&' (lowercase), or 0.
    static char accessKey(const std::string& caption);

protected:
    // A window whose controls and handlers are made when it is first loaded,
    // not when the program starts: most windows of a session are never opened.
    // Its controls do not exist before then.
    void buildWhenFirstLoaded(std::function<void()> build) { pendingBuild_ = std::move(build); }

private:
    // Only orders requests in time; shared by every form of the process.
    static inline std::uint64_t activationCount_ = 0;
    std::function<void()> pendingBuild_;
    struct HandlerKey {
        EventType type;
        std::string control;
        bool operator<(const HandlerKey& o) const {
            return type != o.type ? type < o.type : control < o.control;
        }
    };
    void fire(EventType type, const std::string& control, int index);
    bool keyToDefaultOrCancel(int keyCode);
    bool keyToAccessKey(int keyCode, int shift, const std::string& ch);

    std::string name_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Control*> tabOrder_;
    std::map<HandlerKey, Handler> handlers_;
    std::map<std::string, Handler> menuHandlers_;
    std::string focusName_;
    int focusIndex_ = -1;
    bool loaded_ = false;
};

// `text` with every line end (CR LF, or LF or CR alone) written as CR LF: the
// one form in which a multi-line text box holds its lines.
std::string withCrLfLineEnds(const std::string& text);

}  // namespace nubo
