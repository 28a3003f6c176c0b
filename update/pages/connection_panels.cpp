#include "update/pages/connection_panels.h"

#include <algorithm>
#include <array>

#include "gui/controls/text_edit.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "update/internet_update.h"
#include "update/pages/choice.h"
#include "update/pages/network_page.h"

namespace {

enum Element : ElementId { kDhcp = kFirstPanelElement, kPppoe, kFixedIp, kAccount, kPassword };

constexpr int32_t kLabelWidth = 208;

// The parts that all three panels have.
constexpr LAYOUT_RECORD Card(const DesignRect& card) {
  return Row(kNetworkPage, theme::kPopupCard).Named(kNetworkCard).At(card);
}
constexpr LAYOUT_RECORD Title(const DesignRect& card, Str text) {
  return Row(kNetworkCard, theme::kTitle).At(theme::TitleArea(card)).Caption(text);
}
constexpr LAYOUT_RECORD Prompt(const DesignRect& card, Str text) {
  return Row(kNetworkCard, theme::kCaption).At(theme::PromptArea(card)).Caption(text);
}
constexpr LAYOUT_RECORD Rule(const DesignRect& card) {
  return Row(kNetworkCard, theme::kHairline).At(theme::RuleArea(card));
}
constexpr LAYOUT_RECORD BusyLine(const DesignRect& card) {
  return Row(kNetworkCard, theme::kCaption)
      .Named(kBusyLine)
      .At(theme::BusyArea(card))
      .Caption(Str::Connecting);
}
constexpr LAYOUT_RECORD Button(const DesignRect& card, int32_t fromRight, Str text,
                               NodeHandler handler) {
  return Row(kNetworkCard, theme::kButton)
      .At(theme::ButtonArea(card, fromRight))
      .Caption(text)
      .OnActivate(handler);
}
// The one that is left working while the machine connects.
constexpr LAYOUT_RECORD CancelButton(const DesignRect& card, Str text, NodeHandler handler) {
  return Button(card, 0, text, handler).Named(kCancelButton);
}

void OnBack() {
  if (!CallOffNetworkWait(ShowConnectionTypePanel)) ShowConnectionTypePanel();
}

constexpr LAYOUT_RECORD Label(const DesignRect& card, int32_t row, Str text) {
  const DesignRect area = theme::FormRow(card, row);
  return Row(kNetworkCard, theme::kLabel)
      .At(area.X, area.Y, kLabelWidth - theme::kGap, theme::kRowHeight)
      .Caption(text);
}
constexpr DesignRect FieldArea(const DesignRect& card, int32_t row) {
  const DesignRect area = theme::FormRow(card, row);
  return {area.X + kLabelWidth, area.Y, area.Width - kLabelWidth, theme::kRowHeight};
}

// ---- PPPoE ----

// The password is not kept.
constinit WideString gPppoeAccount;

AuxData LoginLimits(const ELEMENT_NODE& /*field*/) {
  return TextLimits{0, sizeof(net::PPPOE_LOGIN_CONFIG::Login_Name) - 1};
}

std::u16string_view TextIn(Element field) {
  const auto* box = FindNetworkElement(field)->WidgetAs<CTextEdit>();
  return box ? box->GetEditText() : std::u16string_view{};
}

// Straight into the field, so that no copy of the password is left in the pool.
void NarrowInto(std::span<char> field, std::u16string_view text) {
  std::ranges::transform(text.substr(0, field.size() - 1), field.begin(),
                         [](char16_t unit) { return static_cast<char>(unit); });
}

void OnPppoeOk() {
  gPppoeAccount = WideString::Copy(TextIn(kAccount));
  ConnectionSettings settings{.Type = ConnectionType::Pppoe};
  NarrowInto(settings.Login.Login_Name, gPppoeAccount);
  NarrowInto(settings.Login.Login_Password, TextIn(kPassword));
  ConnectAndLookForUpdate(settings);
}

void OnAccountEntered() { FocusNode(FindNetworkElement(kPassword)); }

constexpr DesignRect kPppoeArea = theme::FormCard(2);

// clang-format off
constexpr LAYOUT_RECORD kPppoeLayout[] = {
    Root(kNetworkPage, theme::kPopupPage).OnCancel(OnBack),
    Card(kPppoeArea),
    Title(kPppoeArea, Str::PppoeTitle),
    Prompt(kPppoeArea, Str::PppoePrompt),
    Rule(kPppoeArea),
    Label(kPppoeArea, 0, Str::PppoeAccount),
    Row(kNetworkCard, theme::kEditBox).Named(kAccount).At(FieldArea(kPppoeArea, 0))
        .Holds(ValueKind::Text).Limits(LoginLimits).OnActivate(OnAccountEntered),
    Label(kPppoeArea, 1, Str::PppoePassword),
    Row(kNetworkCard, theme::kEditBox).Named(kPassword).At(FieldArea(kPppoeArea, 1))
        .Holds(ValueKind::Password).Limits(LoginLimits),
    BusyLine(kPppoeArea),
    Button(kPppoeArea, 1, Str::UpdateOk, OnPppoeOk),
    CancelButton(kPppoeArea, Str::UpdateBack, OnBack),
};
// clang-format on

void ShowPppoePanel() {
  BuildNetworkPanel(kPppoeLayout);
  SetNodeValue(FindNetworkElement(kAccount), WideString::Copy(gPppoeAccount));
  SetNodeValue(FindNetworkElement(kPassword), WideString::Allocate(0));
  ShowNetworkPanel();
}

// ---- Fixed addresses ----

struct AddressRow {
  Str Label;
  EFI_IPv4_ADDRESS FixedAddresses::*Address;
  uint8_t LargestFirstOctet;
};

// No host has an address above this; multicast begins there.
constexpr uint8_t kLastHostOctet = 223;

constexpr AddressRow kAddressRows[] = {
    {Str::IpAddressLabel, &FixedAddresses::Station, kLastHostOctet},
    {Str::SubnetMaskLabel, &FixedAddresses::SubnetMask, UINT8_MAX},
    {Str::GatewayLabel, &FixedAddresses::Gateway, kLastHostOctet},
    {Str::NameServerLabel, &FixedAddresses::NameServer, kLastHostOctet},
};
constexpr int32_t kAddressCount = std::size(kAddressRows);
constexpr int32_t kOctets = sizeof(EFI_IPv4_ADDRESS);

constinit FixedAddresses gFixedAddresses{};

// A box's Index counts the octets of all four addresses.
const AddressRow& RowOf(const ELEMENT_NODE& box) {
  return kAddressRows[box.Descriptor.Index / kOctets];
}
uint8_t& OctetOf(const ELEMENT_NODE& box) {
  return (gFixedAddresses.*RowOf(box).Address).Addr[box.Descriptor.Index % kOctets];
}

NodeValue OctetValue(const ELEMENT_NODE& box) { return uint64_t{OctetOf(box)}; }

// Any three digits are taken, and then brought down to what the octet can be.
AuxData OctetRange(const ELEMENT_NODE& /*box*/) {
  return NumberRange{.Maximum = 999, .Base = DisplayBase::UnsignedDecimal};
}

void OnOctetEntered(ELEMENT_NODE& box, const ControlValue& number) {
  const bool first = box.Descriptor.Index % kOctets == 0;
  OctetOf(box) = static_cast<uint8_t>(
      std::min<uint64_t>(number.Number(), first ? RowOf(box).LargestFirstOctet : UINT8_MAX));
  box.RaiseRefresh(RefreshLevel::Caption);
  ApplyNodeRefresh(&box);
}

void OnFixedAddressOk() {
  CommitPendingEdit();
  ConnectionSettings settings{.Type = ConnectionType::FixedAddress, .Fixed = gFixedAddresses};
  ConnectAndLookForUpdate(settings);
}

constexpr DesignRect kFixedArea = theme::FormCard(kAddressCount);

constexpr LAYOUT_RECORD kFixedLayout[] = {
    Root(kNetworkPage, theme::kPopupPage).OnCancel(OnBack),
    Card(kFixedArea),
    Title(kFixedArea, Str::FixedIpTitle),
    Prompt(kFixedArea, Str::FixedIpPrompt),
    Rule(kFixedArea),
    BusyLine(kFixedArea),
};

void AppendAddressRow(ELEMENT_NODE* card, int32_t row) {
  constexpr int32_t kDotWidth = theme::kMargin;
  const DesignRect area = FieldArea(kFixedArea, row);
  const int32_t step = (area.Width + kDotWidth) / kOctets;
  AppendLayout(card, Label(kFixedArea, row, kAddressRows[row].Label));
  for (int32_t octet = 0; octet < kOctets; ++octet) {
    const int32_t x = area.X + octet * step;
    if (octet > 0) {
      AppendLayout(card, Row(kNetworkCard, theme::kLabel)
                             .At(x - kDotWidth, area.Y, kDotWidth, area.Height)
                             .With(Property::TextAlignment, Alignment::Center)
                             .Caption(Str::OctetSeparator));
    }
    AppendLayout(card, Row(kNetworkCard, theme::kEditBox)
                           .At(x, area.Y, step - kDotWidth)
                           .With(Property::AutoCommit, true)
                           .Index(row * kOctets + octet)
                           .Value(ValueKind::Signed16, OctetValue)
                           .Range(OctetRange)
                           .OnActivate(OnOctetEntered));
  }
}

void ShowFixedAddressPanel() {
  ELEMENT_NODE* const card = BuildNetworkPanel(kFixedLayout);
  for (int32_t row = 0; row < kAddressCount; ++row) AppendAddressRow(card, row);
  AppendLayout(card, Button(kFixedArea, 1, Str::UpdateOk, OnFixedAddressOk));
  AppendLayout(card, CancelButton(kFixedArea, Str::UpdateBack, OnBack));
  ShowNetworkPanel();
}

// ---- The type ----

constinit PendingChoice gPendingConnectionType;

void ConnectByDhcp() {
  ConnectionSettings settings{.Type = ConnectionType::Dhcp};
  ConnectAndLookForUpdate(settings);
}

void OnConnectionOkButton() {
  switch (gPendingConnectionType.Selected()) {
    case kDhcp:
      return ConnectByDhcp();
    case kPppoe:
      return ShowPppoePanel();
    case kFixedIp:
      return ShowFixedAddressPanel();
    default:
      return;
  }
}

void OnConnectionTypeButton(ELEMENT_NODE& button) {
  if (gPendingConnectionType.Press(button)) OnConnectionOkButton();
}

constexpr DesignRect kTypeArea = theme::FormCard(3);

constexpr LAYOUT_RECORD TypeRow(Element id, Str text) {
  return ChoiceRow(kNetworkCard, id, theme::FormRow(kTypeArea, static_cast<int32_t>(id - kDhcp)))
      .Caption(text)
      .OnActivate(OnConnectionTypeButton);
}

constexpr LAYOUT_RECORD kTypeLayout[] = {
    Root(kNetworkPage, theme::kPopupPage).OnCancel(OnNetworkCancel),
    Card(kTypeArea),
    Title(kTypeArea, Str::NetworkConnection),
    Prompt(kTypeArea, Str::ConnectionTypePrompt),
    Rule(kTypeArea),
    TypeRow(kDhcp, Str::DhcpChoice),
    ChoiceMark(kDhcp),
    TypeRow(kPppoe, Str::PppoeChoice),
    ChoiceMark(kPppoe),
    TypeRow(kFixedIp, Str::FixedIpChoice),
    ChoiceMark(kFixedIp),
    BusyLine(kTypeArea),
    Button(kTypeArea, 1, Str::UpdateNext, OnConnectionOkButton),
    CancelButton(kTypeArea, Str::UpdateCancel, OnNetworkCancel),
};

}  // namespace

void ShowConnectionTypePanel() {
  BuildNetworkPanel(kTypeLayout);
  ShowNetworkPanel();
}
