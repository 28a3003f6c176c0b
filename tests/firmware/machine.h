// A whole UEFI machine inside the host process. README.md tells how to use it.
#pragma once

#include "tests/firmware/acpi_tables.h"
#include "tests/firmware/configuration_tables.h"
#include "tests/firmware/dispatcher.h"
#include "tests/firmware/display_console.h"
#include "tests/firmware/driver_connector.h"
#include "tests/firmware/graphics_display.h"
#include "tests/firmware/hii/config_routing.h"
#include "tests/firmware/hii/font.h"
#include "tests/firmware/hii/images.h"
#include "tests/firmware/hii/strings.h"
#include "tests/firmware/keyboard.h"
#include "tests/firmware/processor_model.h"
#include "tests/firmware/real_time_clock.h"
#include "tests/firmware/status_code_log.h"
#include "tests/firmware/storage/disk.h"
#include "tests/firmware/text_console.h"
#include "tests/firmware/text_services.h"
#include "tests/firmware/variable_store.h"

namespace firmware {

// Constructing it powers it on, and sets gST, gBS, gRT and gImageHandle. One exists at a time.
class Machine : Pinned {
 public:
  Machine();
  ~Machine();

  static Machine& Current();

  // Runs code that may reset the machine or wait for ever, and tells how it ended.
  [[nodiscard]] Ending Run(const std::function<void()>& code);

  // Plugs in a disk with an empty file system, or one with these blocks and no file system.
  Disk& AddDisk(const Path& path = Path::UsbDrive());
  Disk& AddRawDisk(const Path& path, Bytes blocks);
  // Plugs in a card whose driver publishes these forms and answers for their stores with `access`.
  EFI_HII_HANDLE AddDriversForms(ByteSpan packageList, const EFI_HII_CONFIG_ACCESS_PROTOCOL* access,
                                 uint8_t slot);

  EFI_SYSTEM_TABLE SystemTable{};

  MemoryPool Pool;
  PowerControl Power;
  VirtualClock Clock{Power};
  EventQueue Events{Pool, Clock};
  HandleDatabase Handles{Pool, Events};
  DriverConnector Drivers{Handles};
  VariableStore Variables;
  RealTimeClock Calendar{Clock};
  ProcessorModel Processor{Power};
  ConfigurationTables Tables{SystemTable};
  HobList Hobs{Tables};

  KeyboardDevice Keyboard{Handles, Events, Clock};
  TextConsole Console{Handles};
  GraphicsDisplay Display{Handles, Pool};
  DisplayConsole ConsoleDriver{Handles, Display, Console};

  HiiDatabase Hii{Handles, Pool};
  HiiStrings Strings{Handles, Pool, Hii};
  HiiFont SystemFont{Handles, Pool};
  HiiImages Pictures{Handles, Pool, Hii};
  ConfigRouter ConfigRouting{Handles, Pool};

  TextServices Collation{Handles};
  AcpiTables Acpi{Handles, Pool};
  StatusCodeLog StatusCodes{Handles};
  ImageLoader Images{Handles, Pool, SystemTable};
  VolumeDispatcher Volumes{Handles, Pool, Images, Tables};

  // The image that the test itself runs as.
  EFI_HANDLE ImageHandle = Images.NewImageHandle(Path{});

 private:
  std::list<Disk> Disks_;
};

}  // namespace firmware
