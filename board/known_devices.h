// The board's record of the devices that it made boot options for, which tells a device whose
// option was taken away from one that is new.
#pragma once

#include "platform/device_path.h"
#include "platform/vector.h"

namespace board {

// Whole device paths, one after the other. Each change is stored at once, as the power may go
// between any two writes: a device is listed only once its option is in BootOrder, and forgotten
// before its option goes.
class KnownDevices {
 public:
  // A list that cannot be read is not empty: it then lists nothing, and is never written over.
  void Load();

  bool Lists(DevicePathView wanted) const;

  // Each true once the stored list says so.
  [[nodiscard]] bool Add(DevicePathView path);
  [[nodiscard]] bool Forget(DevicePathView path);

 private:
  [[nodiscard]] bool Store(ByteBuffer list);

  ByteBuffer List_;
  bool Loaded_ = false;
};

}  // namespace board
