#include "textui/screen.h"

#include <algorithm>

#include "platform/services.h"
#include "textui/screen_cover.h"

namespace {

std::span<TextCell> RowOf(TEXT_SCREEN_IMAGE* image, size_t row) {
  if (!image || row >= std::min(gScreenRows, kLargeScreenRows)) return {};
  return std::span{image->Rows[row]}.first(std::min(gScreenColumns, kLargeScreenColumns));
}

}  // namespace

void SetScreenLayout(size_t rows, size_t columns) {
  gScreenRows = std::min(rows, kLargeScreenRows);
  gScreenColumns = std::min(columns, kLargeScreenColumns);
}

EFI_STATUS AllocateScreenBuffers() {
  if (!gScreen) gScreen = MakeUnique<TEXT_SCREEN_IMAGE>();
  if (!gScreenShadow) gScreenShadow = MakeUnique<TEXT_SCREEN_IMAGE>();
  if (!gScreen || !gScreenShadow) {
    FreeScreenBuffers();
    return EFI_OUT_OF_RESOURCES;
  }
  ClearScreenBuffer();
  InvalidateScreenShadow();
  return EFI_SUCCESS;
}

void FreeScreenBuffers() {
  gScreen.reset();
  gScreenShadow.reset();
}

std::span<TextCell> ScreenRow(size_t row) { return RowOf(gScreen.get(), row); }

std::span<TextCell> ShadowRow(size_t row) { return RowOf(gScreenShadow.get(), row); }

void ClearScreenBuffer() {
  if (gScreen) gScreen->Fill(kBlankCell);
  ScreenCover::BlankAll();
}

void ClearConsole() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* const console = gST->ConOut;
  if (!console) return;
  console->EnableCursor(console, false);
  console->SetAttribute(console, kDefaultAttribute);
  console->ClearScreen(console);
  AssumeConsoleBlank();
}

void ClearScreen() {
  ClearScreenBuffer();
  ClearConsole();
  MarkScreenDirty();
}

void InvalidateScreenShadow() {
  if (gScreenShadow) gScreenShadow->Fill(kUnknownCell);
}

void AssumeConsoleBlank() {
  if (gScreenShadow) gScreenShadow->Fill(kBlankCell);
}

std::unique_ptr<TEXT_SCREEN_IMAGE> SaveScreenBuffer() {
  return gScreen ? MakeUnique<TEXT_SCREEN_IMAGE>(*gScreen) : nullptr;
}

void RestoreScreenBuffer(std::unique_ptr<TEXT_SCREEN_IMAGE> saved) {
  if (!saved || !gScreen) return;
  *gScreen = *saved;
  InvalidateScreenShadow();
  MarkScreenDirty();
  FlushScreenBuffer();
}
