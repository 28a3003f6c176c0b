// Lets cairo, the yardstick of the 2D kit, draw into one of the kit's bitmaps.
#pragma once

#include <cairo.h>

#include <memory>
#include <numbers>

#include "gfx/bitmap.h"

using CairoSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using CairoCanvas = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// The surface borrows the bitmap's pixels without copying them, so the bitmap must outlive it.
inline CairoSurface CairoSurfaceOn(gfx::Bitmap& bitmap) {
  return {cairo_image_surface_create_for_data(
              reinterpret_cast<unsigned char*>(bitmap.Pixels().data()), CAIRO_FORMAT_ARGB32,
              bitmap.Width(), bitmap.Height(), static_cast<int>(bitmap.Row(0).size_bytes())),
          cairo_surface_destroy};
}

inline CairoCanvas CairoCanvasOn(gfx::Bitmap& bitmap, gfx::Color color) {
  // The surface is a temporary that goes at the end of this statement. The canvas holds its own
  // reference, which keeps the surface alive.
  CairoCanvas canvas{cairo_create(CairoSurfaceOn(bitmap).get()), cairo_destroy};
  constexpr double kFull = gfx::kOpaque;
  cairo_set_source_rgba(canvas.get(), gfx::RedOf(color) / kFull, gfx::GreenOf(color) / kFull,
                        gfx::BlueOf(color) / kFull, gfx::AlphaOf(color) / kFull);
  return canvas;
}

inline void TraceRoundRect(cairo_t* canvas, const gfx::Rect& rect, float radius) {
  // Half a turn is the left end of a circle, and each arc adds a quarter turn clockwise on the
  // screen, so the centres must come clockwise from the top left. Cairo joins the arcs with
  // straight edges.
  double angle = std::numbers::pi;
  cairo_new_sub_path(canvas);
  for (const gfx::Point center : gfx::CornersOf(rect.Outset(-radius))) {
    cairo_arc(canvas, center.X, center.Y, radius, angle, angle + std::numbers::pi / 2);
    angle += std::numbers::pi / 2;
  }
  cairo_close_path(canvas);
}
