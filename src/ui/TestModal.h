#pragma once
// A test driver for the dialog: each operation opens one variant with fixed texts,
// bound to the test buttons of the dialog's own test scene.
#include "host/core/Component.h"

class ModalPanel;

class TestModal : public host::Component {
public:
    ModalPanel* modalPanel = nullptr;  ///< fetched at creation

    void Awake();

    void TestYNC();
    void TestYN();
    void TestY();
    void TestYNCI();
    void TestYNI();
    void TestYI();
    void TestYNCD();
    void TestYND();
    void TestYD();

private:
    void TestYesFunction();
    void TestNoFunction();
    void TestCancelFunction();
};
