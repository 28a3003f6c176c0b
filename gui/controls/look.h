// The five looks of a control, and what each of them can have of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/color.h"
#include "gui/controls/property.h"
#include "platform/pool.h"
#include "platform/protocols/image_provider.h"

class CView;

enum class Look : uint8_t { Normal, Focused, Disabled, Hover, HoverFocused };

// A picture that has no disabled look of its own is shown faded, as a greyed text is.
inline constexpr uint8_t kDisabledImageAlpha = 0x60;

template <typename T>
struct PerLook {
  T& operator[](Look look) { return Values[static_cast<size_t>(look)]; }
  const T& operator[](Look look) const { return Values[static_cast<size_t>(look)]; }

  std::array<T, 5> Values{};
};

// A firmware file, or else an image of a package. The GUIDs are constants.
struct LookImage {
  explicit operator bool() const { return File != nullptr || Id != 0; }

  // Takes the item if it is one of this picture's three properties, and says whether it was.
  bool Apply(const PROPERTY_ITEM& item, Property file, Property package, Property image);

  // Both do nothing when no picture is set. Loading leaves it to the view whether it shows.
  void LoadInto(CView& view) const;
  void ShowOn(CView& view) const;

  const EFI_GUID* File = nullptr;
  const EFI_GUID* Package = &gUiImagePackageGuid;
  uint16_t Id = 0;
};

// A colour of 0 is not set.
struct ControlLooks {
  // Takes the item if it is a colour, a picture or an icon of a look. Returns the picture that it
  // changed, if any. A picture is dropped when there is no memory for the pictures.
  const LookImage* Apply(const PROPERTY_ITEM& item);

  // Empty where none is set.
  const LookImage& Image(Look look) const;
  const LookImage& Icon(Look look) const;
  bool HasIcon() const;
  // For changing one; null without memory.
  LookImage* EditImage(Look look);
  // Forgets the firmware files of the pictures, keeping their packages and ids.
  void ForgetImageFiles();
  // Takes the other's pictures, leaving the icons alone.
  void CopyImages(const ControlLooks& other);
  void CopyIcon(Look from, Look to);

  PerLook<gfx::Color> Text{{kDefaultText}};
  PerLook<gfx::Color> Background;
  PerLook<gfx::Color> Border{{gfx::kWhite, kActiveBorder, 0, kActiveBorder}};
  PerLook<gfx::Color> Fill{{kDefaultFill, kDefaultFill, kDisabledFill, kDefaultFill}};
  gfx::Color SelectedText = 0;

  static constexpr gfx::Color kDefaultText = 0xFF404040;
  static constexpr gfx::Color kActiveBorder = 0xFFF2B700;
  static constexpr gfx::Color kDefaultFill = 0x33FFFFFF;
  static constexpr gfx::Color kDisabledFill = 0x0CFFFFFF;

 private:
  // Made with the first picture or icon: most controls of a page have neither.
  struct Pictures final : PoolObject {
    PerLook<LookImage> Image;
    PerLook<LookImage> Icon;
  };

  Pictures* Edit();

  std::unique_ptr<Pictures> Pictures_;
};

// `color`, or `fallback` when that is not set.
constexpr gfx::Color ColorOr(gfx::Color color, gfx::Color fallback) {
  return color != 0 ? color : fallback;
}

// Both leave the view alone when the colour is not set or is the view's already.
void ChangeForeground(CView& view, gfx::Color color);
void ChangeBackground(CView& view, gfx::Color color);
