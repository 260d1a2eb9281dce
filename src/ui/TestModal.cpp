/*
 * Calls the dialog in its three forms: MasterChoise with callbacks, MasterInfo with button labels,
 * MasterDialog with both, for three, two and one button. The operations are registered by name as
 * messages, and the callbacks write a log line that tells which answer was taken. Awake has to run
 * first to fetch the panel.
 */
#include "ui/TestModal.h"

#include "host/core/Log.h"
#include "host/reflect/TypeInfo.h"
#include "ui/ModalPanel.h"

HOST_COMPONENT(TestModal) {
    t.Field("modalPanel", &TestModal::modalPanel);
    t.Message("TestYNC", &TestModal::TestYNC);
    t.Message("TestYN", &TestModal::TestYN);
    t.Message("TestY", &TestModal::TestY);
    t.Message("TestYNCI", &TestModal::TestYNCI);
    t.Message("TestYNI", &TestModal::TestYNI);
    t.Message("TestYI", &TestModal::TestYI);
    t.Message("TestYNCD", &TestModal::TestYNCD);
    t.Message("TestYND", &TestModal::TestYND);
    t.Message("TestYD", &TestModal::TestYD);
}

namespace {
constexpr const char* kFish = "Do you like stick fish?";
constexpr const char* kStick = "Do you like stick A?";
}  // namespace

void TestModal::Awake() {
    // This replaces a value the registered field may have held. If there is no instance at this
    // moment, the pointer is null and the operations below do nothing.
    modalPanel = ModalPanel::Instance();
}

void TestModal::TestYesFunction() {
    host::Log::Message("Heck yeah! Yup!");
}
void TestModal::TestNoFunction() {
    host::Log::Message("Heck No! Nope!");
}
void TestModal::TestCancelFunction() {
    host::Log::Message("GetTheFuckOUT");
}

void TestModal::TestYNC() {
    // The callbacks capture this, so the component has to live as long as the dialog may still
    // call them.
    if (modalPanel)
        modalPanel->MasterChoise(kFish,
                                 {[this] { TestYesFunction(); }, [this] { TestNoFunction(); },
                                  [this] { TestCancelFunction(); }});
}
void TestModal::TestYN() {
    if (modalPanel)
        modalPanel->MasterChoise(kFish,
                                 {[this] { TestYesFunction(); }, [this] { TestNoFunction(); }});
}
void TestModal::TestY() {
    if (modalPanel) modalPanel->MasterChoise(kFish, {[this] { TestYesFunction(); }});
}
void TestModal::TestYNCI() {
    if (modalPanel) modalPanel->MasterInfo(kStick, {"A", "B", "C"});
}
void TestModal::TestYNI() {
    if (modalPanel) modalPanel->MasterInfo(kStick, {"A", "B"});
}
void TestModal::TestYI() {
    if (modalPanel) modalPanel->MasterInfo(kStick, {"A"});
}
void TestModal::TestYNCD() {
    // Labels and callbacks stand in the same order and number: A with yes, B with no, C with
    // cancel.
    if (modalPanel)
        modalPanel->MasterDialog(kStick, {"A", "B", "C"},
                                 {[this] { TestYesFunction(); }, [this] { TestNoFunction(); },
                                  [this] { TestCancelFunction(); }});
}
void TestModal::TestYND() {
    if (modalPanel)
        modalPanel->MasterDialog(kStick, {"A", "B"},
                                 {[this] { TestYesFunction(); }, [this] { TestNoFunction(); }});
}
void TestModal::TestYD() {
    if (modalPanel) modalPanel->MasterDialog(kStick, {"A"}, {[this] { TestYesFunction(); }});
}
