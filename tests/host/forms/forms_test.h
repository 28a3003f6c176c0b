// The fixture for the tables and the question runtime: the board's setup data, drivers that publish
// forms, and a stand-in for the graphical setup.
#pragma once

#include <gmock/gmock.h>

#include <map>

#include "engine/forms/form_sets.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/conditions.h"
#include "engine/questions/storage.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "forms/gadget_data.h"
#include "tests/support/firmware_test.h"

using firmware::Bytes;
using forms::gadget::Gadget;
using testing::ElementsAre;
using testing::IsEmpty;

// A driver with one buffer and some named values.
class FormDriver : public EFI_HII_CONFIG_ACCESS_PROTOCOL {
 public:
  struct Call {
    EFI_BROWSER_ACTION Action;
    uint16_t Question;
    uint8_t Type;
    EFI_IFR_TYPE_VALUE* Value;  // Only during the call, like the request.
    EFI_BROWSER_ACTION_REQUEST* Request;
  };

  FormDriver(ByteSpan packageList, uint8_t slot);

  EFI_HII_HANDLE Handle = nullptr;
  Gadget Stored{};
  std::map<std::u16string, std::u16string> NamedValues;  // As hexadecimal text.
  std::vector<std::u16string> Routed;                    // What followed each header.
  EFI_STATUS RouteStatus = EFI_SUCCESS;
  EFI_STATUS ExtractStatus = EFI_SUCCESS;
  std::vector<EFI_BROWSER_ACTION> Actions;
  std::function<EFI_STATUS(const Call&)> OnCall = [](const Call&) { return EFI_SUCCESS; };

 private:
  static FormDriver& Of(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self);
  EFI_STATUS Extract(const char16_t* request, const char16_t** progress, char16_t** results);
  EFI_STATUS Route(const char16_t* configuration, const char16_t** progress);
};

// What the engine has asked of the graphical setup.
struct Presentation {
  uint16_t Shown = kRootPage;
  std::vector<uint16_t> Dropped;
  std::vector<std::u16string> Messages;
};

inline Presentation gPresentation;

class FormsTest : public FirmwareTest {
 protected:
  void SetUp() override;

  // The driver's device is PCI device `slot`.
  FormDriver& Publish(ByteSpan packageList, uint8_t slot = 5);

  // As at the start of setup, but without the callbacks.
  static void EnterSetup();

  static SETUP_PAGE& Page(EFI_HII_HANDLE handle, uint16_t formId);
  static SETUP_CONTROL& Question(EFI_HII_HANDLE handle, uint16_t id);
  static uint64_t DynamicPageCount();

 private:
  std::list<FormDriver> FormDrivers_;
};

// Setup is running over tests/forms/gadget.form, and shows its first form.
class GadgetTest : public FormsTest {
 protected:
  void SetUp() override;

  SETUP_CONTROL& Question(uint16_t id) const { return FormsTest::Question(Driver->Handle, id); }
  uint64_t Value(uint16_t id) const { return GetControlNumber(Question(id)).value(); }
  void Set(uint16_t id, uint64_t value) const;

  // As the user's edit of an interactive question.
  EFI_STATUS Edit(uint16_t id, uint64_t value) const;

  FormDriver* Driver = nullptr;
};
