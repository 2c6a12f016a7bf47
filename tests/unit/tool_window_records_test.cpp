// The complex and equation windows keep their state in the state file while
// "&Salva in uscita" is checked, and say so when its records cannot be read.
#include <gtest/gtest.h>

#include "complex/complex_window.h"
#include "core/headless_platform.h"
#include "core/recordfile.h"
#include "equations/equation_window.h"
#include "shell/program.h"

using namespace nubo;

namespace {

// startUp must succeed before the settings are touched; a saveOnExit of -1 turns saving on, so
// closing a window writes its records into nubo.mcd.
void startSaving(Program& program) {
    ASSERT_TRUE(program.startUp());
    program.settings.saveOnExit = -1;
}

}  // namespace

// The first Program lives in an inner block, so it is destroyed and the file is on disk before the
// second Program, on the same platform, reads it.
TEST(ToolWindowRecords, ComplexWindowComesBackAsItWasClosed) {
    HeadlessPlatform platform;
    {
        Program program(platform);
        startSaving(program);
        ComplexWindow& w = program.complexWindow();
        w.open();
        w.typeText("vettore", -1, "3");
        w.typeText("angolo", -1, "30");
        w.clickControl("entra");
        w.typeText("vettore", -1, "2");
        w.clickControl("moltiplicazione");
        // Option2 and altro set the switches that are checked after reopening: polar mode off and
        // the extra functions shown, including Command1 index 16.
        w.clickControl("Option2");
        w.clickControl("altro");
        w.clickControl("esci");
    }
    EXPECT_TRUE(std::filesystem::exists(platform.dataDir() / "nubo.mcd"));
    Program program(platform);
    startSaving(program);
    ComplexWindow& w = program.complexWindow();
    w.open();
    EXPECT_TRUE(platform.unreadMessages.empty());
    // The product of the two entries is on the stack top, and lastX holds the modulus 2 of the
    // second operand.
    EXPECT_DOUBLE_EQ(w.complexStack[0].modulus, 6);
    EXPECT_DOUBLE_EQ(w.complexStack[0].angle, 60);
    EXPECT_DOUBLE_EQ(w.complexLastX.modulus, 2);
    EXPECT_FALSE(w.polarMode());
    EXPECT_TRUE(w.moreFunctions);
    EXPECT_TRUE(w.control("Command1", 16).visible);
    EXPECT_EQ(w.control("stac0x").caption, "3.00");
    EXPECT_EQ(w.modulusText, " 6");
    EXPECT_TRUE(w.complexLiftArmed);
}

// Only one record is damaged, so the window must report it once and still restore the others.
TEST(ToolWindowRecords, UnreadableRecordsAreSaidAndTheRestIsKept) {
    HeadlessPlatform platform;
    {
        Program program(platform);
        startSaving(program);
        ComplexWindow& w = program.complexWindow();
        w.open();
        w.typeText("vettore", -1, "5");
        w.clickControl("entra");
        w.clickControl("esci");
    }
    RecordFile file(25);
    ASSERT_TRUE(file.load(platform.dataDir() / "nubo.mcd"));
    // Record 2126 is the complex window's change-guard variant; an int16 of 99 there is a variant
    // type the reader does not know.
    ASSERT_TRUE(file.writeInt16(2126, 99));  // a variant of no known type
    ASSERT_TRUE(file.save(platform.dataDir() / "nubo.mcd"));
    Program program(platform);
    startSaving(program);
    ComplexWindow& w = program.complexWindow();
    w.open();
    // One message is shown for the unreadable record, and the stack value 5 entered before closing
    // still comes back.
    ASSERT_EQ(platform.unreadMessages.size(), 1u);
    EXPECT_EQ(platform.unreadMessages.front(), "Impossibile aprire il file!");
    EXPECT_DOUBLE_EQ(w.complexStack[1].modulus, 5);
}

TEST(ToolWindowRecords, EquationWindowKeepsRootsBoxesAndTheLowerPart) {
    HeadlessPlatform platform;
    {
        Program program(platform);
        startSaving(program);
        EquationWindow& w = program.equationWindow();
        w.open();
        w.typeText("Text1", -1, "1");
        w.typeText("Text3", -1, "1");
        // calcola solves with the typed coefficients and mem2 selects root 2, whose polar angle of
        // -90 is checked after reopening.
        w.clickControl("calcola");
        w.clickControl("mem2");
        // sup opens the lower part; its boxes, results and the taller window height must all come
        // back from the file.
        w.clickControl("sup");
        w.typeText("Text6", 0, "-2");
        w.typeText("Text6", 2, "1");
        w.clickControl("run");
        w.clickControl("esci");
    }
    Program program(platform);
    startSaving(program);
    EquationWindow& w = program.equationWindow();
    w.open();
    EXPECT_TRUE(platform.unreadMessages.empty());
    EXPECT_EQ(w.control("Text1").caption, "1");
    EXPECT_EQ(w.control("sol2").caption, "0.00 - 1.00i");
    EXPECT_TRUE(w.control("copia2b").visible);
    EXPECT_TRUE(w.control("Label10").visible);
    EXPECT_EQ(w.selectedRoot, 2);
    EXPECT_DOUBLE_EQ(w.rootPolar[1].angle, -90);
    EXPECT_TRUE(w.control("Frame1").visible);
    EXPECT_EQ(w.height, 6340);
    EXPECT_EQ(w.control("Text7", 1).caption, "1.41");
    EXPECT_TRUE(w.control("Text7", 1).visible);
    EXPECT_FALSE(w.control("Text8", 1).visible);
    EXPECT_DOUBLE_EQ(w.coefficients[0], -2);
    // mem_b copies the restored selected root into complex memory 1, which shows that the root's
    // polar form was read back too.
    w.clickControl("mem_b");
    EXPECT_DOUBLE_EQ(program.complexMemories[1].modulus, 1);
    EXPECT_DOUBLE_EQ(program.complexMemories[1].angle, -90);
}
