/*
 * Looks up a calculator field by its name for scenario checks, giving numbers as double and texts
 * as string. The indexed arrays (memories, the three flow arrays and the date slots) are
 * range-checked against their own sizes first. Every other name is a scalar and is answered only
 * when no index is given, through a name-to-value table. Unknown names and out-of-range indices
 * give nullopt rather than failing.
 */
#include "rpn/calc_state.h"

#include <map>

namespace nubo {

std::optional<CalcState::Value> CalcState::field(const std::string& name, int index) const {
    if (name == "memories") {
        if (index < 0 || index > 9) return std::nullopt;
        return memories[static_cast<std::size_t>(index)];
    }
    if (name == "flowAmount" || name == "flowDate" || name == "flowGap") {
        // Index 0 is the exchange scratch cell and maxFlows the last movement, so the arrays of
        // maxFlows + 1 cells accept 0..600 inclusive.
        if (index < 0 || index > maxFlows) return std::nullopt;
        const auto& flows = name == "flowAmount" ? flowAmount : name == "flowDate" ? flowDate : flowGap;
        return flows[static_cast<std::size_t>(index)];
    }
    // The text field takes no index check, so "entryText" answers with any index.
    if (name == "entryText") return entryText;
    // The date slots by field: dateDay(0), dateMonth(0), dateYear(0).
    if (name == "dateDay" || name == "dateMonth" || name == "dateYear") {
        if (index < 0 || index > 3) return std::nullopt;
        const DateSlot& slot = dateSlots[static_cast<std::size_t>(index)];
        return name == "dateDay" ? slot.day : name == "dateMonth" ? slot.month : slot.year;
    }
    // A scalar asked with an index, such as field("X", 0), gives nullopt, so a wrong index on a
    // scalar name fails instead of being ignored.
    if (index >= 0) return std::nullopt;
    // The table is rebuilt with the current values on each call, and every int16_t flag and the
    // int32_t error number is widened to double, so callers compare all scalars as numbers.
    const std::map<std::string, double> numbers = {
        {"X", X}, {"Y", Y}, {"Z", Z}, {"T", T}, {"R", R}, {"S", S}, {"U", U}, {"V", V},
        {"lastX", lastX}, {"stackSpare", stackSpare},
        {"startNewEntry", startNewEntry}, {"liftDisabled", liftDisabled},
        {"exponentEntry", exponentEntry}, {"mantissaValue", mantissaValue},
        {"exponentValue", exponentValue}, {"sciDisplay", sciDisplay},
        {"entryOverflowed", entryOverflowed}, {"decimals", decimals},
        {"keypadState", keypadState}, {"numberKeyed", numberKeyed},
        {"returnToDateMode", returnToDateMode},
        {"dateMode", dateMode}, {"cashFlowMode", cashFlowMode}, {"leftJustify", leftJustify},
        {"errorCode", errorCode}, {"runtimeErrorNumber", runtimeErrorNumber},
        {"n", n}, {"i", i}, {"PV", PV}, {"PMT", PMT}, {"FV", FV}, {"advanceCount", advanceCount},
        {"advanceFlag", advanceFlag}, {"advanceKeyState", advanceKeyState}, {"leasingMode", leasingMode},
        {"dateFormatUSA", dateFormatUSA}, {"dateRejected", dateRejected},
        {"registersWindowShown", registersWindowShown},
        {"flowIndex", flowIndex}, {"flowHalf", flowHalf}, {"dailyRate", dailyRate},
        {"algebraicMode", algebraicMode}, {"radiansMode", radiansMode}, {"memoriesWindowShown", memoriesWindowShown},
    };
    auto it = numbers.find(name);
    if (it == numbers.end()) return std::nullopt;
    return it->second;
}

}  // namespace nubo
