// libFuzzer target: formulas, box texts and stored texts through the checks
// and the evaluator. The input is split at line feeds: the first line is the
// formula, the next eight the boxes w, A..H, the next eight their stored texts;
// the first byte also picks the angle unit and the box naming.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formula/evaluator.h"
#include "formula/functions.h"

namespace {

class FuzzHost : public nubo::FormulaHost {
public:
    double stackValue(char reg) override { return reg == 'X' ? 3 : 1.5; }
    double memoryValue(int digit) override { return digit * 1.25; }
    void setResult(double value) override { x = value; }
    void reportError(int, int) override {}
    void checkMessage(const std::string&) override {}
    std::string text(int baseId) override { return "text " + std::to_string(baseId); }
    double seconds() override { return 0; }
    void showProgress() override {}
    void hideProgress() override {}
    void setProgressBars(double, double) override {}
    void processEvents() override {}
    double x = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (lines.size() < 17) {
        std::size_t end = input.find('\n', start);
        lines.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    lines.resize(17);

    FuzzHost host;
    nubo::FormulaEvaluator ev(host);
    const unsigned flags = size ? data[0] : 0;
    ev.setAngleUnit(flags & 1);
    ev.constantsNaming = (flags & 2) != 0;
    for (int k = 0; k < 8; ++k) {
        ev.setBoxText(k, lines[static_cast<std::size_t>(1 + k)]);
        ev.storeText(k, lines[static_cast<std::size_t>(9 + k)]);
    }
    auto begin = std::chrono::steady_clock::now();
    ev.checkFormula(lines[0]);
    for (int k = 0; k < 8; ++k) {
        ev.checkBox(k);
        ev.checkStoredText(k);
    }
    ev.evaluationAborted = false;
    ev.stopRequested = false;
    ev.evaluateFormula(lines[0]);
    auto took = std::chrono::steady_clock::now() - begin;
    // No evaluation may take a second.
    if (took > std::chrono::seconds(1)) {
        std::fprintf(stderr, "slow evaluation: %lld ms\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
        std::abort();
    }
    return 0;
}
