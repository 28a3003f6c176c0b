#include "engine/variables/nvram_store.h"

#include <gtest/gtest.h>

#include <numeric>

#include "tests/support/store_image.h"

namespace {

using firmware::Bytes;

constexpr EFI_GUID kGuid{1, 2, 3, {4}};
constexpr EFI_GUID kOtherGuid{5, 6, 7, {8}};

std::optional<Bytes> Find(ByteSpan image, std::u16string_view name, const EFI_GUID& guid = kGuid) {
  const auto data = GetNvarVariable(image, name, guid);
  return data ? std::optional{Bytes(data->begin(), data->end())} : std::nullopt;
}

// Gives the last record an extended header, whose sum is wrong by `error`.
void AddChecksum(StoreImage& image, size_t record, bool enabled, uint8_t error) {
  image.Extend(record, Bytes{enabled ? uint8_t{1} : uint8_t{0}, 0, 4, 0});
  NVAR_HEADER& header = image.Header(record);
  header.Flags |= NVAR_HEADER::kHasExtendedHeader;
  const auto body = image.Data.begin() + static_cast<ptrdiff_t>(record + sizeof(NVAR_HEADER));
  const int sum = std::accumulate(body, image.Data.end(), header.Size + header.Flags);
  image.Data.end()[-3] = static_cast<uint8_t>(error - sum);
}

TEST(NvramStore, MatchesTheWholeNameAndTheGuid) {
  StoreImage image;
  image.Add(u"SetupMode", kGuid, Bytes{1});
  image.Add(u"Setup", kOtherGuid, Bytes{2});
  image.Add(u"Setup", kGuid, Bytes{3, 4});

  EXPECT_EQ(Find(image.Data, u"Setup"), (Bytes{3, 4}));
  EXPECT_EQ(Find(image.Data, u"Set"), std::nullopt);
}

TEST(NvramStore, ReadsNarrowNamesAndTheGuidTable) {
  StoreImage image;
  const uint8_t flags = NVAR_HEADER::kValid | NVAR_HEADER::kAsciiName;
  image.AddRecord(flags, Bytes{1, 'A', 0, 7});
  image.AddRecord(flags, Bytes{200, 'B', 0, 8});
  for (const EFI_GUID& guid : {kGuid, kOtherGuid}) image.Append(BytesOf(guid));

  EXPECT_EQ(Find(image.Data, u"A"), Bytes{7});
  EXPECT_EQ(Find(image.Data, u"\u0141"), std::nullopt);
  EXPECT_EQ(Find(image.Data, u"B"), std::nullopt);
}

TEST(NvramStore, FollowsVersionsAsFarAsTheyAreSound) {
  StoreImage image;
  const uint8_t flags = NVAR_HEADER::kValid | NVAR_HEADER::kDataOnly;
  const size_t first = image.Add(u"A", kGuid, Bytes{1});
  image.Add(u"B", kGuid, Bytes{9});
  const size_t second = image.AddRecord(flags, Bytes{2});
  const size_t third = image.AddRecord(flags, Bytes{3, 3});
  StoreLittleEndian(image.Header(first).NextVersion, second - first);
  StoreLittleEndian(image.Header(second).NextVersion, third - second);
  EXPECT_EQ(Find(image.Data, u"A"), (Bytes{3, 3}));

  image.Header(third).Signature = 0;
  EXPECT_EQ(Find(image.Data, u"A"), Bytes{2});
}

TEST(NvramStore, ChecksTheSumOnlyWhereThereIsOne) {
  for (const auto& [enabled, error, found] :
       {std::tuple{true, 0, true}, {true, 1, false}, {false, 1, true}}) {
    StoreImage image;
    AddChecksum(image, image.Add(u"A", kGuid, Bytes{5, 6}), enabled, error);
    EXPECT_EQ(Find(image.Data, u"A"), found ? std::optional{Bytes({5, 6})} : std::nullopt);
  }
}

TEST(NvramStore, StepsOverDamagedRecords) {
  const std::function<void(NVAR_HEADER&)> faults[] = {
      [](NVAR_HEADER& header) { header.Signature = 0; },
      [](NVAR_HEADER& header) { header.Flags = 0xFF; },
      [](NVAR_HEADER& header) { header.Flags &= ~NVAR_HEADER::kValid; },
      [](NVAR_HEADER& header) { header.Flags |= NVAR_HEADER::kHasExtendedHeader; },
      [](NVAR_HEADER& header) { StoreLittleEndian(header.NextVersion, header.Size - 1); },
      [](NVAR_HEADER& header) { StoreLittleEndian(header.NextVersion, 0x1000); },
  };
  for (const auto& fault : faults) {
    StoreImage image;
    fault(image.Header(image.Add(u"A", kGuid, Bytes{0x77, 0x77})));
    image.Add(u"A", kGuid, Bytes{2});
    EXPECT_EQ(Find(image.Data, u"A"), Bytes{2}) << &fault - faults;
  }
}

}  // namespace
