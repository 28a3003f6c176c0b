// The text-mode box in which passwords are typed. It may run inside a notification, so it polls the
// keyboard and never waits on an event. An override of the POST screen may take each step over.
#pragma once

#include <array>
#include <string_view>

#include "platform/pool.h"
#include "platform/protocols/hdd_security.h"
#include "platform/uefi/hii.h"

enum class Str : uint16_t;

// Where the input field begins.
struct PasswordField {
  size_t Column = 0;
  size_t Row = 0;
};

// What is being typed. It is wiped when it goes out of scope.
class TypedPassword {
 public:
  explicit TypedPassword(size_t maxLength) : MaxLength_(std::min(maxLength, kHddPasswordLength)) {}
  TypedPassword(const TypedPassword&) = delete;
  TypedPassword& operator=(const TypedPassword&) = delete;
  ~TypedPassword() { Clear(); }

  std::u16string_view Text() const { return Text_.data(); }
  size_t MaxLength() const { return MaxLength_; }
  // Room for MaxLength characters and a terminator.
  char16_t* Buffer() { return Text_.data(); }

  void Clear() { WipeMemory(Text_.data(), sizeof(Text_)); }
  void Append(char16_t character) {
    if (Text().size() < MaxLength_) Text_[Text().size()] = character;
  }
  void RemoveLast() {
    if (!Text().empty()) Text_[Text().size() - 1] = u'\0';
  }

 private:
  std::array<char16_t, kHddPasswordLength + 1> Text_{};
  size_t MaxLength_;
};

// Switches to the text screen. `title` is one of the driver's own strings.
PasswordField DrawPasswordBox(EFI_STRING_ID title, size_t minimumWidth);

// Shows a star for each character until Enter. EFI_ABORTED, with nothing typed, for Esc.
EFI_STATUS ReadMaskedInput(TypedPassword& typed, PasswordField field);

enum class Acknowledge : bool { No, WithEnter };

// Puts a message in the place of a field that is `width` wide.
void ShowPasswordStatus(size_t width, Str message, PasswordField field, Acknowledge acknowledge);

// Lets the hot keys that were pressed so far count, and drops all other keys.
void PrepareKeyboardForPassword();
