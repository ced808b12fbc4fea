#pragma once
// Program-wide values, fixed at build time. Lengths in points, times in seconds.

#include <array>
#include <string_view>

namespace notchbar {

// Expanded island.
inline constexpr int kExpandedIslandMaxVisibleRows = 5;
inline constexpr double kExpandedIslandMultiRowHeight = 64;
inline constexpr double kExpandedIslandMultiRowGap = 6;
inline constexpr double kExpandedIslandMultiRowSlotHeight = 70;
inline constexpr double kExpandedIslandMultiVerticalPadding = 60;
inline constexpr double kExpandedIslandCardHorizontalPadding = 18;
inline constexpr double kExpandedIslandTopBarHeight = 24;
inline constexpr double kExpandedIslandTopPadding = 7;
inline constexpr double kExpandedIslandBodySpacing = 4;
inline constexpr double kExpandedIslandBottomPadding = 16;
inline constexpr double kExpandedIslandHorizontalPadding = 38;
inline constexpr double kExpandedRowLeadingSize = 32;
inline constexpr double kExpandedIslandCarrierExpandedInset = 80;
inline constexpr double kExpandedIslandMinContentWidth = 360;
inline constexpr double kExpandedIslandDefaultContentWidth = 440;
inline constexpr double kExpandedIslandMaxContentWidth = 920;
inline constexpr double kExpandedIslandHardwareNotchSideWidth = 96;
inline constexpr double kExpandedIslandHardwareNotchHorizontalPadding = 36;
inline constexpr double kExpandedIslandScreenEdgeGutter = 112;
inline constexpr double kExpandedIslandTopResizeInnerHitWidth = 16;
inline constexpr double kExpandedIslandPanelResizeInnerHitWidth = 12;
inline constexpr double kExpandedIslandResizeOuterHitWidth = 8;
inline constexpr double kExpandedIslandMeasuredMinHeight = 118;
inline constexpr double kExpandedIslandCenterSnapDistance = 30;
inline constexpr double kExpandedIslandLayoutEmitInterval = 0.033;
inline constexpr double kExpandedIslandToolbarRevealDelay = 0.14;

// Compact island.
inline constexpr double kCompactIslandBaseWidth = 210;
inline constexpr double kCompactIdleQuotaChrome = 44;
inline constexpr double kCompactIslandMinContentWidth = 80;
inline constexpr double kCompactCollapseTrailingReservedWidth = 100;
inline constexpr double kCompactIslandBadgeCollapseContentThreshold = 152;
inline constexpr double kCompactIslandDetailCollapseContentThreshold = 190;
inline constexpr double kCompactIslandCjkTitleMinimumWidth = 32;
inline constexpr double kCompactIslandLatinTitleMinimumWidth = 40;
inline constexpr double kCompactIslandTitleMaxWidthFraction = 0.44;
inline constexpr double kCompactIslandDetailMinimumWidth = 64;
inline constexpr double kCompactIslandStatusIconWidth = 18;
inline constexpr double kCompactIslandCarrierInset = 20;
inline constexpr double kCompactIslandResizeHitWidth = 18;
inline constexpr double kCompactWidthSnapTolerance = 1.5;

// Hardware notch.
inline constexpr double kHardwareNotchTextRevealStartSideWidth = 44;
inline constexpr double kHardwareNotchTextRevealDistance = 38;
inline constexpr double kHardwareNotchBadgeReservedInset = 9;
inline constexpr double kHardwareNotchMinimumSideInset = 7;
inline constexpr double kHardwareNotchCenterTolerance = 2;

// Pointer and timing.
inline constexpr double kAgentIslandTopDragHitSlop = 2;
inline constexpr double kAgentIslandClickDragTolerance = 4;
inline constexpr double kAgentIslandCarrierShrinkDelay = 0.42;
inline constexpr double kAgentIslandCompactSnapFrameDuration = 0.16;
inline constexpr double kAgentIslandTextWaveDuration = 2.45;
inline constexpr double kAgentIslandTextWaveBandWidth = 72;

struct RgbColor {
  double red;
  double green;
  double blue;
};

inline constexpr RgbColor kAgentIslandOrange{1.0, 0.4, 0.0};
inline constexpr RgbColor kAgentIslandBlue{0.0, 0.851, 0.773};
inline constexpr RgbColor kAgentIslandErrorRed{0.937, 0.267, 0.267};
inline constexpr RgbColor kAgentIslandArchiveBlue{59.0 / 255, 130.0 / 255, 246.0 / 255};
inline constexpr RgbColor kAgentIslandUnreadGreen{0.133, 0.773, 0.369};

struct SpringAnimation {
  double response;
  double dampingFraction;
  double blendDuration;
};

inline constexpr SpringAnimation kAgentIslandOpenAnimation{0.42, 0.82, 0};
inline constexpr SpringAnimation kAgentIslandCompactSnapAnimation{0.18, 0.76, 0};

inline constexpr std::string_view kRunningAgentGifFileName = "running-agent.gif";
inline constexpr std::string_view kAgentIslandRunningMascotGeometryId = "agent-island-running-mascot";
inline constexpr std::string_view kAgentIslandMascotPreviewFlag = "--mascot-preview";
inline constexpr std::string_view kAgentIslandExportMascotsFlag = "--export-mascots";

inline constexpr std::array<std::string_view, 8> kAgentIslandSoundIds{
    "startup-chime", "ring-chime", "item-found", "gem-collect", "item-fanfare", "victory-fanfare", "error-buzz",
    "secret-chime"};

// Environment switches.
inline constexpr const char* kDebugLogsVariable = "QJT_AGENT_ISLAND_DEBUG_LOGS";
inline constexpr const char* kDebugHarnessVariable = "QJT_AGENT_ISLAND_DEBUG";
inline constexpr const char* kAssetDirVariable = "QJT_AGENT_ISLAND_ASSET_DIR";

}  // namespace notchbar
