// Lays out and draws arbitrary UTF-16, as other drivers' strings may hold it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <vector>

#include "gui/text_box.h"
#include "tests/firmware/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static firmware::Machine machine;
  FuzzedDataProvider input{data, size};
  const int32_t width = input.ConsumeIntegral<uint8_t>() - 8;
  CTextBox box{
      .Font = {gfx::FindTypeface(), input.ConsumeIntegralInRange(1, 24)},
      .Rect = gfx::ToRect({0, 0, width, 400}),
      .Align = static_cast<Alignment>(input.ConsumeIntegralInRange(0, 2)),
      .MultiLine = input.ConsumeBool(),
      .BreakAtWords = input.ConsumeBool(),
      .Caret = input.ConsumeIntegral<uint8_t>(),
  };

  // Without a terminator, so that the sanitizer sees any read past the end.
  std::vector<char16_t> text(input.remaining_bytes() / sizeof(char16_t));
  if (!text.empty()) input.ConsumeData(text.data(), text.size() * sizeof(char16_t));
  box.Text = {text.data(), text.size()};

  for (const size_t line :
       {BreakLine(box.Text, box.Font, width), CountCharsFitting(box.Text, box.Font, width)}) {
    if (line > text.size() || (line == 0 && !text.empty())) std::abort();
  }
  if (box.TextHeight() > static_cast<int64_t>(text.size()) * box.LineHeight()) std::abort();

  gfx::Bitmap target = gfx::Bitmap::Create(64, 64).value_or(gfx::Bitmap{});
  gfx::Canvas canvas{target};
  box.Draw(canvas, {});
  return 0;
}
