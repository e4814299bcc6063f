#pragma once
// The main window's layout numbers, a namespace per control under the
// design's names: the places of the layout resource that the code needs and
// the distances ArrangeMainWindow keeps from the window's outer width W and
// height H. A number of the layout stands here once.

namespace Layout {

// The layout resource's client area.
namespace Window {
constexpr int ClientWidth = 688;
constexpr int ClientHeight = 455;
}  // namespace Window

// Anchored to all four edges: it keeps its design distances to them.
namespace FtpLabel {
constexpr int Left = 0;
constexpr int Top = 310;
constexpr int Width = 680;
constexpr int Height = 83;
constexpr int RightMargin = Window::ClientWidth - Left - Width;
constexpr int BottomMargin = Window::ClientHeight - Top - Height;
}  // namespace FtpLabel

namespace Title {
constexpr int WidthLess = 10;  // W - 10
}

namespace CloseButton {
constexpr int TopFromBottom = 70;  // H - 70
}

namespace InstProgressBarPanel {
constexpr int AboveCloseButton = 5;
constexpr int Height = 30;
}  // namespace InstProgressBarPanel

namespace InstProgressBar1 {
constexpr int Top = 0;
constexpr int Height = 30;
}  // namespace InstProgressBar1

namespace MemoPanel {
constexpr int WidthLess = 14;   // W - 14
constexpr int HeightLess = 80;  // H - 80
}  // namespace MemoPanel

namespace ProgressPanel {
constexpr int Top = 180;
constexpr int Height = 70;
}  // namespace ProgressPanel

namespace YesButton {
constexpr int Top = 250;
constexpr int GapToNoButton = 50;
}  // namespace YesButton

namespace HelpPanel {
constexpr int Top = 300;
constexpr int Height = 80;
}  // namespace HelpPanel

// Made at start-up at StartLeft; placed at Left afterwards.
namespace HelpLabel {
constexpr int StartLeft = 3;
constexpr int Left = 1;
constexpr int WidthLess = 6;
}  // namespace HelpLabel

namespace FtpSettings {
constexpr int AboveHelpPanel = 10;
}

namespace CfgSeln {
constexpr int Left = 5;
constexpr int AboveProgressPanel = 100;
constexpr int WidthLess = 20;    // W - 20
constexpr int BottomMargin = 30; // H - its top - 30
}  // namespace CfgSeln

namespace CfgButton {
constexpr int AboveCfgSelnBottom = 30;
}

namespace FileSelect {
constexpr int Top = 30;
constexpr int Width = 350;
constexpr int HeightLess = 170;  // the height of CfgSeln - 170
}  // namespace FileSelect

namespace CfgFileHelp {
constexpr int GapAfterFileSelect = 10;
constexpr int RightMargin = 30;
constexpr int HeightLess = 100;  // the height of FileSelect - 100
}  // namespace CfgFileHelp

namespace ChosenOptionGroup {
constexpr int Left = 5;
constexpr int WidthLess = 30;  // W - 30
constexpr int Height = 108;
}  // namespace ChosenOptionGroup

namespace ChosenOptionMemo {
constexpr int Left = 5;
constexpr int Top = 22;
constexpr int WidthLess = 9;
constexpr int HeightLess = 25;
}  // namespace ChosenOptionMemo

// The splash screen: a window frame (border and title bar) around the
// picture, and StartLabel above its bottom edge.
namespace Splash {
constexpr int FrameWidth = 4;
constexpr int FrameHeight = 25;
constexpr int StartLabelAboveBottom = 50;
}  // namespace Splash

}  // namespace Layout
