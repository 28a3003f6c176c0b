/*
 * Assembles the raw bytes of boot manager variables by appending each part to a copy of a fixed
 * header, and counts protocol announcements through an event. The watch gives that event its own
 * address, so it must stay in place until its destructor closes the event.
 */
#include "tests/support/boot_options.h"

#include "platform/event.h"
#include "platform/load_option.h"

using firmware::Append;
using firmware::Bytes;

Bytes LoadOptionBytes(std::u16string_view description, const firmware::Path& path,
                      uint32_t attributes, ByteSpan optionalData) {
  // The header keeps the path's length in 16 bits, so a path must stay below 65536 bytes.
  const LOAD_OPTION_HEADER header{attributes, static_cast<uint16_t>(path.AllBytes().size())};
  Bytes bytes = firmware::ToBytes(BytesOf(header));
  Append(bytes, firmware::TerminatedBytes(description));
  Append(bytes, path.AllBytes());
  Append(bytes, optionalData);
  return bytes;
}

Bytes KeyOptionBytes(uint16_t number, ByteSpan option, EFI_INPUT_KEY key, uint32_t modifiers) {
  // The count is 1 because exactly one key follows the header.
  const KEY_OPTION_HEADER header{modifiers | 1U << KEY_OPTION_HEADER::kKeyCountShift,
                                 firmware::Crc32(option), number};
  Bytes bytes = firmware::ToBytes(BytesOf(header));
  Append(bytes, BytesOf(key));
  return bytes;
}

Numbers ToNumbers(ByteSpan bytes) {
  Numbers numbers(bytes.size() / sizeof(uint16_t));
  CopyBytes(AsMutableBytes(numbers), bytes);
  return numbers;
}

AnnouncementWatch::AnnouncementWatch(const EFI_GUID& guid, std::function<void()> action)
    : Action_(std::move(action)) {
  const auto notify = [](EFI_EVENT /*event*/, void* context) {
    auto& watch = *static_cast<AnnouncementWatch*>(context);
    // Counted first, so the action already sees its own announcement in Count.
    ++watch.Count;
    if (watch.Action_) watch.Action_();
  };
  Event_ = Event::OnProtocol(guid, notify, this).Release();
}

AnnouncementWatch::~AnnouncementWatch() { gBS->CloseEvent(Event_); }
