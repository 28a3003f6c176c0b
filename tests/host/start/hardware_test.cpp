// The hardware's texts, on the register model where the reference board has no such hardware.
#include <gmock/gmock.h>

#include <list>

#include "engine/setup_services.h"
#include "platform/color_sequence.h"
#include "platform/pending_variable.h"
#include "platform/protocols/board_variant.h"
#include "platform/protocols/pcie_topology.h"
#include "platform/protocols/processor_name.h"
#include "platform/protocols/voltage_reader.h"
#include "platform/uefi/pci_root_bridge.h"
#include "platform/uefi/storage.h"
#include "setupapp/pages/hardware/fan_settings.h"
#include "setupapp/pages/hardware/performance_mode.h"
#include "setupapp/pages/hardware/readings.h"
#include "setupapp/pages/hardware/storage_ports.h"
#include "setupapp/pages/live_values.h"
#include "tests/support/driver_test.h"

namespace {

using firmware::Path;
using testing::ElementsAre;

std::u16string Text(const WideString& text) { return std::u16string{text.view()}; }

TEST_F(DriverTest, ReadingsHaveTheirUnitsAndWarnPastTheirLimits) {
  EXPECT_FALSE(GetHardwareText(Reading::CoreVoltage));
  OpenSetup();
  InstallSetupServices();
  FindPending<AERIX>()->Fans[0].LowLimit = 5;
  FindPending<AERIX>()->Fans[1].LowLimit = 0;

  using enum Reading;
  const struct {
    Reading Of;
    int64_t Value;
    std::u16string Shown;
    bool Warns;
  } cases[] = {
      {ProcessorRatio, 36000, u"36x", false},    {ProcessorRatio, 36250, u"36.25x", false},
      {ProcessorRatio, 36050, u"36.05x", false}, {ReferenceClock, 998, u"99.8 MHz", false},
      {CoreVoltage, 1630, u"1.630 V", false},    {CoreVoltage, 1631, u"1.631 V", true},
      {Supply12V, 10799, u"10.799 V", true},     {Supply5V, 5005, u"5.005 V", false},
      {BoardTemperature, 60, u"60°C", true},     {ProcessorTemperature, -5, u"-5°C", false},
      {ProcessorFan, 600, u"600 RPM", true},     {ProcessorFan, 601, u"601 RPM", false},
      {ProcessorFan, 0, u"N/A", false},          {ChassisFan1, 50, u"50 RPM", false},
  };
  for (const auto& [reading, value, shown, warns] : cases) {
    const WideString text = FormatHardwareValue(reading, value);
    EXPECT_EQ(Text(StripColorSequences(text)), shown);
    EXPECT_EQ(text.view().starts_with(kWarningSequence), warns) << value;
  }
}

TEST_F(FirmwareTest, ALongProcessorNameBreaksAtItsLastBlankThatFits) {
  PROCESSOR_NAME_PROTOCOL processor{{}, "Example Processor 5000 with Integrated Graphics"};
  InstallProtocol(&processor);
  EXPECT_EQ(Text(GetProcessorName()), u"Example Processor 5000 with\nIntegrated Graphics");
  processor.BrandString = "Example-Processor-5000-with-Integrated Graphics";
  EXPECT_EQ(Text(GetProcessorName()), u"Example-Processor-5000-with-Integrated Graphics");
}

// ---- Storage ports ----

struct Disk : EFI_DISK_INFO_PROTOCOL {
  uint32_t Channel;
  std::array<uint16_t, 256> Words{};
};

class StorageTest : public FirmwareTest {
 protected:
  // The chipset is behind 0:1.3, on bus 2, and the processor's controller behind 0:8.1, on bus 9.
  void SetUp() override {
    Processor.CpuidLeaves[0x80000001] = {0x00800F11, 0x20000000, 0, 0};
    Processor.WriteMemory(Processor.PciAddress({0, 1, 3}, 0x19), BytesOf(uint8_t{2}));
    Processor.WriteMemory(Processor.PciAddress({0, 8, 1}, 0x19), BytesOf(uint8_t{9}));
    Bridge.Pci.Read = [](auto*, auto, uint64_t at, size_t, void* value) -> EFI_STATUS {
      const auto byte = [&](int index) { return static_cast<uint8_t>(at >> 8 * index); };
      *static_cast<uint8_t*>(value) =
          ReadPhysical8(PciExpressAddress({byte(3), byte(2), byte(1)}, byte(0)));
      return EFI_SUCCESS;
    };
    InstallProtocol(&Bridge);
    InstallProtocol(&Topology);
  }

  Disk& Attach(uint8_t device, uint8_t function, uint16_t channel, std::string model) {
    Disk& disk = Disks.emplace_back();
    disk.Channel = channel;
    model.resize(40, ' ');
    for (size_t i = 0; i < 20; ++i) disk.Words[27 + i] = model[2 * i] << 8 | model[2 * i + 1];
    disk.WhichIde = [](EFI_DISK_INFO_PROTOCOL* self, uint32_t* number, uint32_t*) -> EFI_STATUS {
      *number = static_cast<Disk*>(self)->Channel;
      return EFI_SUCCESS;
    };
    disk.Identify = [](EFI_DISK_INFO_PROTOCOL* self, void* data, uint32_t* size) -> EFI_STATUS {
      if (std::exchange(*size, 540) < 540) return EFI_BUFFER_TOO_SMALL;
      std::memcpy(data, static_cast<Disk*>(self)->Words.data(), 512);
      return EFI_SUCCESS;
    };
    const Path& path = Paths.emplace_back(Path{}.PciRoot().Pci(device, function).Sata(channel));
    EFI_HANDLE handle = nullptr;
    InstallProtocol(handle, path.Get());
    InstallProtocol<EFI_DISK_INFO_PROTOCOL>(handle, &disk);
    return disk;
  }

  static std::vector<std::u16string> Ports() {
    std::vector<std::u16string> texts;
    for (const auto& port : BuildStoragePortTable())
      texts.push_back(Text(StripColorSequences(port)));
    return texts;
  }

  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL Bridge{};
  PCIE_TOPOLOGY_PROTOCOL Topology{2};
  std::list<Disk> Disks;
  std::list<Path> Paths;
};

TEST_F(StorageTest, DisksShowAtTheirConnectors) {
  WriteAt(AsMutableBytes(Attach(1, 3, 0, "Old Disk").Words), 2 * 60, uint32_t{156'301'488});
  Attach(1, 3, 4, "Disc Drive").Words[0] = 0x8580;
  Attach(1, 3, 3, "Unlabelled");
  Attach(1, 3, 200, "Past the table");
  Attach(5, 0, 1, "Add-in card");
  Disk& large = Attach(8, 1, 3, "Large Sectors");
  large.Words[83] = 0x0400;
  large.Words[106] = 0x5000;
  large.Words[117] = 2048;
  WriteAt(AsMutableBytes(large.Words), 2 * 100, uint64_t{976'754'646});
  EXPECT_THAT(Ports(), ElementsAre(u"SATA6G_1: Old Disk (80.0GB)", u"SATA6G_2: N/A",
                                   u"SATA6G_3: Disc Drive ATAPI", u"SATA6G_4: N/A",
                                   u"M.2: Large Sectors (4000.7GB)"));

  Processor.CpuidLeaves[0x80000001].Ebx = 0;
  EXPECT_THAT(Ports(),
              testing::Each(testing::Truly([](auto& text) { return text.ends_with(u"N/A"); })));
}

TEST_F(StorageTest, IdeModeCountsMastersFirst) {
  Processor.AddPciFunction({2, 0, 1}, 0x1022, 0x43B7);
  Processor.WriteMemory(Processor.PciAddress({2, 0, 1}, 0x0A), BytesOf(uint8_t{1}));
  Attach(1, 3, 1, "Second Master");
  EXPECT_EQ(Ports()[1], u"SATA6G_2: Second Master (0.0GB)");
}

// ---- What depends on the processor's generation ----

constinit uint8_t gPlatformId = 1;
constexpr BOARD_VARIANT_PROTOCOL kVariant{[](uint16_t, uint8_t* value) -> EFI_STATUS {
  *value = gPlatformId;
  return EFI_SUCCESS;
}};

class GenerationTest : public FirmwareTest {
 protected:
  void SetUp() override { InstallProtocol(&kVariant); }

  void SetDct(uint32_t offset, uint32_t value) {
    Processor.WriteMemory(Processor.PciAddress({0, 0x18, 2}, offset), BytesOf(value));
  }
  static std::u16string Live(EFI_STRING_ID prompt, uint8_t channel) {
    return Text(FormatLiveValueText(prompt, channel));
  }
};

TEST_F(GenerationTest, TheFirstGenerationsTimingsComeFromItsDramControllers) {
  EXPECT_EQ(IsLiveValueQuestion(2038), 1);
  EXPECT_EQ(IsLiveValueQuestion(2183), std::nullopt);
  EXPECT_EQ(Live(2038, 0), u"");  // all ones: there is no controller

  SetDct(0x40, 1);
  SetDct(0x200, 0x24'10'11'0E);
  SetDct(0x094, 1 << 20);
  SetDct(0x2A0, 0x0123'0045);
  EXPECT_EQ(Live(2038, 0), u"   14");
  EXPECT_EQ(Live(2044, 0), u"   36");
  EXPECT_EQ(Live(2106, 0), u"    2");
  EXPECT_EQ(Live(2050, 0), u"   69");
  EXPECT_EQ(Live(2050, 1), u"  291");
  EXPECT_EQ(Processor.ReadMemory<uint8_t>(Processor.PciAddress({0, 0x18, 1}, 0x10C)), 0xF9);
  EXPECT_EQ(Live(2038, 2), u"");
  EXPECT_EQ(Live(2112, 0), u"");  // the done bit never comes
}

TEST_F(GenerationTest, LaterGenerationsHaveAControllerForEachChannel) {
  const uint64_t index = Processor.PciAddress({0, 0, 0}, 0xB8);
  gPlatformId = 3;
  EXPECT_EQ(IsLiveValueQuestion(2183), 1);
  EXPECT_EQ(Live(2183, 0), u"");
  Processor.WriteMemory(index + 4, BytesOf(0x00'12'00'10));
  EXPECT_EQ(Live(2183, 0), u"   18");
  EXPECT_EQ(Processor.ReadMemory<uint32_t>(index), 0x50204U);
  gPlatformId = 5;
  Live(2183, 0);
  EXPECT_EQ(Processor.ReadMemory<uint32_t>(index), 0x150204U);
}

TEST_F(GenerationTest, VoltagesComeFromTheirReaders) {
  static constexpr VOLTAGE_READER_PROTOCOL kReader{[](uint64_t* millivolts) -> EFI_STATUS {
    *millivolts = 1005;
    return EFI_SUCCESS;
  }};
  InstallProtocol(&kReader, kDramSupplyGuid);
  EXPECT_EQ(IsLiveValueQuestion(1969), kLiveVoltage);
  EXPECT_EQ(Live(1969, kLiveVoltage), u"1.005V");
  EXPECT_EQ(Live(1862, kLiveVoltage), u"0.000V");
}

TEST_F(GenerationTest, TheArrowsGoRoundTheModesThatTheProcessorOffers) {
  const auto round = [](uint8_t id, PerformanceMode (*step)(PerformanceMode)) {
    gPlatformId = id;
    std::vector<int> modes;
    for (auto mode = PerformanceMode::Customized; modes.size() < 4;) {
      modes.push_back(static_cast<int>(mode = step(mode)));
    }
    return modes;
  };
  EXPECT_THAT(round(1, NextPerformanceMode), ElementsAre(0, 1, 2, 0));
  EXPECT_THAT(round(1, PreviousPerformanceMode), ElementsAre(2, 1, 0, 2));
  EXPECT_THAT(round(0x81, NextPerformanceMode), ElementsAre(0, 1, 0, 1));
  EXPECT_THAT(round(4, PreviousPerformanceMode), ElementsAre(1, 1, 1, 1));
}

}  // namespace
