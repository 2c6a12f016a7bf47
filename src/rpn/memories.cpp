// The ten memories, "Mem" and "Ric", and the registers and memories windows.
#include "rpn/main_window.h"
#include "rpn/memories_window.h"
#include "rpn/registers_window.h"
#include "shell/program.h"

namespace nubo {

// Arms the store state so that the next memory digit saves X there. returnToDateMode records a
// store begun in date mode, and numberKeyed = 2 records one begun in cash-flow mode, so
// memoryDigit can return to that state afterwards. A recall still waiting for its digit is dropped
// first, which means STO replaces it.
void MainWindow::storeKey() {
    program_.playKeySound();
    focusEnter();
    state.entryOverflowed = 0;
    abandonPendingRecall();
    if (state.keypadState == stateDate) state.returnToDateMode = 1;
    if (state.keypadState == stateCashFlow) state.numberKeyed = 2;
    state.keypadState = stateStore;
    resetExponentView();
}

// numberKeyed becomes 2 for a recall begun in cash-flow mode and 1 otherwise. memoryDigit reads
// the 2 to go back to the cash-flow state. The registers window is redrawn at once to show the
// pending recall.
void MainWindow::recallKey() {
    program_.playKeySound();
    focusEnter();
    state.entryOverflowed = 0;
    state.numberKeyed = state.keypadState == stateCashFlow ? 2 : 1;
    if (state.keypadState == stateDate) state.returnToDateMode = 1;
    state.keypadState = stateRecall;
    state.liftDisabled = 0;
    resetExponentView();
    refreshRegistersWindow();
}

// In the recall state this copies memory d into X. In the five store states it writes or combines
// X into memory d. In any other keypad state the key does nothing. Indices above 9 map to memory
// 0, so index 12 touches memory 0.
void MainWindow::memoryDigit(int index) {
    // "00", "000" and the decimal key count as 0.
    std::size_t d = static_cast<std::size_t>(index <= 9 ? index : 0);
    CalcState& s = state;
    double& memory = s.memories[d];
    const int16_t op = s.keypadState;

    if (op == stateRecall) {
        control("nom_giorno").visible = false;
        // The recall always lifts the stack, whatever liftDisabled says, so the old X survives in
        // Y.
        liftStack();
        s.X = memory;
        s.liftDisabled = 0;
        s.startNewEntry = 1;
        // A recall begun in date mode hands the display to dateRecalled instead of showX.
        if (s.returnToDateMode) {
            s.returnToDateMode = 0;
            s.keypadState = stateDate;
            s.entryText.clear();
            dateRecalled();
            return;
        }
        showX();
        if (s.numberKeyed == 2) {
            s.keypadState = stateCashFlow;
            s.numberKeyed = 0;
        } else {
            s.keypadState = s.dateMode ? stateDate : stateNormal;
        }
        refreshRegistersWindow();
        return;
    }

    // For example, memory 10 with X = 4 in stateStoreSubtract leaves the memory at 6.
    switch (op) {
    case stateStore: memory = s.X; break;
    case stateStoreAdd: memory += s.X; break;
    case stateStoreSubtract: memory -= s.X; break;
    case stateStoreMultiply: memory *= s.X; break;
    case stateStoreDivide:
        if (s.X == 0) {
            // Refused: the memory keeps its value and the keypad waits for a digit again.
            s.errorCode = 1;
            showError();
            return;
        }
        memory /= s.X;
        break;
    default: return;
    }
    refreshMemoriesWindow();
    s.startNewEntry = 1;
    s.liftDisabled = 0;
    // Only a plain store begun in date mode returns without showX, which leaves the date display
    // as it was. Store arithmetic falls through to the normal ending.
    if (op == stateStore && s.returnToDateMode) {
        s.returnToDateMode = 0;
        if (s.numberKeyed == 2) {
            s.keypadState = stateCashFlow;
            s.numberKeyed = 0;
        } else {
            s.keypadState = stateDate;
        }
        return;
    }
    showX();
    if (s.numberKeyed == 2) {
        s.keypadState = stateCashFlow;
        // In cash-flow mode numberKeyed ends at 0 after a plain store or a division, and at 1
        // after add, subtract or multiply.
        s.numberKeyed = (op == stateStore || op == stateStoreDivide) ? 0 : 1;
    } else {
        s.keypadState = s.dateMode ? stateDate : stateNormal;
    }
}

namespace {
// Beside the main window: to its right when the screen has room, else to its left.
int companionLeft(const Form& main, const ScreenSize& screen) {
    // The 4460 offset clears the main window, and 2715 is the companion's width. With a screen
    // width of 15360 and main.left 9000, there are 1900 twips spare, so the companion goes to
    // 6320. With main.left 2000 there are 8900 spare, so it goes to 6460.
    return screen.width - main.left - 4460 > 2715 ? main.left + 4460 : main.left - 2680;
}
}  // namespace

// The key toggles the window: a press while it is shown hides it and clears the flag. Otherwise
// the window is loaded, placed and filled before it is shown, so it never appears empty.
void MainWindow::registersKey() {
    program_.playKeySound();
    focusEnter();
    abandonPendingRecall();
    RegistersWindow& regs = program_.registersWindow();
    if (regs.loaded() && regs.shown) {
        regs.hide();
        state.registersWindowShown = 0;
        return;
    }
    regs.load();
    ScreenSize screen = program_.platform().screenSize();
    regs.left = companionLeft(*this, screen);
    // Placed at top + 280 when 2805 twips fit below. Otherwise it is pinned near the screen
    // bottom. With a screen height of 11520 and top 9000 only 2240 fit, so the window goes to
    // 8920.
    regs.top = screen.height - top - 280 > 2805 ? top + 280 : screen.height - 2600;
    regs.refresh();
    program_.keepCompanionsApart({&regs});
    regs.show();
    state.registersWindowShown = 1;
}

void MainWindow::memoriesKey() {
    program_.playKeySound();
    focusEnter();
    abandonPendingRecall();
    MemoriesWindow& mems = program_.memoriesWindow();
    if (mems.loaded() && mems.shown) {
        mems.hide();
        state.memoriesWindowShown = 0;
        return;
    }
    mems.load();
    ScreenSize screen = program_.platform().screenSize();
    mems.left = companionLeft(*this, screen);
    // Same rule as the registers window, but at top + 2620 needing 4605 twips, else at screen
    // height minus 4615.
    mems.top = screen.height - top - 2620 > 4605 ? top + 2620 : screen.height - 4615;
    mems.refresh();
    program_.keepCompanionsApart({&mems});
    mems.show();
    state.memoriesWindowShown = 1;
    // The main window keeps the keyboard.
    requestActivation();
}

// A hidden or unloaded window is skipped. It is filled from the state when it next opens.
void MainWindow::refreshRegistersWindow() {
    RegistersWindow& regs = program_.registersWindow();
    if (!regs.loaded() || !regs.shown) return;
    regs.refresh();
    // Activation goes back to the main window so that keys typed next still reach the calculator.
    requestActivation();
}

void MainWindow::refreshMemoriesWindow() {
    MemoriesWindow& mems = program_.memoriesWindow();
    if (!mems.loaded() || !mems.shown) return;
    mems.refresh();
    requestActivation();
}

// Reopens each companion window that the state flags mark as shown. They go at fixed offsets right
// of the main window, with no screen-edge check.
void MainWindow::reopenRegisterWindows() {
    RegistersWindow& regs = program_.registersWindow();
    MemoriesWindow& mems = program_.memoriesWindow();
    if (state.registersWindowShown) {
        regs.load();
        regs.left = left + 4460;
        regs.top = top + 280;
        regs.refresh();
    }
    if (state.memoriesWindowShown) {
        mems.load();
        mems.left = left + 4460;
        mems.top = top + 2380;
        mems.refresh();
    }
    // These offsets put the memories window over the registers window's last
    // rows: the column is arranged as the keys arrange it, before either shows.
    program_.keepCompanionsApart({state.registersWindowShown ? &regs : nullptr,
                                  state.memoriesWindowShown ? &mems : nullptr});
    if (state.registersWindowShown) regs.show();
    if (state.memoriesWindowShown) mems.show();
}

}  // namespace nubo
