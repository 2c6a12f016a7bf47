// The window model: how keys, clicks and focus reach the handlers.
#include <gtest/gtest.h>

#include "core/form.h"
#include "core/headless_platform.h"

using namespace nubo;

namespace {
struct Recorder {
    std::vector<std::string> log;
    // Logs the handled event under a name, adding ":" and the typed character when the event
    // carries one.
    Form::Handler note(const std::string& what) {
        return [this, what](Event& e) { log.push_back(what + (e.keyChar.empty() ? "" : ":" + e.keyChar)); };
    }
};

// A small dialog: two buttons (default and cancel), a text box and an access key.
struct Dialog {
    Form form{"dlg"};
    Recorder rec;
    Dialog() {
        // Controls are added with kind, name, index (−1 for none), four geometry values and a
        // caption; "&OK" and "&LEA" carry the access keys o and l.
        form.add(ControlKind::CommandButton, "ok", -1, 0, 0, 100, 100, "&OK").isDefault = true;
        form.add(ControlKind::CommandButton, "esc", -1, 0, 0, 100, 100, "Cancel").isCancel = true;
        form.add(ControlKind::CommandButton, "lea", -1, 0, 0, 100, 100, "&LEA");
        form.add(ControlKind::TextBox, "box", -1, 0, 0, 100, 100);
        form.on(EventType::Click, "ok", rec.note("ok"));
        form.on(EventType::Click, "esc", rec.note("esc"));
        form.on(EventType::Click, "lea", rec.note("lea"));
        form.on(EventType::Change, "box", rec.note("change"));
        form.on(EventType::KeyPress, "box", rec.note("boxpress"));
        // The form is loaded and the focus put on the text box, so each test starts with keys
        // going to "box".
        form.load();
        form.setFocus("box");
    }
};
}  // namespace

TEST(FormModel, EnterAndEscapePressDefaultAndCancelButtons) {
    Dialog d;
    // With the focus in the text box, Return clicks the default button and Escape the cancel
    // button, and the box's KeyPress handler never logs either key.
    d.form.sendKey(key::Return, 0, "\r");
    d.form.sendKey(key::Escape, 0, "\x1b");
    EXPECT_EQ(d.rec.log, (std::vector<std::string>{"ok", "esc"}));
}

TEST(FormModel, KeyPreviewSeesKeysFirstAndMayConsumeThem) {
    Dialog d;
    d.form.keyPreview = true;
    // An empty name attaches the handler to the form itself; with keyPreview it runs before the
    // focused control's handlers, and consumed stops the key there.
    d.form.on(EventType::KeyDown, "", [&](Event& e) {
        if (e.keyCode == key::Return) {
            d.rec.log.push_back("form-enter");
            e.consumed = true;
        }
    });
    d.form.on(EventType::KeyPress, "", [&](Event& e) {
        d.rec.log.push_back("formpress:" + e.keyChar);
        if (e.keyChar == "x") e.consumed = true;
    });
    d.form.sendKey(key::Return, 0, "\r");  // consumed: no default button, no key press
    d.form.typeChar("x");                   // consumed by the form: the box never sees it
    d.form.typeChar("y");                   // reaches the box and is inserted
    EXPECT_EQ(d.rec.log, (std::vector<std::string>{"form-enter", "formpress:x", "formpress:y", "boxpress:y",
                                                   "change"}));
    EXPECT_EQ(d.form.control("box").caption, "y");
}

TEST(FormModel, AccessKeysAndTextEditing) {
    Dialog d;
    // Alt with L matches the access key of "&LEA" and clicks that button.
    d.form.sendKey('L', key::altMask, "l");
    EXPECT_EQ(d.rec.log, (std::vector<std::string>{"lea"}));
    EXPECT_EQ(d.form.focused()->name, "lea");  // clicking a button takes the focus

    d.rec.log.clear();
    // "città" has five characters but six bytes; typing it fires one Change and the backspace a
    // second.
    d.form.typeText("box", -1, "città");
    d.form.typeChar("\b");  // removes the whole last character, not one byte
    EXPECT_EQ(d.form.control("box").caption, "citt");
    d.form.setText(d.form.control("box"), "citt");  // unchanged text: no Change
    EXPECT_EQ(std::count(d.rec.log.begin(), d.rec.log.end(), "change"), 2);
}

TEST(FormModel, HiddenOrDisabledControlsIgnoreClicks) {
    Dialog d;
    // The last argument of add names the container, so "inner" sits inside the hidden frame.
    d.form.add(ControlKind::Frame, "frame", -1, 0, 0, 10, 10).visible = false;
    d.form.add(ControlKind::CommandButton, "inner", -1, 0, 0, 10, 10, "in", "frame");
    d.form.on(EventType::Click, "inner", d.rec.note("inner"));
    // clickControl returns false when the control or its container cannot take the click, and no
    // handler runs.
    EXPECT_FALSE(d.form.clickControl("inner"));  // its frame is hidden
    d.form.control("frame").visible = true;
    d.form.control("inner").enabled = false;
    EXPECT_FALSE(d.form.clickControl("inner"));
    d.form.control("inner").enabled = true;
    EXPECT_TRUE(d.form.clickControl("inner"));
    EXPECT_EQ(d.rec.log, (std::vector<std::string>{"inner"}));
}

TEST(FormModel, FocusMovesFireLostAndGotFocus) {
    Dialog d;
    d.form.on(EventType::LostFocus, "box", d.rec.note("box-lost"));
    d.form.on(EventType::GotFocus, "ok", d.rec.note("ok-got"));
    d.form.clickControl("ok");
    // The old control's LostFocus comes first, then the new one's GotFocus, then the Click.
    EXPECT_EQ(d.rec.log, (std::vector<std::string>{"box-lost", "ok-got", "ok"}));
}

// Unloading ends the focus without LostFocus; the control that takes it at the
// next load gets its GotFocus again, though it held the focus before.
TEST(FormModel, AnUnloadedFormHoldsNoFocus) {
    Dialog d;
    d.form.on(EventType::LostFocus, "box", d.rec.note("box-lost"));
    d.form.on(EventType::GotFocus, "box", d.rec.note("box-got"));
    d.form.unload();
    EXPECT_EQ(d.form.focused(), nullptr);
    d.form.load();
    d.form.setFocus("box");
    EXPECT_EQ(d.rec.log, (std::vector<std::string>{"box-got"}));
}

TEST(FormModel, OptionButtonsOfOneContainerExcludeEachOther) {
    Form f("f");
    // Both option buttons share the name "opt" in one container, with indices 0 and 1; clicking
    // index 0 sets it to 1 and clears index 1, while the check box ends at 1 without touching
    // them.
    f.add(ControlKind::OptionButton, "opt", 0, 0, 0, 1, 1);
    f.add(ControlKind::OptionButton, "opt", 1, 0, 0, 1, 1).value = 1;
    f.add(ControlKind::CheckBox, "chk", -1, 0, 0, 1, 1);
    f.clickControl("opt", 0);
    f.clickControl("chk");
    EXPECT_EQ(f.control("opt", 0).value, 1);
    EXPECT_EQ(f.control("opt", 1).value, 0);
    EXPECT_EQ(f.control("chk").value, 1);
}

TEST(FormModel, AccessKeyOfACaption) {
    // accessKey returns the lower-cased character after a single &, any character and not only
    // letters; "&&" is a literal ampersand, and 0 means no key.
    EXPECT_EQ(Form::accessKey("1&/x"), '/');
    EXPECT_EQ(Form::accessKey("&FIN"), 'f');
    EXPECT_EQ(Form::accessKey("a&&b"), 0);
    EXPECT_EQ(Form::accessKey("ENT"), 0);
}

TEST(FormModel, TabMovesTheFocusInCreationOrderSkippingWhatCannotTakeIt) {
    Dialog d;
    // Tab walks the controls in the order they were added, skipping the hidden "esc" and wrapping
    // from last to first; Shift+Tab walks back.
    d.form.control("esc").visible = false;
    d.form.setFocus("ok");
    d.form.sendKey(key::Tab, 0, "\t");
    EXPECT_EQ(d.form.focused()->name, "lea");  // "esc" is hidden
    d.form.sendKey(key::Tab, 0, "\t");
    EXPECT_EQ(d.form.focused()->name, "box");
    d.form.sendKey(key::Tab, 0, "\t");
    EXPECT_EQ(d.form.focused()->name, "ok");  // round again
    d.form.sendKey(key::Tab, key::shiftMask, "\t");
    EXPECT_EQ(d.form.focused()->name, "box");
    EXPECT_EQ(d.form.control("box").caption, "");  // the tab is not typed into the box
}

TEST(FormModel, CursorKeysAndDeleteEditTheFocusedTextBox) {
    Dialog d;
    d.form.typeText("box", -1, "città");
    struct Step {
        int key;
        std::string typed;  // typed after the key, "" for none
        std::string text;
        int cursor;
    };
    // Cursor positions are byte offsets: from 6 at the end of "città", Left jumps both bytes of à
    // to 4, a second Left reaches 3 where X goes in, and End after deleting the c lands on 6
    // before "!" makes 7.
    const Step steps[] = {
        {key::Left, "", "città", 4},       // over both bytes of "à"
        {key::Left, "X", "citXtà", 4},
        {key::Home, "", "citXtà", 0},
        {key::Delete, "", "itXtà", 0},
        {key::End, "!", "itXtà!", 7},
        {key::Right, "", "itXtà!", 7},   // stays at the end
    };
    for (const Step& s : steps) {
        d.form.sendKey(s.key, 0, "");
        if (!s.typed.empty()) d.form.typeChar(s.typed);
        EXPECT_EQ(d.form.control("box").caption, s.text) << s.key;
        EXPECT_EQ(d.form.control("box").selStart, s.cursor) << s.key;
    }
}

TEST(FormModel, ClipboardKeysOfATextBox) {
    Dialog d;
    HeadlessPlatform platform;
    d.form.clipboard = &platform;
    d.form.typeText("box", -1, "sen30+1");
    // Ctrl+A selects the whole text and Ctrl+C copies it through the platform clipboard; Ctrl+X
    // then cuts the two bytes from offset 5.
    d.form.sendKey('A', key::ctrlMask, "");
    d.form.sendKey('C', key::ctrlMask, "");
    EXPECT_EQ(platform.clipboard, std::optional<std::string>("sen30+1"));
    Control& box = d.form.control("box");
    box.selStart = 5;
    box.selLength = 2;
    d.form.sendKey('X', key::ctrlMask, "");
    EXPECT_EQ(box.caption, "sen30");
    EXPECT_EQ(platform.clipboard, std::optional<std::string>("+1"));
    d.form.sendKey(key::Home, 0, "");
    platform.clipboard = "2*\r\nignored";  // a single-line box takes the first line only
    // Pasting at the start inserts "2*" and leaves the cursor after it, at 2.
    d.form.sendKey('V', key::ctrlMask, "");
    EXPECT_EQ(box.caption, "2*sen30");
    EXPECT_EQ(box.selStart, 2);
}
