// Picture interactions and the self-contained picture item.
#include "host/animation/Animator.h"
#include "host/ui/Image.h"
#include "host/ui/Sprite.h"
#include "interaction/InteractFlickr.h"
#include "interaction/InteractableItem.h"
#include "interaction/InteractionWorld.h"

using namespace host;
using interaction_test::InteractionWorld;

namespace {

// Both tests collect a picture whose identity comes from the name of its game object, first
// through an Interaction of type Drawing, then through an InteractableItem, stepping simulated
// time to follow the player lock, the sound and the cooldown.
class ItemTest : public InteractionWorld {};

TEST_F(ItemTest, DrawingInteractionAddsThePictureNamedByItsObject) {
    Interaction* picture = Make("2", InteractionType::Drawing);
    EXPECT_EQ(picture->drawing.myGOName, "2");
    picture->MyInteraction();
    StepSeconds(0.6);
    EXPECT_TRUE(picture->interactDone);
    EXPECT_EQ(inventory->collectedPictures, (std::vector<std::string>{"Drawing2"}));
    StepSeconds(0.5);
    // Picture "2" is the child at index 1, one below its number.
    EXPECT_TRUE(pics->GetChild(1)->gameObject()->activeSelf());
}

TEST_F(ItemTest, PictureItemHoldsThePlayerAndCoolsDown) {
    engine.BeginBatch();
    GameObject* display = GameObject::Create("PictureDisplay");
    display->AddComponent<Image>();
    auto* animator = display->AddComponent<Animator>();
    GameObject* go = GameObject::Create("3");
    go->AddComponent<InteractFlickr>();
    auto* item = go->AddComponent<InteractableItem>();
    // The type and the animator are set inside the batch, before the first Step and before
    // Interact runs.
    item->type = InteractionType::Drawing;
    item->targetAnimator = animator;
    engine.EndBatch();
    Step();
    LogCapture log;
    item->StartRoutine(item->Interact());
    EXPECT_TRUE(item->wasUsed);
    StepSeconds(0.6);
    EXPECT_TRUE(log.Contains("interacting with3"));
    EXPECT_TRUE(log.Contains("Locking Player"));
    EXPECT_FALSE(pc->canMove);
    EXPECT_EQ(inventory->collectedPictures, (std::vector<std::string>{"Drawing3"}));
    EXPECT_EQ(sounds["DrawingFound"], 1);
    // This brings the clock to 4.6 s: the player is released while the item still counts as used.
    // The last wait ends at 8.7 s, past the cooldown.
    StepSeconds(4);
    EXPECT_TRUE(pc->canMove);
    EXPECT_TRUE(log.Contains("Unlocking Player"));
    EXPECT_TRUE(item->wasUsed);
    StepSeconds(4.1);
    EXPECT_FALSE(item->wasUsed) << "usable again 8 s after the picture was shown";
}

}  // namespace
