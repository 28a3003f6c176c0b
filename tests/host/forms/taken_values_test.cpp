// A driver that acts on a value when it is told of it, and what becomes of that when the edit is
// thrown away.
#include "engine/questions/taken_values.h"

#include "engine/state.h"
#include "engine/variables/changes.h"
#include "engine/variables/defaults.h"
#include "post/boot/menu_launch.h"
#include "tests/host/forms/forms_test.h"

namespace {

using namespace forms::gadget::question;
using Call = FormDriver::Call;

class TakenValuesTest : public GadgetTest {
 protected:
  void SetUp() override {
    GadgetTest::SetUp();
    gPresentation.Messages.clear();
    Driver->OnCall = [this](const Call& call) {
      if (call.Question != kGadgetSpeed) return EFI_UNSUPPORTED;
      if (call.Action == EFI_BROWSER_ACTION_CHANGED) {
        Held = call.Value->u16;
        Told.push_back(Held);
      }
      if (call.Action == EFI_BROWSER_ACTION_DEFAULT_STANDARD) {
        call.Value->u16 = Held = kDriversDefault;
        return EFI_SUCCESS;
      }
      if (call.Action == EFI_BROWSER_ACTION_CHANGING && Refuse && call.Value->u16 == 1) {
        return EFI_WRITE_PROTECTED;
      }
      return call.Action == EFI_BROWSER_ACTION_CHANGED ? EFI_SUCCESS : EFI_UNSUPPORTED;
    };
  }

  static constexpr uint16_t kDriversDefault = 300;

  uint16_t Held = 1;  // As the store holds it.
  std::vector<uint16_t> Told;
  bool Refuse = false;
};

// The store holds 1 throughout.
TEST_F(TakenValuesTest, ADiscardTellsTheDriverWhatTheScreenShowsAgain) {
  struct Case {
    const char* Name;
    std::function<void()> Before;
    std::vector<uint16_t> Told;
  };
  const Case kCases[] = {
      {"an edit", [this] { Edit(kGadgetSpeed, 900); }, {900, 1}},
      {"two edits",
       [this] {
         Edit(kGadgetSpeed, 900);
         Edit(kGadgetSpeed, 300);
       },
       {900, 300, 1}},
      {"an edit undone by hand",
       [this] {
         Edit(kGadgetSpeed, 900);
         Edit(kGadgetSpeed, 1);
       },
       {900, 1}},
      {"defaults", [] { LoadDefaultValues(gStdDefaultCache); }, {1}},
      {"an edit, then defaults",
       [this] {
         Edit(kGadgetSpeed, 900);
         LoadDefaultValues(gStdDefaultCache);
       },
       {900, 1}},
      {"nothing", [] {}, {}},
      {"a value that the driver did not hear of", [this] { Set(kGadgetSpeed, 900); }, {}},
  };
  for (const Case& expected : kCases) {
    SCOPED_TRACE(expected.Name);
    expected.Before();
    ASSERT_EQ(DiscardChanges(), EFI_SUCCESS);
    EXPECT_EQ(Told, expected.Told);
    EXPECT_EQ(Held, 1);
    EXPECT_EQ(Value(kGadgetSpeed), 1);
    // Once told, a driver is not told again.
    Told.clear();
    ASSERT_EQ(DiscardChanges(), EFI_SUCCESS);
    EXPECT_THAT(Told, IsEmpty());
    EXPECT_THAT(gPresentation.Messages, IsEmpty());
  }
}

TEST_F(TakenValuesTest, ADriverThatRefusesKeepsItsValueOnTheScreenAndTheUserIsTold) {
  Refuse = true;
  Edit(kGadgetSpeed, 900);
  ASSERT_EQ(DiscardChanges(), EFI_SUCCESS);
  EXPECT_EQ(Held, 900);
  EXPECT_EQ(Value(kGadgetSpeed), 900);
  EXPECT_THAT(gPresentation.Messages,
              ElementsAre(u"Changes Kept: The drivers of these settings did not take their changes "
                          u"back:\nSpeed"));

  // It is offered again at the next discard, and leaving setup gives up on it.
  Refuse = false;
  ASSERT_EQ(DiscardChanges(), EFI_SUCCESS);
  EXPECT_EQ(Held, 1);
  Refuse = true;
  Edit(kGadgetSpeed, 900);
  ASSERT_EQ(DiscardChanges(), EFI_SUCCESS);
  Told.clear();
  GiveBackUnsavedValuesTakenByDrivers();
  EXPECT_THAT(Told, IsEmpty());
  EXPECT_EQ(gPresentation.Messages.size(), 2);
}

TEST_F(TakenValuesTest, LeavingWithoutSavingTellsTheDriverWhatTheStoreHolds) {
  Edit(kGadgetSpeed, 900);
  GiveBackUnsavedValuesTakenByDrivers();
  EXPECT_EQ(Held, 1);
  EXPECT_EQ(uint16_t{Driver->Stored.Speed}, 1);

  // What has been saved stays with the driver.
  Edit(kGadgetSpeed, 900);
  Driver->Stored.Speed = 900;
  ForgetValuesTakenByDrivers();
  Told.clear();
  GiveBackUnsavedValuesTakenByDrivers();
  EXPECT_THAT(Told, IsEmpty());
  EXPECT_EQ(Held, 900);
}

// Without memory for the stored values, the driver cannot be given back what a discard would leave
// it: no loader may start then, and the screen is not lent. With memory, the edit is withheld for
// the loader's time.
TEST_F(TakenValuesTest, NoLoaderStartsWhileTheDriverWouldKeepAnEditThatWasNotSaved) {
  // Less than a copy of the values takes.
  constexpr size_t kRoomForAMessage = 2048;
  struct Screen final : LoaderScreen {
    void Lend() override { ++Lent; }
    void TakeBack() override { --Lent; }
    int Lent = 0;
  } screen;
  Edit(kGadgetSpeed, 900);
  const size_t capacity = Pool.Capacity;
  Pool.Capacity = Pool.LiveBytes() + kRoomForAMessage;
  {
    const MenuLaunch launch{screen};
    EXPECT_FALSE(launch.MayStart());
    EXPECT_EQ(screen.Lent, 0);
    EXPECT_EQ(Held, 900);
  }
  Pool.Capacity = capacity;
  ASSERT_EQ(gPresentation.Messages.size(), 1U);
  EXPECT_TRUE(gPresentation.Messages[0].starts_with(u"Nothing Started: "));
  EXPECT_EQ(Value(kGadgetSpeed), 900);
  {
    const MenuLaunch launch{screen};
    EXPECT_TRUE(launch.MayStart());
    EXPECT_EQ(screen.Lent, 1);
    EXPECT_EQ(Held, 1);
  }
  EXPECT_EQ(screen.Lent, 0);
  EXPECT_EQ(Held, 900);
}

}  // namespace
