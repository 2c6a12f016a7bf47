#include "shell/program.h"

#include "rpn/form1.h"

namespace nubo {

Program::Program(Platform& platform) : platform_(platform) {}
Program::~Program() = default;

bool Program::startUp() {
    std::string error;
    if (!texts_.load(resourceDir() / "texts.tsv", &error)) {
        platform_.messageBox("Nubo cannot start: " + error, MsgButtons::Ok, MsgIcon::Critical, "Nubo!");
        return false;
    }
    form1_ = std::make_unique<Form1>(*this);
    running_ = true;
    form1_->show();
    return true;
}

void Program::shutDown() {
    if (!running_) return;
    running_ = false;
    if (form1_) form1_->unload();
}

void Program::playKeySound() {
    if (soundMode == 1) platform_.playSound("tasto.wav");
    else if (soundMode == 2) platform_.beep();
}

void Program::playDigitSound() {
    if (soundMode == 1) platform_.playSound("numero.wav");
    else if (soundMode == 2) platform_.beep();
}

Form* Program::findForm(const std::string& name) {
    for (Form* f : forms())
        if (f->name() == name) return f;
    return nullptr;
}

std::vector<Form*> Program::forms() {
    std::vector<Form*> all;
    if (form1_) all.push_back(form1_.get());
    return all;
}

}  // namespace nubo
