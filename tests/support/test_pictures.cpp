/*
 * Draws solid shapes with cairo, keeps each as a PNG file in memory under an image id, and serves
 * the files through an image provider protocol. The constructor fills the protocol's function
 * table before it offers and plugs the device. The protocol functions get no instance pointer, so
 * they reach the pictures through the static Current_, which the newest object takes over.
 */
#include "tests/support/test_pictures.h"

#include <cairo.h>

#include <functional>
#include <numbers>

#include "gui/image_element.h"

namespace {

// A new ARGB surface is fully transparent, so whatever the traced path leaves out stays
// see-through in the PNG.
std::vector<uint8_t> FillPath(int width, int height, gfx::Color color,
                              const std::function<void(cairo_t*)>& trace) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* context = cairo_create(surface);
  cairo_set_source_rgba(context, gfx::RedOf(color) / 255.0, gfx::GreenOf(color) / 255.0,
                        gfx::BlueOf(color) / 255.0, gfx::AlphaOf(color) / 255.0);
  trace(context);
  cairo_fill(context);
  cairo_destroy(context);

  std::vector<uint8_t> png;
  // Cairo hands over the file in pieces. The lambda captures nothing, so that it converts to a C
  // callback, and gets the vector through the closure pointer.
  const auto append = [](void* file, const unsigned char* data, unsigned length) {
    auto& bytes = *static_cast<std::vector<uint8_t>*>(file);
    bytes.insert(bytes.end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
  };
  cairo_surface_write_to_png_stream(surface, append, &png);
  cairo_surface_destroy(surface);
  return png;
}

std::vector<uint8_t> Cursor(gfx::Color color) {
  return FillPath(32, 32, color, [](cairo_t* context) {
    // The tip is at the top left corner. cairo_fill closes the path itself, so the third side
    // needs no line.
    cairo_move_to(context, 0, 0);
    cairo_line_to(context, 13, 13);
    cairo_line_to(context, 0, 18);
  });
}

}  // namespace

TestPictures::TestPictures(firmware::HandleDatabase& handles) : Device(handles) {
  Current_ = this;
  Files[kArrowCursorImage] = Cursor(gfx::kWhite);
  Files[kHandCursorImage] = Cursor(0xFF1CECFE);
  Files[kBusyCursorImage] = Cursor(0xFFF0B429);
  Protocol_.OpenPackage = Protocol_.ClosePackage = [](const EFI_GUID*) { return EFI_SUCCESS; };
  Protocol_.GetImage = GetImage;
  // The two extra numbers are ignored: an id gives the same file whatever they are.
  Protocol_.GetIndexedImage = [](const EFI_GUID* package, uint32_t id, uint32_t, uint32_t,
                                 const uint8_t** data,
                                 size_t* size) { return GetImage(package, id, data, size); };
  Offer(&Protocol_);
  Plug();
}

void TestPictures::Add(uint32_t id, int width, int height, gfx::Color color, double radius) {
  // Cairo's angles grow from the right toward the bottom, and each arc is joined to the last by a
  // straight line. At 100 by 40 with radius 8, the first arc runs from (100, 32) to (92, 40).
  // Radius 0 shrinks the arcs to the corners.
  Files[id] = FillPath(width, height, color, [=](cairo_t* context) {
    constexpr double kQuarter = std::numbers::pi / 2;
    cairo_arc(context, width - radius, height - radius, radius, 0, kQuarter);
    cairo_arc(context, radius, height - radius, radius, kQuarter, 2 * kQuarter);
    cairo_arc(context, radius, radius, radius, 2 * kQuarter, 3 * kQuarter);
    cairo_arc(context, width - radius, radius, radius, 3 * kQuarter, 4 * kQuarter);
  });
}

EFI_STATUS TestPictures::GetImage(const EFI_GUID* /*package*/, uint32_t id, const uint8_t** data,
                                  size_t* size) {
  // Counts failed lookups too. The caller gets a pointer into Files, which holds until that entry
  // is replaced or removed.
  ++Current_->Requests;
  const auto file = Current_->Files.find(id);
  if (file == Current_->Files.end()) return EFI_NOT_FOUND;
  *data = file->second.data();
  *size = file->second.size();
  return EFI_SUCCESS;
}
