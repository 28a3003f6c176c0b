#include "engine/hii/strings.h"

#include "engine/hii/glyphs.h"
#include "engine/hii/languages.h"
#include "engine/hii/protocols.h"
#include "resources/strings.h"
#include "tests/host/engine/engine_test.h"

namespace {

constexpr EFI_STRING_ID kLanguageName = 1;

class Strings : public EngineTest {
 protected:
  void SetGlobal(const char16_t* name, std::string_view text) {
    Variables.Set(name, kGlobalVariableGuid, AsBytes(text));
  }

  static std::vector<std::string> Codes() {
    InitPlatformLanguages();
    std::vector<std::string> codes;
    for (const LANGUAGE_ENTRY& language : gLanguageList) codes.emplace_back(language.Code.view());
    return codes;
  }
};

TEST(BestLanguage, TheFirstCandidateWithAMatchDecides) {
  EXPECT_EQ(GetBestLanguage("en-US;fr-FR", {"fr", "en-US"}), "fr-FR");
  EXPECT_EQ(GetBestLanguage("en-US;de-DE", {"de-AT"}), "de-DE");
  EXPECT_EQ(GetBestLanguage("en-US;fr-FR", {"", "es-ES", "en-US"}), "en-US");
  EXPECT_EQ(GetBestLanguage("zh-CN;zh-TW", {"zh-CN"}), "zh-CN");
  EXPECT_EQ(GetBestLanguage("zh-CN;zh-TW", {"zh-HK"}), "zh-TW");
  EXPECT_EQ(GetBestLanguage("ja-JP;ko-KR", {"en-US", "ja-JP;ko-KR"}), "ja-JP");
  EXPECT_EQ(GetBestLanguage("en-US", {"eo"}), "");
}

TEST_F(Strings, TheLanguageListFallsBackStepByStep) {
  SetGlobal(u"PlatformLangCodes", "en-US;;fr-FR;");
  EXPECT_EQ(Codes(), (std::vector<std::string>{"en-US", "fr-FR"}));
  EXPECT_EQ(gLanguageList[1].Name.view(), u"Français");

  Variables.Erase(u"PlatformLangCodes", kGlobalVariableGuid);
  SetGlobal(u"PlatformLang", "de-DE");
  EXPECT_EQ(Codes(), std::vector<std::string>{"de-DE"});
  Variables.Erase(u"PlatformLang", kGlobalVariableGuid);
  EXPECT_EQ(Codes(), std::vector<std::string>{"en-US"});
}

TEST_F(Strings, ComeInThePlatformLanguageOrElseInOneThatHasThem) {
  SetGlobal(u"PlatformLang", "fr");
  EXPECT_EQ(GetHiiStringCurrentLanguage(gModuleHiiHandle, kLanguageName).view(), u"Français");
  EXPECT_EQ(FetchHiiString(gModuleHiiHandle, kLanguageName, "de-AT").view(), u"Deutsch");
  EXPECT_FALSE(FetchHiiString(gModuleHiiHandle, 0xFFF0));

  const EFI_STRING_ID german = SetHiiStringInLanguage(gModuleHiiHandle, 0, "de", u"Nur deutsch");
  for (auto& table : *Hii.StringsOf(gModuleHiiHandle)) {
    if (table.PrimaryLanguage() != "de-DE") table.Strings.erase(german);
  }
  EXPECT_EQ(FetchHiiString(gModuleHiiHandle, german).view(), u"Nur deutsch");
  EXPECT_EQ(SetHiiStringInLanguage(gModuleHiiHandle, 0, "tlh", u"nuqneH"), kNoStringId);

  SetGlobal(u"PlatformLang", std::string(300, 'x'));
  EXPECT_EQ(GetHiiStringCurrentLanguage(gModuleHiiHandle, kLanguageName).view(), u"English");
}

TEST_F(Strings, AnAddedStringReachesEveryLanguageThatThePackageHas) {
  SetGlobal(u"PlatformLangCodes", "tlh;en-US;eo;ja-JP");
  InitPlatformLanguages();
  const EFI_STRING_ID id = AddStringAllLanguages(gModuleHiiHandle, u"First");
  EXPECT_EQ(NewStringAllLanguages(gModuleHiiHandle, id, u"Second"), id);

  for (const char* language : {"en-US", "ja-JP"}) {
    std::array<char16_t, 16> text{};
    size_t size = sizeof(text);
    gHiiString->GetString(gHiiString, language, gModuleHiiHandle, id, text.data(), &size, nullptr);
    EXPECT_EQ(ViewOf(text.data()), u"Second") << language;
  }
}

TEST_F(Strings, AFetchGivesAllOrNothingWhenMemoryIsShort) {
  const LeakCheck leaks;
  FailEachAllocation([] {
    const WideString text = FetchHiiString(Str::Disabled);
    EXPECT_TRUE(!text || text == u"Disabled");
  });
}

TEST_F(Strings, AreMeasuredAndDrawnWithTheFirmwaresFont) {
  SystemFont.Missing.insert(u'\uE123');
  FreeGlyphWidthCache();
  const LeakCheck leaks;
  EXPECT_EQ(MeasureStringWidth(u"ab"), 2 * kCellWidthUnits);
  EXPECT_EQ(MeasureStringWidth(u"a\u4E2D"), 3 * kCellWidthUnits);
  EXPECT_EQ(MeasureStringWidth(u"\uE123\uE123"), MeasureStringWidth(u"  "));
  FreeGlyphWidthCache();

  TextBitmap bitmap;
  ASSERT_EQ(RenderStringToBitmap(u"ab", {1, 1, 1, 0}, {2, 2, 2, 0}, bitmap), EFI_SUCCESS);
  EXPECT_EQ(bitmap.Width, 16);
  EXPECT_EQ(bitmap.Pixels.size(), 16 * 19);
}

}  // namespace
