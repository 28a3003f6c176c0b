#include "engine/tables/setup_data.h"

#include "engine/tables/assembly.h"
#include "engine/tables/setup_data_format.h"
#include "platform/device_path.h"
#include "platform/firmware_file.h"
#include "platform/protocol.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/image.h"

namespace {

// Far beyond any menu; it bounds the search for a page that is its own ancestor.
constexpr size_t kMaxPageDepth = 256;

constinit SetupData gSetupData;

template <size_t Size>
bool IsTerminated(const char16_t (&text)[Size]) {
  return UpToTerminator(text).size() < Size;
}

// Copies the blob into a SetupData, checking every offset, count and index on the way.
class BlobReader {
 public:
  BlobReader(ByteSpan blob, const SETUP_DATA_HEADER& header, SetupData& data)
      : Blob_(blob), Header_(header), Data_(data), Budget_(blob.size()) {}

  EFI_STATUS Read() {
    const bool complete = ReadList(Header_.VariableList, Data_.Variables) &&
                          ReadList(Header_.FormSetList, Data_.FormSets) &&
                          ReadList(Header_.SpecialControlList, Data_.SpecialControls) &&
                          ReadPackageSizes() && ReadPages() && AreNamesTerminated() && FormsTree();
    if (complete) return EFI_SUCCESS;
    return OutOfMemory_ ? EFI_OUT_OF_RESOURCES : EFI_COMPROMISED_DATA;
  }

 private:
  bool Allocated(bool succeeded) {
    OutOfMemory_ = OutOfMemory_ || !succeeded;
    return succeeded;
  }

  // Records may be shared, but a small blob must not unfold into huge tables.
  bool Spend(size_t size) {
    if (size > Budget_) return false;
    Budget_ -= size;
    return true;
  }

  std::optional<ByteReader> ReadOffsets(size_t position, size_t count) {
    const auto offsets = Slice(Blob_, position, count * sizeof(uint32_t));
    if (!offsets || !Spend(offsets->size())) return std::nullopt;
    return ByteReader{*offsets};
  }

  std::optional<ByteReader> ReadListOffsets(size_t list) {
    const auto count = ReadAt<uint32_t>(Blob_, list);
    return count ? ReadOffsets(list + sizeof(uint32_t), *count) : std::nullopt;
  }

  template <typename Record>
  bool ReadList(size_t list, Vector<Record>& records) {
    auto offsets = ReadListOffsets(list);
    if (!offsets) return false;
    while (const auto offset = offsets->Read<uint32_t>()) {
      const auto record = ReadAt<Record>(Blob_, list + *offset);
      if (!record || !Allocated(records.Append(*record))) return false;
    }
    return true;
  }

  bool ReadPackageSizes() {
    if (Header_.SpecialControlList < Header_.PackageSizes) return false;
    const auto area =
        Slice(Blob_, Header_.PackageSizes, Header_.SpecialControlList - Header_.PackageSizes);
    if (!area) return false;
    ByteReader sizes{*area};
    if (!Allocated(Data_.PackageSizes.Resize(Data_.FormSets.size()))) return false;
    for (size_t index = 1; index < Data_.FormSets.size(); ++index) {
      const auto size = sizes.Read<uint64_t>();
      if (!size) return false;
      Data_.PackageSizes[index] = static_cast<uint32_t>(*size);
    }
    return true;
  }

  bool ReadPages() {
    auto offsets = ReadListOffsets(Header_.PageList);
    if (!offsets) return false;
    const size_t count = offsets->Remaining() / sizeof(uint32_t);
    if (count == 0 || count >= kNoPage || !Allocated(Data_.Pages.Resize(count))) return false;
    for (uint16_t id = 0; const auto offset = offsets->Read<uint32_t>(); ++id) {
      if (!ReadPage(*offset, id)) return false;
    }
    return true;
  }

  bool ReadPage(size_t position, uint16_t id) {
    const auto record = ReadAt<PAGE_RECORD>(Blob_, position);
    if (!record || record->PageId != id || record->ParentPageId >= Data_.Pages.size() ||
        record->FormSetIndex >= Data_.FormSets.size()) {
      return false;
    }
    auto& [page, controls] = Data_.Pages[id];
    page.FormSetIndex = record->FormSetIndex;
    page.FormId = record->FormId;
    page.Title = record->Title;
    page.PageId = id;
    page.ParentPageId = record->ParentPageId;
    page.Flags = record->Flags;

    auto offsets = ReadOffsets(position + sizeof(PAGE_RECORD), record->ControlCount);
    if (!offsets || !Allocated(controls.Resize(record->ControlCount))) return false;
    for (size_t index = 0; const auto offset = offsets->Read<uint32_t>(); ++index) {
      if (!ReadControl(size_t{Header_.ControlArea} + *offset, controls[index])) return false;
    }
    return true;
  }

  bool ReadControl(size_t position, BoardControl& described) {
    const auto record = ReadAt<CONTROL_RECORD>(Blob_, position);
    if (!record || record->VariableIndex >= Data_.Variables.size() ||
        !IsKnownControlType(record->Type)) {
      return false;
    }
    if (record->DestinationPage != kNoPage && record->DestinationPage >= Data_.Pages.size()) {
      return false;
    }
    SETUP_CONTROL& control = described.Control;
    control.VariableIndex = record->VariableIndex;
    control.Flags = record->Flags;
    control.Type = static_cast<CONTROL_TYPE>(record->Type);
    control.QuestionId = record->QuestionId;
    control.DestinationPage = record->DestinationPage;
    control.DestinationQuestion = record->DestinationQuestion;
    control.Prompt = record->Prompt;
    control.Help = record->Help;
    control.DevicePath = record->DevicePath;
    control.Label = record->Label;
    control.Ordinal = record->Ordinal;
    described.QuestionPosition = record->QuestionPosition;
    if (record->ConditionDistance != 0) {
      described.ConditionPosition = record->QuestionPosition + record->ConditionDistance;
    }
    return ReadDefaults(position + sizeof(CONTROL_RECORD), *record, control);
  }

  bool ReadDefaults(size_t position, const CONTROL_RECORD& record, SETUP_CONTROL& control) {
    const size_t width = record.Width;
    if (width == 0) return true;
    const size_t size = 2 * width + record.DefaultStoreCount * (sizeof(uint16_t) + width);
    const auto values = Slice(Blob_, position, size);
    if (!values || !Spend(size)) return false;
    control.Defaults = MakeRef<ControlDefaults>();
    if (!Allocated(control.Defaults && control.Defaults->Values.Assign(*values))) return false;
    control.Defaults->Width = width;
    return true;
  }

  bool AreNamesTerminated() const {
    return std::ranges::all_of(Data_.Variables, IsTerminated<kMaxVariableNameLength + 1>,
                               &SETUP_VARIABLE::Name) &&
           std::ranges::all_of(Data_.SpecialControls, [](const SETUP_SPECIAL_CONTROL& special) {
             return IsTerminated(special.Targets);
           });
  }

  bool FormsTree() const {
    return std::ranges::all_of(Data_.Pages, [this](const BoardPage& described) {
      uint16_t id = described.Page.PageId;
      for (size_t depth = 0; id != kRootPage && depth < kMaxPageDepth; ++depth) {
        id = Data_.Pages[id].Page.ParentPageId;
      }
      return id == kRootPage;
    });
  }

  ByteSpan Blob_;
  SETUP_DATA_HEADER Header_;
  SetupData& Data_;
  size_t Budget_;
  bool OutOfMemory_ = false;
};

EFI_STATUS LoadFromFile(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file) {
  for (size_t instance = 0;; ++instance) {
    ByteBuffer section;
    const EFI_STATUS status =
        ReadFvSection(volume, file, EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance, section);
    if (EFI_ERROR(status)) return status;
    ByteReader reader{section};
    if (reader.Read<EFI_GUID>() == kSetupDataSectionGuid)
      return ParseSetupDataHeader(reader.Rest());
  }
}

}  // namespace

EFI_STATUS LoadSetupDataBlob(EFI_HANDLE image) {
  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  if (!loaded) return EFI_UNSUPPORTED;
  const auto* volume = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(loaded->DeviceHandle);
  if (!volume) return EFI_UNSUPPORTED;
  const auto node = DevicePathView{loaded->FilePath}.First();
  const auto file = node ? ReadAt<EFI_GUID>(node->Data(), 0) : std::nullopt;
  return file ? LoadFromFile(*volume, *file) : EFI_NOT_FOUND;
}

EFI_STATUS ParseSetupDataHeader(ByteSpan blob) {
  const auto header = ReadAt<SETUP_DATA_HEADER>(blob, 0);
  if (!header) return EFI_COMPROMISED_DATA;
  SetupData data;
  EFI_STATUS status = BlobReader{blob, *header, data}.Read();
  if (EFI_ERROR(status)) return status;

  // A handle means nothing outside the boot in which it was given out.
  for (SETUP_VARIABLE& variable : data.Variables) variable.HiiHandle = nullptr;
  gSetupData = std::move(data);
  status = ResetTables(gSetupData);
  if (EFI_ERROR(status)) UnloadSetupData();
  return status;
}

void UnloadSetupData() {
  FreeTables();
  gSetupData = {};
}

const SetupData& GetSetupData() { return gSetupData; }
