#include "engine/questions/ordered_list.h"

#include <algorithm>

#include "engine/ifr/accessors.h"
#include "engine/questions/storage.h"
#include "engine/variables/cache.h"
#include "engine/variables/orders.h"
#include "engine/variables/roles.h"

OrderedListContainers GetOrderedListContainers(const SETUP_CONTROL& control, size_t itemCount) {
  const uint32_t variable = control.VariableIndex;
  // No form can know how many devices there will be.
  if (variable == kBootOrderVariable || variable == kLegacyDevOrderVariable) {
    return {itemCount, kOrderEntryWidth};
  }
  const uint8_t type =
      GetOptionValueType(control).value_or(GetFirstOptionValueType(control.Question));
  return {control.Question.As<EFI_IFR_ORDERED_LIST>().MaxContainers, GetTypeWidth(type)};
}

void SortByStoredOrder(const SETUP_CONTROL& control, std::span<QuestionOption> items) {
  const auto storage = GetControlStorage(control);
  const auto [count, width] = GetOrderedListContainers(control, items.size());
  auto unplaced = items.begin();
  for (size_t position = 0; storage && position < count; ++position) {
    const auto entry =
        GetStoredNumber({storage->Variable, storage->Offset + position * width, width});
    if (!entry) break;
    const auto item = std::ranges::find(unplaced, items.end(), *entry, &QuestionOption::Value);
    if (item != items.end()) std::rotate(unplaced++, item, item + 1);
  }
}

ByteBuffer EncodeOrder(const SETUP_CONTROL& control, std::span<const QuestionOption> items) {
  const auto [count, width] = GetOrderedListContainers(control, items.size());
  ByteBuffer order;
  if (!order.Resize(count * width)) return {};
  for (size_t position = 0; position < std::min(count, items.size()); ++position) {
    StoreLittleEndian(MutableByteSpan{order}.subspan(position * width, width),
                      items[position].Value);
  }
  return order;
}

EFI_STATUS PlaceOrderedListItem(const SETUP_CONTROL& control, size_t position, size_t option) {
  auto options = CollectQuestionOptions(control);
  if (!options) return EFI_OUT_OF_RESOURCES;
  Vector<QuestionOption>& items = options->Items;
  if (option >= items.size() || position >= items.size()) return EFI_NOT_FOUND;
  const uint64_t chosen = items[option].Value;
  SortByStoredOrder(control, items);
  std::swap(*std::ranges::find(items, chosen, &QuestionOption::Value), items[position]);

  const ByteBuffer order = EncodeOrder(control, items);
  const auto storage = GetControlStorage(control);
  if (!storage) return EFI_UNSUPPORTED;
  if (order.empty()) return EFI_OUT_OF_RESOURCES;
  return SetCachedValue(storage->Variable, storage->Offset, order);
}
