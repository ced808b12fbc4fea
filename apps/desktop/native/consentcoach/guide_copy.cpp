#include "apps/desktop/native/consentcoach/guide_copy.h"

#include <array>
#include <utility>

namespace consentcoach {
namespace {

constexpr std::array<std::pair<GuideLocale, std::string_view>, 12> kRawValues{{
    {GuideLocale::zhCN, "zh-CN"},
    {GuideLocale::zhTW, "zh-TW"},
    {GuideLocale::en, "en"},
    {GuideLocale::ja, "ja"},
    {GuideLocale::ko, "ko"},
    {GuideLocale::es, "es"},
    {GuideLocale::fr, "fr"},
    {GuideLocale::de, "de"},
    {GuideLocale::ptPT, "pt-PT"},
    {GuideLocale::ptBR, "pt-BR"},
    {GuideLocale::zhHantLzh, "zh-Hant-x-lzh"},
    {GuideLocale::zhHansLzh, "zh-Hans-x-lzh"},
}};

// One row per locale, in the order of GuideLocale. Field order: close, turnThisOn,
// pointsToSwitch, accessibility, screenRecording, completeEyebrow, readyTitle, step,
// turnOnAppTitle, waiting, dragTitle, dragHint.
const std::array<GuideCopy, 12>& rows() {
  static const std::array<GuideCopy, 12> table{{
      {"关闭", "打开这一项", "指向开关", "辅助功能", "屏幕录制", "权限已完成", "Operilo 已就绪", "打开自动操作电脑",
       "在「{{permission}}」中打开 Velonix", "等待你开启", "将 Velonix 拖入「{{permission}}」", "拖拽"},
      {"關閉", "開啟此項目", "指向切換開關", "輔助使用", "螢幕錄製", "權限設定完成", "Operilo 已準備就緒",
       "開啟電腦自動操作", "在「{{permission}}」中開啟 Velonix", "等待你開啟", "將 Velonix 拖曳至「{{permission}}」",
       "拖曳"},
      {"Close", "Turn this on", "Points to the switch", "Accessibility", "Screen Recording", "Permissions complete",
       "Operilo is ready", "Open computer automation", "Turn on Velonix in {{permission}}", "Waiting for you",
       "Drag Velonix into {{permission}}", "Drag"},
      {"閉じる", "この項目をオンにする", "スイッチを指す", "アクセシビリティ", "画面収録", "権限の設定完了",
       "Operilo の準備ができました", "コンピュータ操作を有効にする", "「{{permission}}」で Velonix をオンにする",
       "オンになるのを待っています", "Velonix を「{{permission}}」にドラッグ", "ドラッグ"},
      {"닫기", "이 항목 켜기", "스위치를 가리킴", "손쉬운 사용", "화면 기록", "권한 설정 완료", "Operilo 준비 완료",
       "컴퓨터 자동화 켜기", "{{permission}}에서 Velonix 켜기", "켜기 대기", "Velonix를 {{permission}}으로 드래그",
       "드래그"},
      {"Cerrar", "Activa esto", "Señala el interruptor", "Accesibilidad", "Grabación de pantalla",
       "Permisos completados", "Operilo está listo", "Abrir automatización del equipo",
       "Activa Velonix en {{permission}}", "Esperando tu acción", "Arrastra Velonix a {{permission}}", "Arrastrar"},
      {"Fermer", "Activer cette option", "Pointe vers l’interrupteur", "Accessibilité", "Enregistrement de l’écran",
       "Autorisations accordées", "Operilo est prêt", "Ouvrir l’automatisation de l’ordinateur",
       "Activez Velonix dans {{permission}}", "En attente de votre intervention",
       "Faites glisser Velonix dans {{permission}}", "Faire glisser"},
      {"Schließen", "Aktiviere dies", "Zeigt auf den Schalter", "Bedienungshilfen", "Bildschirmaufnahme",
       "Berechtigungen vollständig erteilt", "Operilo ist bereit", "Computerautomatisierung öffnen",
       "Aktiviere Velonix unter {{permission}}", "Warte auf dich", "Ziehe Velonix in {{permission}}", "Ziehen"},
      {"Fechar", "Ativar esta opção", "Aponta para o interruptor", "Acessibilidade", "Gravação do ecrã",
       "Permissões concluídas", "Operilo está pronto", "Abrir automatização do computador",
       "Ative o Velonix em {{permission}}", "À sua espera", "Arraste o Velonix para {{permission}}", "Arrastar"},
      {"Fechar", "Ative esta opção", "Aponta para o interruptor", "Acessibilidade", "Gravação de Tela",
       "Permissões concluídas", "Operilo está pronto", "Abrir automação do computador",
       "Ative o Velonix em {{permission}}", "Aguardando você", "Arraste o Velonix para {{permission}}", "Arrastar"},
      {"闔", "啟此項", "指開關", "輔助使用", "螢幕錄製", "權限已備", "Operilo 已備", "啟電腦自動操作",
       "於「{{permission}}」中開啟 Velonix", "待汝啟之", "將 Velonix 拖曳至「{{permission}}」", "拖曳"},
      {"阖", "启此项", "指开关", "辅助功能", "屏幕录制", "权限已备", "Operilo 已备", "启电脑自动操作",
       "于「{{permission}}」中打开 Velonix", "待汝启之", "将 Velonix 拖入「{{permission}}」", "拖拽"},
  }};
  return table;
}

}  // namespace

std::string_view rawValue(GuideLocale locale) {
  for (const auto& [value, raw] : kRawValues) {
    if (value == locale) return raw;
  }
  return "en";
}

std::optional<GuideLocale> guideLocale(std::string_view raw) {
  for (const auto& [value, text] : kRawValues) {
    if (text == raw) return value;
  }
  return std::nullopt;
}

GuideLocale guideLocaleOrEnglish(const char* raw) {
  if (raw == nullptr) return GuideLocale::en;
  return guideLocale(raw).value_or(GuideLocale::en);
}

const GuideCopy& GuideCopy::resolve(GuideLocale locale) { return rows().at(static_cast<std::size_t>(locale)); }

std::string withPermission(std::string_view title, std::string_view permissionName) {
  static constexpr std::string_view kPlaceholder = "{{permission}}";
  std::string out;
  out.reserve(title.size() + permissionName.size());
  while (true) {
    const auto at = title.find(kPlaceholder);
    if (at == std::string_view::npos) break;
    out.append(title.substr(0, at));
    out.append(permissionName);
    title.remove_prefix(at + kPlaceholder.size());
  }
  out.append(title);
  return out;
}

}  // namespace consentcoach
