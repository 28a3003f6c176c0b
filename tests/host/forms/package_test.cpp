/*
 * Checks which form packages IfrPackage::Load accepts and what the accessors read from them. Most
 * packages come from IfrBuilder, which writes correct opcode headers; the ones with broken headers
 * are given as raw bytes. The refused and the accepted packages sit close to the same limits, so a
 * change to a limit should show up on one side or the other.
 */
#include "engine/ifr/package.h"

#include "engine/ifr/accessors.h"
#include "tests/host/forms/forms_test.h"
#include "tests/support/ifr_builder.h"

namespace {

using PackageTest = FirmwareTest;

EFI_STATUS Load(const Bytes& bytes) {
  Ref<IfrPackage> package;
  return IfrPackage::Load(bytes, package);
}

template <size_t Length>
std::array<char, Length + 1> Name() {
  // The extra element stays zero and ends the name, so Name<40> fills 41 bytes.
  std::array<char, Length + 1> name{};
  std::fill_n(name.begin(), Length, 'n');
  return name;
}

TEST_F(PackageTest, MalformedPackagesAreRefused) {
  const auto question = IfrBuilder::Question(1);
  const auto raw = [](const Bytes& body) {
    return firmware::BuildPackage(EFI_HII_PACKAGE_FORMS, body);
  };
  IfrBuilder tooDeep;
  // The <= opens one scope more than the limit allows. All are closed again, so the depth is the
  // only fault.
  for (size_t depth = 0; depth <= IfrPackage::kMaxDepth; ++depth) tooDeep.Open(EFI_IFR_TRUE_OP);
  for (size_t depth = 0; depth <= IfrPackage::kMaxDepth; ++depth) tooDeep.End();

  // Each package has one fault. For example, "past the end" claims three bytes where two exist,
  // "range of another size" announces 8-byte limits but brings four bytes, and the list claims two
  // entries and has one.
  const std::pair<const char*, Bytes> cases[] = {
      {"length 0", raw({EFI_IFR_TRUE_OP, 0})},
      {"half a header", raw({EFI_IFR_TRUE_OP})},
      {"past the end", raw({EFI_IFR_TRUE_OP, 3})},
      {"open scope", IfrBuilder{}.OpenForm(1).Package()},
      {"stray END", IfrBuilder{}.End().Package()},
      {"too deep", tooDeep.Package()},
      {"no flags", IfrBuilder{}.Add(EFI_IFR_CHECKBOX_OP, question).Package()},
      {"range of another size",
       IfrBuilder{}
           .Add(EFI_IFR_NUMERIC_OP, question, EFI_IFR_NUMERIC_SIZE_8, uint32_t{})
           .Package()},
      {"list longer than its opcode",
       IfrBuilder{}.Add(EFI_IFR_EQ_ID_VAL_LIST_OP, uint16_t{1}, uint16_t{2}, uint16_t{}).Package()},
      {"form map without a method", IfrBuilder{}.Add(EFI_IFR_FORM_MAP_OP, uint16_t{1}).Package()},
      {"long store name",
       IfrBuilder{}.Add(EFI_IFR_VARSTORE_OP, kZeroGuid, uint32_t{}, Name<40>()).Package()},
  };
  for (const auto& [fault, bytes] : cases) EXPECT_EQ(Load(bytes), EFI_COMPROMISED_DATA) << fault;
}

TEST_F(PackageTest, ShortFormsAreLegal) {
  const auto question = IfrBuilder::Question(1);
  // Trailing fields may be absent, as with the references that name no form. The store name of 39
  // characters is the longest allowed; one more is refused above.
  EXPECT_EQ(Load(IfrBuilder{}
                     .Open(EFI_IFR_FORM_SET_OP, kZeroGuid, EFI_IFR_STATEMENT_HEADER{})
                     .Add(EFI_IFR_VARSTORE_EFI_OP, uint16_t{1}, kZeroGuid, uint32_t{})
                     .Add(EFI_IFR_VARSTORE_OP, kZeroGuid, uint32_t{}, Name<39>())
                     .Add(EFI_IFR_RESET_BUTTON_OP, EFI_IFR_STATEMENT_HEADER{}, uint16_t{})
                     .Add(EFI_IFR_ACTION_OP, question)
                     .Add(EFI_IFR_REF_OP, question)
                     .Add(EFI_IFR_QUESTION_REF3_OP)
                     .End()
                     .Package()),
            EFI_SUCCESS);
}

TEST_F(PackageTest, RangesAndWidthsFollowTheQuestionsKind) {
  const auto question = IfrBuilder::Question(1);
  // The 0x0C sets bits outside the size and display fields, and the width must still come out as
  // 4.
  const uint8_t hexDoubleWord = EFI_IFR_NUMERIC_SIZE_4 | EFI_IFR_DISPLAY_UINT_HEX | 0x0C;
  Ref<IfrPackage> package;
  IfrPackage::Load(IfrBuilder{}
                       .Add(EFI_IFR_NUMERIC_OP, question, hexDoubleWord, 1U, 0x10002U, 3U)
                       .Add(EFI_IFR_NUMERIC_OP, question, EFI_IFR_NUMERIC_SIZE_8, uint64_t{4},
                            UINT64_MAX, uint64_t{6})
                       .Add(EFI_IFR_STRING_OP, question, uint8_t{2}, uint8_t{12}, uint8_t{9})
                       .Add(EFI_IFR_PASSWORD_OP, question, uint16_t{3}, uint16_t{300})
                       .Package(),
                   package);
  std::vector<std::array<uint64_t, 4>> found;
  for (const IfrOp op : package->TopLevel()) {
    found.push_back({GetQuestionMinimum(op), GetQuestionMaximum(op), GetQuestionStep(op),
                     GetQuestionWidth(op)});
  }
  // The columns are minimum, maximum, step and width. Texts have no step, so the string's 9, its
  // flags, must not show up as one. Their width is the maximum length in two-byte characters: 12
  // gives 24 and 300 gives 600.
  EXPECT_EQ(found,
            (decltype(found){
                {1, 0x10002, 3, 4}, {4, UINT64_MAX, 6, 8}, {2, 12, 0, 24}, {3, 300, 0, 600}}));
}

}  // namespace
