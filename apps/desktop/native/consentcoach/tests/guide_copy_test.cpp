// The guide's copy: every locale the host may name, the fallback for names it may not, and the
// permission's name put into the titles.

#include <gtest/gtest.h>

#include <string>

#include "apps/desktop/native/consentcoach/guide_copy.h"
#include "testkit/case_name.h"

namespace consentcoach {
namespace {

using testkit::PrintTo;

struct LocaleCase {
  std::string name;
  const char* argument;  // nullptr: no argument
  GuideLocale expected;
};

const LocaleCase kArguments[] = {
    {"Missing", nullptr, GuideLocale::en},
    {"Empty", "", GuideLocale::en},
    {"UpperCaseEn", "EN", GuideLocale::en},
    {"EnWithRegion", "en-US", GuideLocale::en},
    {"LowerCaseRegion", "zh-cn", GuideLocale::en},
    {"Unknown", "it", GuideLocale::en},
    {"ExactChinese", "zh-CN", GuideLocale::zhCN},
    {"ClassicalSimplified", "zh-Hans-x-lzh", GuideLocale::zhHansLzh},
    {"ClassicalTraditional", "zh-Hant-x-lzh", GuideLocale::zhHantLzh},
    {"BrazilianPortuguese", "pt-BR", GuideLocale::ptBR},
};

class LocaleArgument : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleArgument, SelectsItsRowOrEnglish) {
  EXPECT_EQ(guideLocaleOrEnglish(GetParam().argument), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(GuideCopy, LocaleArgument, testing::ValuesIn(kArguments), testkit::CaseName());

// The drag title of the Accessibility step and the waiting title of the Screen Recording step,
// and a few fixed texts, for every locale.
struct RowCase {
  std::string name;
  GuideLocale locale;
  std::string raw;
  std::string dragAccessibility;
  std::string turnOnScreenRecording;
  std::string close;
  std::string readyTitle;
  std::string dragHint;
};

const RowCase kRows[] = {
    {"zhCN", GuideLocale::zhCN, "zh-CN", "将 Velonix 拖入「辅助功能」", "在「屏幕录制」中打开 Velonix", "关闭",
     "Operilo 已就绪", "拖拽"},
    {"zhTW", GuideLocale::zhTW, "zh-TW", "將 Velonix 拖曳至「輔助使用」", "在「螢幕錄製」中開啟 Velonix", "關閉",
     "Operilo 已準備就緒", "拖曳"},
    {"en", GuideLocale::en, "en", "Drag Velonix into Accessibility", "Turn on Velonix in Screen Recording", "Close",
     "Operilo is ready", "Drag"},
    {"ja", GuideLocale::ja, "ja", "Velonix を「アクセシビリティ」にドラッグ", "「画面収録」で Velonix をオンにする",
     "閉じる", "Operilo の準備ができました", "ドラッグ"},
    {"ko", GuideLocale::ko, "ko", "Velonix를 손쉬운 사용으로 드래그", "화면 기록에서 Velonix 켜기", "닫기",
     "Operilo 준비 완료", "드래그"},
    {"es", GuideLocale::es, "es", "Arrastra Velonix a Accesibilidad", "Activa Velonix en Grabación de pantalla", "Cerrar",
     "Operilo está listo", "Arrastrar"},
    {"fr", GuideLocale::fr, "fr", "Faites glisser Velonix dans Accessibilité",
     "Activez Velonix dans Enregistrement de l’écran", "Fermer", "Operilo est prêt", "Faire glisser"},
    {"de", GuideLocale::de, "de", "Ziehe Velonix in Bedienungshilfen", "Aktiviere Velonix unter Bildschirmaufnahme",
     "Schließen", "Operilo ist bereit", "Ziehen"},
    {"ptPT", GuideLocale::ptPT, "pt-PT", "Arraste o Velonix para Acessibilidade", "Ative o Velonix em Gravação do ecrã",
     "Fechar", "Operilo está pronto", "Arrastar"},
    {"ptBR", GuideLocale::ptBR, "pt-BR", "Arraste o Velonix para Acessibilidade", "Ative o Velonix em Gravação de Tela",
     "Fechar", "Operilo está pronto", "Arrastar"},
    {"zhHantLzh", GuideLocale::zhHantLzh, "zh-Hant-x-lzh", "將 Velonix 拖曳至「輔助使用」",
     "於「螢幕錄製」中開啟 Velonix", "闔", "Operilo 已備", "拖曳"},
    {"zhHansLzh", GuideLocale::zhHansLzh, "zh-Hans-x-lzh", "将 Velonix 拖入「辅助功能」", "于「屏幕录制」中打开 Velonix",
     "阖", "Operilo 已备", "拖拽"},
};

class CopyRow : public testing::TestWithParam<RowCase> {};

TEST_P(CopyRow, FillsTheTitlesWithItsOwnPermissionNames) {
  const auto& c = GetParam();
  const GuideCopy& copy = GuideCopy::resolve(c.locale);
  EXPECT_EQ(rawValue(c.locale), c.raw);
  EXPECT_EQ(guideLocale(c.raw), c.locale);
  EXPECT_EQ(withPermission(copy.dragTitle, copy.accessibility), c.dragAccessibility);
  EXPECT_EQ(withPermission(copy.turnOnAppTitle, copy.screenRecording), c.turnOnScreenRecording);
  EXPECT_EQ(copy.close, c.close);
  EXPECT_EQ(copy.readyTitle, c.readyTitle);
  EXPECT_EQ(copy.dragHint, c.dragHint);
  // No cell is left empty, and only the two titles hold the placeholder.
  for (const std::string* field : {&copy.close, &copy.turnThisOn, &copy.pointsToSwitch, &copy.accessibility,
                                   &copy.screenRecording, &copy.completeEyebrow, &copy.readyTitle, &copy.step,
                                   &copy.waiting, &copy.dragHint}) {
    EXPECT_FALSE(field->empty());
    EXPECT_EQ(field->find("{{permission}}"), std::string::npos) << *field;
  }
}

INSTANTIATE_TEST_SUITE_P(GuideCopy, CopyRow, testing::ValuesIn(kRows), testkit::CaseName());

TEST(GuideCopy, EveryPlaceholderIsReplacedAndTextAroundItIsKept) {
  EXPECT_EQ(withPermission("{{permission}} and {{permission}}", "X"), "X and X");
  EXPECT_EQ(withPermission("no placeholder", "X"), "no placeholder");
  EXPECT_EQ(withPermission("{{permission", "X"), "{{permission");
  EXPECT_EQ(withPermission("「{{permission}}」", "辅助功能"), "「辅助功能」");
}

}  // namespace
}  // namespace consentcoach
