// An image provider whose pictures a test draws itself.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "gfx/color.h"
#include "platform/protocols/image_provider.h"
#include "tests/firmware/handle_database.h"

// One exists at a time. It starts with the two cursors.
class TestPictures : public firmware::Device {
 public:
  explicit TestPictures(firmware::HandleDatabase& handles);

  // A rectangle of one colour, with rounded corners if a radius is given.
  void Add(uint32_t id, int width, int height, gfx::Color color, double radius = 0);

  std::map<uint32_t, std::vector<uint8_t>> Files;
  size_t Requests = 0;

 private:
  static EFI_STATUS GetImage(const EFI_GUID* package, uint32_t id, const uint8_t** data,
                             size_t* size);

  static inline TestPictures* Current_ = nullptr;
  IMAGE_PROVIDER_PROTOCOL Protocol_{};
};
