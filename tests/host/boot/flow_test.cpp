#include "engine/tables/tables.h"
#include "platform/protocols/fast_boot.h"
#include "platform/protocols/setup_request.h"
#include "platform/update_request.h"
#include "post/flow/flow_table.h"
#include "tests/host/boot/boot_test.h"
#include "tests/support/legacy_bios.h"

namespace {

class FlowTest : public BootTest {
 protected:
  // Runs `scenario` on a copy of the machine, since a boot cannot be undone.
  static void Apart(const std::function<void()>& scenario) {
    InOwnProcess([&] {
      scenario();
      return true;
    });
  }

  void InstallFastBoot() {
    static constexpr FAST_BOOT_PROTOCOL kFastBoot{[] { return EFI_NO_MEDIA; }};
    Handles.Install(&kFastBoot);
    WriteBootFlowVariable(BootFlow::BootAtOnce);
  }
};

TEST_F(FlowTest, BootNextGoesFirstThenTheActiveOptionsThenSetup) {
  for (const uint16_t number : {1, 2, 3}) AddOption(number);
  AddOption(4, EFI_SUCCESS, 0);
  SetOption(5, LoadOptionBytes(u"Gone", Path{}.Partition(9).File(u"\\a.efi")));
  SetBootOrder({3, 5, 4, 1, 2});
  SetGlobal(u"BootNext", BytesOf(uint16_t{2}));
  OnStart = [&] {
    EXPECT_THAT(Global(u"BootNext"), IsEmpty());
    EXPECT_THAT(ToNumbers(Global(kBootCurrentName)), ElementsAre(Booted.back()));
    EXPECT_EQ(gPostState, PostState::Booting);
  };
  const AnnouncementWatch firstAttempt{kAfterFirstBootAttemptGuid};
  Start();

  EXPECT_EQ(Boot(), Ending::Stopped);
  EXPECT_THAT(Booted, ElementsAre(2, 3, 1, 2, kSetup));
  EXPECT_EQ(firstAttempt.Count, 1U);
  EXPECT_EQ(Reports(kMajorError, 0x03051002), 1U);
  EXPECT_EQ(Reports(kMajorError, 0x03051003), 4U);
  EXPECT_THAT(Global(kBootCurrentName), IsEmpty());
}

TEST_F(FlowTest, TheWaitLastsAsLongAsTheTimeOut) {
  AddOption(0, kStaysUp);
  Start();
  Clock.Patience = 3h;
  Clock.PollTime = 20ms;
  const std::pair<Numbers, firmware::Duration> cases[] = {{{0}, 0s}, {{5}, 5s}, {{}, 10s}};
  for (const auto& test : cases) {
    Apart([&] {
      const SETUP_VARIABLE& variable = *GetSetupVariable(kTimeoutVariable);
      Variables.Erase(variable.Name, variable.Guid);
      if (!test.first.empty()) WriteVariableByIndex(kTimeoutVariable, AsBytes(test.first));
      const auto start = Clock.Now();
      EXPECT_EQ(Boot(), Ending::Stopped);
      EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(Clock.Now() - start), test.second);
      EXPECT_THAT(ToNumbers(ReadVariableByIndex(kTimeoutVariable)), ElementsAre(test.second / 1s));
    });
  }
  Clock.PollTime = 1s;
  WriteVariableByIndex(kTimeoutVariable, BytesOf(uint16_t{0xFFFF}));
  EXPECT_EQ(Boot(), Ending::Stuck);
}

TEST_F(FlowTest, KeysCountBeforeAndDuringTheWait) {
  AddOption(0, kStaysUp);
  const Bytes chosen = AddOption(1, EFI_UNSUPPORTED);
  SetGlobal(u"Key0000", KeyOptionBytes(1, chosen, {0, u'b'}, KEY_OPTION_HEADER::kControl));
  SetGlobal(u"Key0001", KeyOptionBytes(1, Bytes{1}, {0, u's'}));
  Bytes cutShort = KeyOptionBytes(1, chosen, {0, u'c'});
  cutShort[3] = 0x80;
  SetGlobal(u"Key0002", cutShort);
  Start(5);

  struct Case {
    firmware::Key Key;
    Numbers Booted;
    PostState State;
  };
  const Case cases[] = {
      {SCAN_DELETE, {kSetup}, PostState::EnteringSetup},
      {SCAN_F2, {kSetup}, PostState::EnteringSetup},
      {u'.', {kSetup}, PostState::EnteringSetup},
      {SCAN_F8, {kSetup}, PostState::BootMenuRequested},
      {{u'b', EFI_LEFT_CONTROL_PRESSED}, {1, 0}, PostState::Booting},
      {u'b', {0}, PostState::Booting},
      {u's', {0}, PostState::Booting},
      {u'c', {0}, PostState::Booting},
  };
  for (const Case& test : cases) {
    for (const firmware::Duration delay : {0s, 2s}) {
      Apart([&] {
        Clock.After(delay, [&] { Keyboard.Press(test.Key); });
        // A hot key's option that does not boot is the user's choice, and is explained.
        if (test.Booted.size() > 1) {
          Keyboard.Await([&] { return Console.Shows(u"Option 1 could not be booted"); })
              .Type(u'\r');
        }
        Clock.Advance(600ms);
        EXPECT_EQ(Boot(), Ending::Stopped);
        EXPECT_EQ(Booted, test.Booted) << &test - cases;
        EXPECT_EQ(gPostState, test.State) << &test - cases;
      });
    }
  }
}

TEST_F(FlowTest, TheOperatingSystemAndTheUpdateUtilityCanAskForSetup) {
  AddOption(0, kStaysUp);
  const auto expectMainPage = [&] {
    Start();
    EXPECT_EQ(Boot(), Ending::Stopped);
    EXPECT_THAT(Booted, ElementsAre(kSetup));
    ASSERT_TRUE(gRequestedStartPage);
    EXPECT_EQ(GetPageByIndex(*gRequestedStartPage)->FormId, 10004);
  };
  Apart([&] {
    Variables.Set(kEnterUpdateName, kEnterUpdateGuid, Bytes{1});
    expectMainPage();
  });
  SetGlobal(u"OsIndications", BytesOf(uint64_t{0x41}));
  expectMainPage();
  EXPECT_EQ(Variables.Value<uint64_t>(u"OsIndications", kGlobalVariableGuid), 0x40U);
}

TEST_F(FlowTest, ADriverWithAnErrorCanAskForSetup) {
  static SETUP_REQUEST_INTERFACE request{};
  request.Refresh = [] { request.ErrorPending = 1; };
  request.GetRequest = [](uint8_t*) { return SETUP_REQUEST_INTERFACE::kEnterSetup; };
  const SETUP_REQUEST_VALIDATOR validator{[](SETUP_REQUEST_INTERFACE*) { return EFI_SUCCESS; }};
  constexpr EFI_GUID kCmosGuid{
      0xC89DC9C7, 0x5105, 0x472C, {0xA7, 0x43, 0xB1, 0x62, 0x1E, 0x14, 0x2B, 0x41}};
  Variables.Set(u"CMOSfailflag", kCmosGuid, Bytes{7, 1});
  AddOption(0, kStaysUp);
  Handles.Install(&request);
  Start();
  Apart([&] {
    EXPECT_EQ(Boot(), Ending::Stopped);
    EXPECT_THAT(Booted, ElementsAre(0)) << "nobody has validated the request";
  });

  Handles.Install(&validator);
  EXPECT_EQ(Boot(), Ending::Stopped);
  EXPECT_THAT(Booted, ElementsAre(kSetup));
  EXPECT_THAT(Variables.Data(u"CMOSfailflag", kCmosGuid), ElementsAre(7, 0));
}

TEST_F(FlowTest, AnErrorFlowNeverBoots) {
  AddOption(0, kStaysUp);
  Start(1);
  WriteBootFlowVariable(BootFlow::Error);
  size_t runs = 0;
  const AnnouncementWatch setup{kAfterSetupGuid, [&] {
                                  if (++runs == 3) Power.Stop();
                                }};
  EXPECT_EQ(Run([] { RunPostFlow(); }), Ending::Stopped);
  EXPECT_THAT(Booted, IsEmpty());
}

TEST_F(FlowTest, ARetryFlowGoesRoundUntilSetupIsAskedFor) {
  Start(30);
  WriteBootFlowVariable(BootFlow::RetryBoot);
  Apart([&] {
    Answer(u"No option to boot to.", u'x');
    Keyboard.Type(SCAN_F2);
    EXPECT_EQ(Boot(), Ending::Stopped);
    EXPECT_THAT(Booted, ElementsAre(kSetup));
  });

  AddOption(0);
  OnStart = [&] {
    if (Booted.size() == 3) Keyboard.Press(SCAN_F2);
  };
  EXPECT_EQ(Boot(), Ending::Stopped);
  EXPECT_THAT(Booted, ElementsAre(0, 0, 0, kSetup));
  EXPECT_LT(Clock.Now(), 30s);
}

TEST_F(FlowTest, ARestrictedUsersRequestForSetupGivesTheLegacyBiosNoTurn) {
  Start(30);
  WriteBootFlowVariable(BootFlow::RetryBoot);
  const LegacyBiosSimulation bios{*this};
  gAccessLevel = AccessLevel::Restricted;
  // The request is turned down in setup, so the flow comes round to booting again.
  const auto stop = [&] {
    EXPECT_THAT(bios.Boots, IsEmpty());
    Power.Stop();
  };
  Apart([&] {
    Keyboard.Type(SCAN_F2).Then([&] {
      EXPECT_TRUE(Console.Shows(u"No option to boot to.")) << Console.Text();
      stop();
    });
    EXPECT_EQ(Boot(), Ending::Stopped);
  });

  AddOption(0);
  OnStart = [&] {
    if (Booted.size() == 2) Keyboard.Press(SCAN_F2);
    if (Booted.size() == 3) stop();
  };
  EXPECT_EQ(Boot(), Ending::Stopped);
  EXPECT_THAT(Booted, ElementsAre(0, 0, 0));
}

// Setup is closed to such a user, so nothing but a key stands between one pass and the next.
TEST_F(FlowTest, ARestrictedUserWhoseLoadersAllReturnIsToldSoBeforeEachNewPass) {
  Start();
  gAccessLevel = AccessLevel::Restricted;
  const LegacyBiosSimulation bios{*this};
  const auto nothingBooted = [&] {
    EXPECT_TRUE(Console.Shows(u"No option to boot to.")) << Console.Text();
    EXPECT_EQ(bios.Boots.size(), size_t{1} + (Booted.size() > 2));
  };
  Apart([&] {  // Not even an option to try.
    Keyboard.Then(nothingBooted).Type(u'x').Then([&] { Power.Stop(); });
    EXPECT_EQ(Boot(), Ending::Stopped);
    EXPECT_EQ(bios.Boots.size(), 2U);
  });

  AddOption(0, EFI_SUCCESS);
  AddOption(1);
  SetBootOrder({0, 1});
  OnStart = [&] {
    if (Booted.size() > 4) Power.Stop();
  };
  Keyboard.Then(nothingBooted).Type(u'x').Then([&] {
    nothingBooted();
    Power.Stop();
  });
  EXPECT_EQ(Boot(), Ending::Stopped);
  EXPECT_THAT(Booted, ElementsAre(0, 1, 0, 1));
  EXPECT_TRUE(Keyboard.Done());
}

// A loader that returned may have left the display in a mode of its own. The message comes back
// in the one that POST had, framed as POST's other messages are.
TEST_F(FlowTest, ThatNothingBootedIsSaidInABoxOnPostsScreen) {
  Start();
  gAccessLevel = AccessLevel::Restricted;
  const LegacyBiosSimulation bios{*this};
  AddOption(0);
  const firmware::GraphicsDisplay::Resolution post{Display.Width(), Display.Height()};
  OnStart = [&] { Display.Protocol()->SetMode(Display.Protocol(), 0); };
  Keyboard.Then([&] {
    EXPECT_EQ(Display.Width(), post.Width);
    EXPECT_EQ(Display.Height(), post.Height);
    const auto message = Console.Find(u"No option to boot to.");
    ASSERT_TRUE(message) << Console.Text();
    const std::u16string row = Console.Row(message->Row);
    EXPECT_EQ(std::ranges::count(row, BOXDRAW_VERTICAL), 2) << Console.Text();
    Power.Stop();
  });
  EXPECT_EQ(Boot(), Ending::Stopped);
  EXPECT_THAT(Booted, ElementsAre(0));
}

TEST_F(FlowTest, AFastBootThatFailsOrIsCalledOffGivesWayToANormalOne) {
  AddOption(0, kStaysUp);
  AddOption(1, kStaysUp);
  SetBootOrder({0, 1});
  Start();
  InstallFastBoot();
  const auto expectSecondCall = [&](EFI_STATUS first, uint16_t booted) {
    EXPECT_EQ(Boot(), Ending::Returned);
    EXPECT_EQ(FlowResult, first);
    EXPECT_THAT(Booted, IsEmpty());
    EXPECT_EQ(Boot(), Ending::Stopped);
    EXPECT_THAT(Booted, ElementsAre(booted));
  };

  Apart([&] { expectSecondCall(EFI_NO_MEDIA, 0); });
  Apart([&] {
    SetGlobal(u"BootNext", BytesOf(uint16_t{1}));
    expectSecondCall(EFI_UNSUPPORTED, 1);
  });
  Processor.PortReaders[0x64] = [] { return uint8_t{0x1D}; };
  Clock.After(700ms, [&] { Keyboard.Press(SCAN_DELETE); });
  expectSecondCall(EFI_UNSUPPORTED, kSetup);
  EXPECT_THAT(Processor.WritesTo(0x80), ElementsAre(0x1D));
}

TEST_F(FlowTest, ANestedCallOnlyRunsSetup) {
  AddOption(0, kStaysUp);
  Start();
  const AnnouncementWatch setup{kAfterSetupGuid};
  OnStart = [] { RunPostFlow(); };
  EXPECT_EQ(Run([] { RunPostFlow(); }), Ending::Stopped);
  EXPECT_EQ(setup.Count, 1U);
  EXPECT_EQ(gPostFlowDepth, 1U);
}

}  // namespace
