#include "platform/typed_keys.h"

#include "platform/protocol.h"
#include "platform/protocols/key_code.h"
#include "platform/uefi/console.h"

namespace {

// A key that is held down goes on repeating, so the queue need never run dry.
constexpr int kMostKeys = 64;

template <typename Read>
void DiscardWhile(Read read) {
  for (int count = 0; count < kMostKeys && read(); ++count) continue;
}

}  // namespace

void DiscardTypedKeys() {
  // The key-code protocol may hold a key of its own, in front of the console's queue.
  if (auto* const keyCodes = HandleProtocol<KEY_CODE_PROTOCOL>(gST->ConsoleInHandle)) {
    KeyRecord key;
    DiscardWhile([&] { return !EFI_ERROR(keyCodes->ReadKey(keyCodes, &key)); });
  }
  if (auto* const input = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle)) {
    EFI_KEY_DATA data{};
    DiscardWhile([&] { return !EFI_ERROR(input->ReadKeyStrokeEx(input, &data)); });
  } else if (gST->ConIn) {
    EFI_INPUT_KEY key{};
    DiscardWhile([&] { return !EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key)); });
  }
}
