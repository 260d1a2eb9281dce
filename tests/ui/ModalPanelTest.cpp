// The dialog through its own test scene: every variant's buttons, labels and
// actions, the order of closing and action, and a scene without a dialog.
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "support/GameFixture.h"
#include "ui/ModalPanel.h"
#include "ui/TestModal.h"

using namespace host;

namespace {

// Loads the ModalTest scene before each test and keeps pointers to its dialog and to the component
// that opens it. Both objects belong to the scene, so nothing here deletes them. The tests click
// buttons directly on the panel and compare the row of buttons through Shown().
class ModalPanelTest : public testing_support::GameTest {
protected:
    ModalPanel* panel = nullptr;
    TestModal* tester = nullptr;

    // The objects get one step before the panel is looked up. A failed ASSERT here also keeps the
    // test body from running, so the tests use panel without checking it again.
    void SetUp() override {
        GameTest::SetUp();
        std::string text, error;
        ASSERT_TRUE(
            scenefile::ReadFile(std::string(DUNMOOR_CONTENT_DIR) + "/scenes/ModalTest.json", text));
        ASSERT_TRUE(scenefile::LoadObjectsFromText(text, DUNMOOR_CONTENT_DIR, error)) << error;
        Step();
        panel = ModalPanel::Instance();
        ASSERT_NE(panel, nullptr);
        tester = GameObject::Find("Tester")->GetComponent<TestModal>();
        ASSERT_EQ(tester->modalPanel, panel) << "fetched at creation";
    }
    // Index 0 is yes, 1 is no, and anything else falls to cancel, which fixes the order of the
    // labels in Shown().
    Button* At(int i) {
        return i == 0 ? panel->yesButton : i == 1 ? panel->noButton : panel->cancelButton;
    }
    /// "A,B,-" : the labels of the shown buttons, "-" for a hidden one.
    std::string Shown() {
        std::string s;
        for (int i = 0; i < 3; ++i) {
            if (i) s += ",";
            s += At(i)->gameObject()->activeSelf() ? ModalPanel::LabelOf(At(i))->text() : "-";
        }
        return s;
    }
};

TEST_F(ModalPanelTest, EveryTestVariantShowsItsButtonsLabelsAndActions) {
    // The lambdas in the table capture nothing, so they convert to this plain function pointer and
    // take the tester as an argument.
    struct Case {
        void (*open)(TestModal&);
        const char* question;
        const char* shown;
        const char* yesLog;  // what a click on yes logs; empty: nothing
    };
    // The scene's labels are Yes, No, Cancel; the info variants overwrite them.
    const Case cases[] = {
        {[](TestModal& t) { t.TestYNC(); }, "Do you like stick fish?", "Yes,No,Cancel",
         "Heck yeah! Yup!"},
        {[](TestModal& t) { t.TestYN(); }, "Do you like stick fish?", "Yes,No,-",
         "Heck yeah! Yup!"},
        {[](TestModal& t) { t.TestY(); }, "Do you like stick fish?", "Yes,-,-", "Heck yeah! Yup!"},
        {[](TestModal& t) { t.TestYNCD(); }, "Do you like stick A?", "A,B,C", "Heck yeah! Yup!"},
        {[](TestModal& t) { t.TestYND(); }, "Do you like stick A?", "A,B,-", "Heck yeah! Yup!"},
        {[](TestModal& t) { t.TestYD(); }, "Do you like stick A?", "A,-,-", "Heck yeah! Yup!"},
        {[](TestModal& t) { t.TestYNCI(); }, "Do you like stick A?", "A,B,C", ""},
        {[](TestModal& t) { t.TestYNI(); }, "Do you like stick A?", "A,B,-", ""},
        {[](TestModal& t) { t.TestYI(); }, "Do you like stick A?", "A,-,-", ""},
    };
    for (const Case& c : cases) {
        // Labels from an earlier variant stay, so each case starts from the scene's.
        ModalPanel::LabelOf(panel->yesButton)->SetText("Yes");
        ModalPanel::LabelOf(panel->noButton)->SetText("No");
        ModalPanel::LabelOf(panel->cancelButton)->SetText("Cancel");
        // The icon is switched on by hand so that finding it inactive after opening shows that the
        // opening turned it off.
        panel->iconImage->gameObject()->SetActive(true);
        c.open(*tester);
        EXPECT_TRUE(panel->isOpen());
        EXPECT_EQ(panel->question->text(), c.question);
        EXPECT_EQ(Shown(), c.shown) << c.question;
        EXPECT_FALSE(panel->iconImage->gameObject()->activeSelf()) << "opening hides the icon";
        // The capture starts after the dialog has opened, so the count below covers the click and
        // not the opening.
        LogCapture log;
        EXPECT_TRUE(panel->yesButton->Click());
        EXPECT_FALSE(panel->isOpen()) << "every button closes";
        // The first character decides the count: an empty string starts with its terminator,
        // giving 0 lines, and "Heck yeah! Yup!" gives exactly 1.
        EXPECT_EQ(log.lines().size(), *c.yesLog ? 1u : 0u);
        EXPECT_TRUE(!*c.yesLog || log.Contains(c.yesLog)) << c.yesLog;
    }
    // The loop clicks only yes. Here the three-button variant is opened once for no and once for
    // cancel, because a click closes the dialog.
    LogCapture log;
    tester->TestYNCD();
    panel->noButton->Click();
    tester->TestYNCD();
    panel->cancelButton->Click();
    EXPECT_TRUE(log.Contains("Heck No! Nope!"));
    EXPECT_TRUE(log.Contains("GetTheFuckOUT"));
}

TEST_F(ModalPanelTest, DialogWithMoreLabelsThanActionsClosesOnTheRest) {
    // The third label gets a text that neither call passes, so "Old" in the row shows that it was
    // left alone.
    ModalPanel::LabelOf(panel->cancelButton)->SetText("Old");
    int yes = 0;
    panel->MasterDialog("Q", {"A", "B"}, {[&] { ++yes; }});
    EXPECT_EQ(Shown(), "A,B,Old") << "one action and two texts show all three buttons";
    // The second button has the label B but no action at index 1. Clicking it must still close the
    // panel, and the counter stays at 0 because the yes action must not step in.
    panel->noButton->Click();
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(panel->isOpen());
    panel->MasterDialog("Q", {"A", "B"}, {[&] { ++yes; }});
    panel->yesButton->Click();
    EXPECT_EQ(yes, 1);
}

TEST_F(ModalPanelTest, ChoiceAfterInfoKeepsTheLabels) {
    panel->MasterInfo("Q", {"A", "B"});
    // MasterChoise takes actions but no texts, so the A and B set by MasterInfo remain. Two
    // actions show two buttons and hide the third.
    panel->MasterChoise("Q2", {[] {}, [] {}});
    EXPECT_EQ(Shown(), "A,B,-");
    // Fewer buttons than the row holds sit in its middle.
    auto x = [](Button* b) { return b->GetComponent<RectTransform>()->anchoredPosition.x; };
    // Two buttons mirror each other around x = 0, so if one sits at -80 the other sits at 80. A
    // single button sits at 0, and with three the middle one does.
    EXPECT_FLOAT_EQ(x(panel->yesButton), -x(panel->noButton));
    panel->MasterChoise("Q3", {[] {}});
    EXPECT_FLOAT_EQ(x(panel->yesButton), 0);
    panel->MasterChoise("Q4", {[] {}, [] {}, [] {}});
    EXPECT_FLOAT_EQ(x(panel->noButton), 0);
    EXPECT_FLOAT_EQ(x(panel->yesButton), -x(panel->cancelButton));
}

TEST_F(ModalPanelTest, ChoiceActsBeforeClosingAndDialogClosesBeforeActing) {
    // Starting from false, the flag can only become true if the action ran while the panel was
    // still open.
    bool openDuringAction = false;
    panel->MasterChoise("Q", {[&] { openDuringAction = panel->isOpen(); }});
    panel->yesButton->Click();
    EXPECT_TRUE(openDuringAction);
    EXPECT_FALSE(panel->isOpen());

    panel->Choice(
        "Q", [&] { openDuringAction = panel->isOpen(); }, [] {});
    panel->yesButton->Click();
    EXPECT_TRUE(openDuringAction);

    // A dialog's action may open a follow-up dialog, which then stays open.
    panel->MasterDialog("First", {"Go"}, {[&] {
                            // The flag is still true from the choices above, so finding it false
                            // afterwards shows both that this action ran and that the panel had
                            // closed before it.
                            openDuringAction = panel->isOpen();
                            // Opened from inside the first dialog's click. If closing came after
                            // the action, it would shut this second dialog as well.
                            panel->MasterDialog("Second", {"OK", "Back"}, {[] {}, [] {}});
                        }});
    panel->yesButton->Click();
    EXPECT_FALSE(openDuringAction);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(panel->question->text(), "Second");
    EXPECT_EQ(Shown(), "OK,Back,-");
}

TEST_F(ModalPanelTest, SceneWithoutADialogReportsItAndTheMenuGoesOn) {
    SceneManager::LoadScene("Loading");  // a scene without a dialog
    Step();
    // Capturing begins after the scene has loaded, so the single error counted below comes from
    // the one Instance() call, which must return null instead of failing.
    LogCapture log;
    EXPECT_EQ(ModalPanel::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(
        "There needs to be one active ModalPanel script on a GameObject in your scene."));
}

}  // namespace
