#include "shell/program.h"

#include "rpn/form1.h"
#include "rpn/form18.h"
#include "rpn/form2.h"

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
    form2_ = std::make_unique<Form2>(*this);
    form18_ = std::make_unique<Form18>(*this);
    running_ = true;
    form1_->show();
    return true;
}

void Program::shutDown() {
    if (!running_) return;
    running_ = false;
    // The companions close with the main window.
    if (form2_) form2_->unload();
    if (form18_) form18_->unload();
    if (form1_) form1_->unload();
}

void Program::applyAlwaysOnTop(Form& companion) {
    platform_.setAlwaysOnTop(*form1_, alwaysOnTop);
    platform_.setAlwaysOnTop(companion, alwaysOnTop);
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
    for (Form* f : {static_cast<Form*>(form1_.get()), static_cast<Form*>(form2_.get()),
                    static_cast<Form*>(form18_.get())})
        if (f) all.push_back(f);
    return all;
}

}  // namespace nubo
