// The fixture of the engine's tests: the reference board with an add-in card.
#pragma once

#include "engine/boot_options.h"
#include "engine/hii/variable_config_access.h"
#include "engine/variables/defaults.h"
#include "forms/add_in_card.h"
#include "forms/add_in_card_data.h"
#include "forms/board.h"
#include "platform/format.h"
#include "platform/variable.h"
#include "tests/support/driver_test.h"

using firmware::Bytes;
using firmware::ToBytes;
using forms::add_in_card::Card;
using Order = std::vector<uint16_t>;

inline constexpr uint16_t kMarker = 0xFFFF;

class EngineTest : public DriverTest {
 protected:
  // Answers the callbacks of every card.
  static inline std::function<EFI_STATUS(EFI_BROWSER_ACTION, EFI_QUESTION_ID, EFI_IFR_TYPE_VALUE&)>
      OnCallback = [](auto, auto, auto&) { return EFI_UNSUPPORTED; };

  EFI_HII_HANDLE PlugCard(uint8_t slot = 5) {
    return AddDriversForms(forms::add_in_card::kPackageList, &Access_, slot);
  }

  void StoreCard(const Card& card) { Variables.Set(Card::kName, Card::kGuid, BytesOf(card)); }

  static void AddOption(uint16_t number, std::u16string_view name = u"Option",
                        uint32_t attributes = BOOT_OPTION::kActive) {
    BOOT_OPTION option;
    option.Number = number;
    option.Attributes = attributes;
    option.Description = WideString::Copy(name);
    ASSERT_TRUE(gBootOptions.Append(std::move(option)));
  }

  static void AddLegacyGroup(uint16_t number, size_t offset, const Order& devices) {
    AddOption(number);
    gBootOptions.back().LegacyDevOrderOffset = offset;
    for (const uint16_t device : devices) {
      ASSERT_TRUE(gBootOptions.back().LegacyDevices.Append({device, Formatted(u"BBS %d", device)}));
    }
    gCurrentLegacyGroup = number;
  }

  static Order CachedOrder(uint32_t index) {
    Order order(CachedVariable(index).size() / sizeof(uint16_t));
    CopyBytes(AsMutableBytes(order), CachedVariable(index));
    return order;
  }

 private:
  static EFI_STATUS Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL* /*self*/,
                             EFI_BROWSER_ACTION action, EFI_QUESTION_ID question, uint8_t /*type*/,
                             EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST* /*request*/) {
    return OnCallback(action, question, *value);
  }

  EFI_HII_CONFIG_ACCESS_PROTOCOL Access_{VARIABLE_CONFIG_ACCESS.ExtractConfig,
                                         VARIABLE_CONFIG_ACCESS.RouteConfig, Callback};
};
