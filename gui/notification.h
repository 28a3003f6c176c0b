// What controls tell the containers around them through the view tree.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/keys.h"

enum class Notification : uint32_t {
  LayoutChanged = 3,  // put the children back in their order and arrange them

  // Navigation keys that the focused control had no use for.
  KeyLeft = 0x9006,
  KeyRight = 0x9007,
  KeyUp = 0x9008,
  KeyDown = 0x9009,
  KeyTab = 0x900D,
  KeyPageUp = 0x9010,
  KeyPageDown = 0x9011,
  KeyHome = 0x9012,
  KeyEnd = 0x9013,

  RevealFocus = 0x900C,  // scroll the focused view into sight
  Collapse = 0x900E,
  Expand = 0x900F,

  FocusGained = 0x10001,
  FocusLost = 0x10002,
  PointerOver = 0x10003,
  PointerLeave = 0x10004,
  DropDownClosed = 0x10009,
};

inline constexpr std::pair<KeyAction, Notification> kKeyNotifications[] = {
    {KeyAction::Left, Notification::KeyLeft},     {KeyAction::Right, Notification::KeyRight},
    {KeyAction::Up, Notification::KeyUp},         {KeyAction::Down, Notification::KeyDown},
    {KeyAction::PageUp, Notification::KeyPageUp}, {KeyAction::PageDown, Notification::KeyPageDown},
    {KeyAction::Home, Notification::KeyHome},     {KeyAction::End, Notification::KeyEnd},
    {KeyAction::NextField, Notification::KeyTab},
};

constexpr std::optional<Notification> NotificationOfKey(KeyAction action) {
  for (const auto& [key, notification] : kKeyNotifications) {
    if (key == action) return notification;
  }
  return std::nullopt;
}

constexpr std::optional<KeyAction> KeyOfNotification(Notification code) {
  for (const auto& [key, notification] : kKeyNotifications) {
    if (notification == code) return key;
  }
  return std::nullopt;
}
