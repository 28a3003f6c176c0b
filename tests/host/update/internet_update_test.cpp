// The internet update's pages, against simulated servers.
#include "platform/load_option.h"
#include "platform/protocols/post_services.h"
#include "platform/update_request.h"
#include "post/board_setup.h"
#include "setupapp/pages/boot_menu.h"
#include "tests/host/update/update_test.h"
#include "tests/support/boot_options.h"
#include "tests/support/simulated_concentrator.h"
#include "update/connection.h"

namespace {

constexpr EFI_GUID kNetworkStackGuid{
    0xD1405D16, 0x7AFC, 0x4695, {0xBB, 0x12, 0x41, 0x45, 0x9D, 0x36, 0x95, 0xA2}};
constexpr char kIndexPath[] = "/pub/VORN/mb/idx/AM4/private/ORVEX-K410M-D-R3.idx";

class InternetUpdate : public UpdateTest {
 protected:
  InternetUpdate() {
    Publish("5301");
    Network.Files["/pub/bios/new.zip"] = MakeZip("NEW.CAP", std::string{AsText(Update)});
  }
  ~InternetUpdate() override { DisconnectNetwork(); }

  void Publish(const std::string& version) {
    Network.Files[kIndexPath] =
        "<version>" + version + "\r\n<release-date>2/3/2026\r\n<path>\\pub\\bios\\new.zip\r\n";
  }

  void SetNetworkStack(uint64_t on) {
    Variables.Set(u"NetworkStackVar", kNetworkStackGuid, BytesOf(on));
  }

  void OpenNetworkPage() {
    SetNetworkStack(1);
    OpenUtility();
    PressTwice(u"via Internet");
  }

  void ConnectByPppoe() {
    Peer.Password = "se-same";
    OpenNetworkPage();
    PressTwice(u"PPPoE");
    Type(u"subscriber\rse-same");
    ClickOn(u"OK");
  }

  // The progress box runs passes of its own, and so does the wait for the network.
  void Download() {
    ClickOn(u"OK");
    while (PageShows(u"Downloading file") || Shows(u"Downloading, please wait")) Pass();
    Settle();
  }

  // With the last segment of the next answer, the pointer on Cancel is pressed: let go with it, as
  // a tablet's queue gives both to the next two passes, or only later.
  void PressCancelWithTheLastSegment(bool released) {
    Network.OnArrival = [this, released](size_t left) {
      const CView* cancel = FindText(u"Cancel");
      if (left != 0 || !cancel) return;
      const gfx::IntRect bounds = cancel->GetBounds();
      Pointer.X = bounds.Left + bounds.Width() / 2;
      Pointer.Y = bounds.Top + bounds.Height() / 2;
      Pointer.Queued = {PointerButtonState::Left};
      if (released) Pointer.Queued.push_back(PointerButtonState::None);
      Network.OnArrival = [](size_t) {};
    };
  }

  SimulatedNetwork Network;
  SimulatedConcentrator Peer{Network};
};

TEST_F(InternetUpdate, ByDhcpTheNewestImageIsCopiedToTheStickAndFlashed) {
  OpenNetworkPage();
  ClickOn(u"Next");
  ClickOn(u"DHCP");
  SaveScreenshot("update_connection_type");
  EXPECT_TRUE(Network.Requests.empty());
  ClickOn(u"Next");
  EXPECT_TRUE(PageShows(u"new.zip") && Shows(u"Internet (Online)"));
  SaveScreenshot("update_offer");
  Download();
  EXPECT_TRUE(PageShows(u"Download successfully!\nBIOS information:"));
  EXPECT_EQ(Stick.Files.Contents(u"NEW.CAP"), Update);
  ClickOn(u"Yes");
  EXPECT_TRUE(RunsUpdate());
}

TEST_F(InternetUpdate, ProgressIsPaintedOnlyWhenThePercentageChanges) {
  static std::vector<uint64_t> painted;
  OpenNetworkPage();
  PressTwice(u"DHCP");
  LocateProtocol<POST_SERVICES_INTERFACE>()->ShowPostProgressMessageBox =
      [](ProgressBoxAction action, const char16_t*, const char16_t*, const char16_t*,
         uint64_t percent, void**, POST_KEY*) {
        if (action == ProgressBoxAction::Update) painted.push_back(percent);
        return EFI_SUCCESS;
      };
  Network.SegmentSize = 2;  // So slow that the timer often finds the same percentage.
  Download();
  EXPECT_GT(painted.size(), 50U);
  EXPECT_EQ(std::ranges::adjacent_find(painted, std::greater_equal{}), painted.end());
}

TEST_F(InternetUpdate, APppoeLoginMayBeCorrected) {
  Peer.Name = "a-b@line";
  Peer.Password = "se-same";
  OpenNetworkPage();
  PressTwice(u"PPPoE");
  Type(u"a-b@line\rwrong");
  SaveScreenshot("update_pppoe");
  EXPECT_FALSE(PageShows(u"wrong"));
  ClickOn(u"OK");
  EXPECT_TRUE(PageShows(u"Login Refused.") &&
              PageShows(u"The PPPoE account or password was refused."));
  SaveScreenshot("update_result");
  ClickOn(u"OK");

  ClickOn(u"Internet (Offline)");
  PressTwice(u"PPPoE");
  Type(u"\rse-same\r\r");
  EXPECT_TRUE(PageShows(u"new.zip"));
}

TEST_F(InternetUpdate, FixedAddressesAreClampedAndUsed) {
  Display.SetModes({{1024, 600}});
  InstallProtocol<void>(nullptr, kIp4ConfigProtocolGuid);
  EFI_IPv4_ADDRESS asked{};
  Network.NameServer = [&](EFI_IPv4_ADDRESS server, const std::string& query) {
    asked = server;
    return SimulatedNetwork::AnswerWithAddress(query);
  };
  OpenNetworkPage();
  PressTwice(u"Fixed IP");
  Type(u"10\t0\t2\t9\t255\t255\t255\t0\t10\t0\t2\t2\t250\t300\t2\t53");
  SaveScreenshot("update_fixed");
  EXPECT_TRUE(PageShows(u"223"));
  ClickOn(u"OK");
  EXPECT_EQ(asked, (EFI_IPv4_ADDRESS{{223, 255, 2, 53}}));
  EXPECT_TRUE(PageShows(u"new.zip"));
}

TEST_F(InternetUpdate, AConnectionLastsUntilSomethingFails) {
  Publish("5214");
  OpenNetworkPage();
  PressTwice(u"DHCP");
  EXPECT_TRUE(PageShows(u"BIOS version is already up to date!"));
  ClickOn(u"OK");

  Publish("5215");
  Network.Files.erase("/pub/bios/new.zip");
  ClickOn(u"Internet (Online)");
  Download();
  EXPECT_TRUE(PageShows(u"File not found!"));
  EXPECT_EQ(Network.ChildCount(), 0U);
  ClickOn(u"OK");
  EXPECT_TRUE(PageShows(u"Internet (Offline)"));
}

TEST_F(InternetUpdate, AnArchiveThatDoesNotUnpackIsNoImageAndTheConnectionStays) {
  constexpr size_t kCrcOffset = 14;
  const std::string good = Network.Files["/pub/bios/new.zip"];
  // Its data, its check sum or its header are damaged.
  const std::string archives[] = {std::string{good}.replace(kCrcOffset, 1, "?"),
                                  std::string{good}.replace(good.size() - 40, 8, "damaged!"),
                                  good.substr(0, 29)};
  OpenNetworkPage();
  PressTwice(u"DHCP");
  for (const std::string& archive : archives) {
    Network.Files["/pub/bios/new.zip"] = archive;
    Download();
    EXPECT_TRUE(PageShows(u"Selected file is not a UEFI BIOS!"));
    EXPECT_FALSE(PageShows(u"File not found!"));
    SaveScreenshot("update_unusable_download");
    ClickOn(u"Ok");
    EXPECT_TRUE(PageShows(u"Internet (Online)"));
    ClickOn(u"Internet (Online)");
    EXPECT_TRUE(PageShows(u"new.zip"));
  }
  EXPECT_FALSE(Stick.Files.Contents(u"NEW.CAP"));
}

TEST_F(InternetUpdate, ATransferThatBreaksOffIsALostConnectionWhateverStatusTheCardGives) {
  const std::string archive = Network.Files["/pub/bios/new.zip"];
  OpenNetworkPage();
  for (const EFI_STATUS status : {EFI_CONNECTION_FIN, EFI_CRC_ERROR, EFI_COMPROMISED_DATA}) {
    Network.Files["/pub/bios/new.zip"] = archive;
    Network.ClosesAfterResponse = false;
    PressTwice(u"DHCP");
    ASSERT_TRUE(PageShows(u"new.zip"));
    // The server answers for a file that it no longer has, and hangs up half-way.
    Network.Files.erase("/pub/bios/new.zip");
    Network.RawResponse = "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nPK\3\4 and no more";
    Network.ClosesAfterResponse = true;
    Network.EndStatus = status;
    Download();
    EXPECT_TRUE(PageShows(u"File not found!")) << std::hex << status;
    EXPECT_FALSE(PageShows(u"Selected file is not a UEFI BIOS!")) << std::hex << status;
    EXPECT_EQ(Network.ChildCount(), 0U);
    ClickOn(u"OK");
    ClickOn(u"Internet (Offline)");
  }
}

TEST_F(InternetUpdate, KeysPressedWhileTheDownloadRunsDoNotAnswerTheMessageThatFollows) {
  using namespace std::chrono_literals;
  OpenNetworkPage();
  PressTwice(u"DHCP");
  ASSERT_TRUE(PageShows(u"new.zip"));
  // It sends the header, and then a byte now and then, until the client gives up. The progress
  // box reads the keys while it is up: these it has no use for, and the message does not get them.
  Network.SegmentSize = 1;
  Network.SegmentPause = 5s;
  Network.PromptBytes = 40;
  Clock.After(10s, [&] { Keyboard.Press(u'x'); });
  Clock.After(20s, [&] { Keyboard.Press(SCAN_DOWN); });
  Download();
  EXPECT_TRUE(PageShows(u"File not found!"));
  ClickOn(u"OK");

  // The same for a message box, after an archive that came but is of no use.
  Network.SegmentSize = 1460;
  Network.SegmentPause = {};
  Network.PromptBytes = 0;
  Network.Files["/pub/bios/new.zip"].replace(14, 1, "?");
  ClickOn(u"Internet (Offline)");
  PressTwice(u"DHCP");
  Network.SegmentPause = 2ms;
  Clock.After(1s, [&] { Keyboard.Press(u'x'); });
  Download();
  EXPECT_TRUE(PageShows(u"Selected file is not a UEFI BIOS!"));
  Press(SCAN_ESC);
  EXPECT_FALSE(PageShows(u"Selected file is not a UEFI BIOS!"));
}

TEST_F(InternetUpdate, CancelBackAndEscCallOffAConnectionAtOnce) {
  using namespace std::chrono_literals;
  Network.DhcpServer = SimulatedNetwork::Dhcp::Silent;
  Peer.Answers = false;
  OpenNetworkPage();
  PressTwice(u"DHCP");
  ASSERT_TRUE(PageShows(u"Connecting"));
  SaveScreenshot("update_connecting");
  const auto start = Clock.Now();
  ClickOn(u"Cancel");
  EXPECT_LT(Clock.Now() - start, 1s);
  EXPECT_TRUE(Shows(u"Internet (Offline)") && !PageShows(u"Connection Failed."));

  ClickOn(u"Internet (Offline)");
  PressTwice(u"PPPoE");
  ClickOn(u"OK");
  ASSERT_TRUE(PageShows(u"Connecting"));
  ClickOn(u"Back");
  EXPECT_TRUE(PageShows(u"Please select the Internet connection type."));

  PressTwice(u"DHCP");
  ASSERT_TRUE(PageShows(u"Connecting"));
  // Nothing else on the card answers meanwhile.
  ClickOn(u"Next");
  Press(SCAN_ESC);
  EXPECT_FALSE(PageShows(u"Connecting"));
  EXPECT_LT(Clock.Now() - start, 30s);
  EXPECT_EQ(Network.ChildCount(), 0U);
}

TEST_F(InternetUpdate, CancelAndEscCallOffADownloadAtOnce) {
  using namespace std::chrono_literals;
  OpenNetworkPage();
  for (const bool byKey : {false, true}) {
    if (byKey) ClickOn(u"Internet (Offline)");
    Network.SegmentPause = {};
    PressTwice(u"DHCP");
    ASSERT_TRUE(PageShows(u"new.zip"));
    // A few bytes a second: the download would take hours.
    Network.SegmentSize = 16;
    Network.SegmentPause = 1s;
    ClickOn(u"OK");
    ASSERT_TRUE(PageShows(u"Downloading file"));
    if (!byKey) SaveScreenshot("update_downloading");
    const auto start = Clock.Now();
    if (byKey) {
      Press(SCAN_ESC);
    } else {
      ClickOn(u"Cancel");
    }
    EXPECT_LT(Clock.Now() - start, 1s);
    EXPECT_FALSE(PageShows(u"Downloading file") || PageShows(u"File not found!"));
    EXPECT_TRUE(Shows(u"Internet (Offline)"));
    EXPECT_EQ(Network.ChildCount(), 0U);
  }
  EXPECT_FALSE(Stick.Files.Contents(u"NEW.CAP"));
}

TEST_F(InternetUpdate, ACancelAsTheLastBytesArriveIsHonoured) {
  using namespace std::chrono_literals;
  OpenNetworkPage();
  PressTwice(u"DHCP");
  // Esc comes with the last segment, which leaves the loop no pass before the download ends.
  Network.SegmentPause = 1ms;
  Network.OnArrival = [&](size_t left) {
    if (left == 0) Keyboard.Press(SCAN_ESC);
  };
  ASSERT_TRUE(PageShows(u"new.zip"));
  Download();
  EXPECT_FALSE(PageShows(u"Do you really want to update BIOS?"));
  EXPECT_FALSE(PageShows(u"new.zip"));
  EXPECT_TRUE(Shows(u"Internet (Online)"));

  // The progress box's Cancel, and then the offer's while the index comes.
  for (const bool released : {true, false}) {
    Network.OnArrival = [](size_t) {};
    Network.SegmentPause = {};
    ClickOn(u"Internet (Online)");
    ASSERT_TRUE(PageShows(u"new.zip"));
    Network.SegmentPause = 100ms;
    PressCancelWithTheLastSegment(released);
    Download();
    Pointer.Buttons = PointerButtonState::None;
    EXPECT_FALSE(PageShows(u"Do you really want to update BIOS?")) << released;
    EXPECT_FALSE(PageShows(u"new.zip"));
    // Neither is flashed, and the connection stays for the next try.
    EXPECT_FALSE(RunsUpdate());
    EXPECT_TRUE(Shows(u"Internet (Online)"));
  }
  Network.SegmentPause = {};
  for (const bool released : {true, false}) {
    PressCancelWithTheLastSegment(released);
    ClickOn(u"Internet (Online)");
    Settle();
    Pointer.Buttons = PointerButtonState::None;
    EXPECT_FALSE(PageShows(u"new.zip")) << released;
    EXPECT_TRUE(Shows(u"Internet (Online)"));
  }
  ClickOn(u"Internet (Online)");
  Download();
  EXPECT_TRUE(PageShows(u"Download successfully!\nBIOS information:"));
}

TEST_F(InternetUpdate, YesEnablesTheStackAndLeavesAnUnreadableSetupAlone) {
  SetNetworkStack(0);
  OpenUtility();
  PressTwice(u"via Internet");
  ClickOn(u"No");
  EXPECT_TRUE(Shows(u"via Internet")) << "the choice of source stays open";
  Press(SCAN_ESC);
  Variables.Erase(kSetupName, kSetupGuid);
  ClickOn(u"Internet (Offline)");
  ClickOn(u"Yes");
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_EQ(Variables.Value<uint64_t>(u"NetworkStackVar", kNetworkStackGuid), 1U);
  EXPECT_EQ(Variables.Value<uint8_t>(kEnterUpdateName, kEnterUpdateGuid), 1);
  EXPECT_FALSE(Variables.Find(kSetupName, kSetupGuid));
}

TEST_F(InternetUpdate, APppoeSessionEndsBeforeTheResetIntoANewImage) {
  ConnectByPppoe();
  ASSERT_TRUE(PageShows(u"new.zip"));
  Download();
  ClickOn(u"Yes");
  ASSERT_TRUE(PageShows(u"Update successfully! System will be reset!"));
  // Before the machine goes, so that the concentrator takes the next login at once.
  EXPECT_EQ(Peer.Heard(net::PppProtocol::Lcp, net::kTerminateRequest).size(), 1U);
  EXPECT_EQ(Peer.Padts, 1);
  ClickOn(u"Ok");
  EXPECT_EQ(Ended(), Ending::Reset);
}

TEST_F(InternetUpdate, APppoeSessionEndsWithSetup) {
  Publish("5214");
  ConnectByPppoe();
  ASSERT_TRUE(PageShows(u"BIOS version is already up to date!"));
  ClickOn(u"OK");
  // The connection stays while setup runs, and goes with it.
  EXPECT_EQ(Peer.Padts, 0);
  ClickOn(u"Exit");
  ClickOn(u"Yes");
  Press(SCAN_F10);
  Press(kEnterKey);
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_EQ(Peer.Heard(net::PppProtocol::Lcp, net::kTerminateRequest).size(), 1U);
  EXPECT_EQ(Peer.Padts, 1);
}

// A loader that setup starts gets the card to itself: the update's session is ended first, so that
// the concentrator takes the login of the system that boots.
TEST_F(InternetUpdate, APppoeSessionEndsBeforeALoaderThatSetupStarts) {
  constexpr EFI_GUID kPartition{0x11111111, 0x2222, 0x3333, {4, 4, 5, 5, 5, 5, 5, 5}};
  const firmware::Path partition = firmware::Path::SataDrive(0).Partition(1, kPartition);
  std::optional<int> padtsAtStart;
  const auto loader = [&](EFI_HANDLE /*image*/, EFI_SYSTEM_TABLE* /*table*/) {
    padtsAtStart = Peer.Padts;
    return EFI_ABORTED;
  };
  AddDisk(partition).Files.Put(u"\\loader.efi", Images.NewExecutable({loader, false, {}}));
  Variables.Set(
      OptionName{u"Boot", 1}.c_str(), kGlobalVariableGuid,
      LoadOptionBytes(u"Loader", firmware::Path{}.Partition(1, kPartition).File(u"\\loader.efi"),
                      LOAD_OPTION_ACTIVE));
  Variables.Set(kBootOrderName, kGlobalVariableGuid, AsBytes(Numbers{1}));
  Publish("5214");
  ConnectByPppoe();
  ASSERT_TRUE(PageShows(u"BIOS version is already up to date!"));
  ClickOn(u"OK");
  ClickOn(u"Exit");
  ClickOn(u"Yes");
  EXPECT_EQ(Peer.Padts, 0) << "the connection stays while setup runs";
  RunInsideSetup(OpenBootMenu);
  ClickOn(u"Loader");
  ASSERT_TRUE(padtsAtStart.has_value()) << "the loader did not start";
  EXPECT_EQ(*padtsAtStart, 1);
  EXPECT_EQ(Peer.Heard(net::PppProtocol::Lcp, net::kTerminateRequest).size(), 1U);
}

// A session that the concentrator ends under the download is a lost connection, not a missing
// file, and the page no longer counts itself online.
TEST_F(InternetUpdate, ASessionEndedUnderTheDownloadIsALostConnection) {
  using namespace std::chrono_literals;
  ConnectByPppoe();
  ASSERT_TRUE(PageShows(u"new.zip"));
  Network.SegmentSize = 1;
  Network.SegmentPause = 1s;
  Clock.After(3s, [&] { Peer.SendDiscovery(PppoeCode::Padt, Peer.Session, ""); });
  Download();
  EXPECT_TRUE(PageShows(u"Connection Failed.")) << "the screen blames something else";
  EXPECT_FALSE(PageShows(u"File not found!"));
  ClickOn(u"OK");
  EXPECT_TRUE(Shows(u"Internet (Offline)"));
}

}  // namespace
