#pragma once
// How the installer reaches the receiver: without one (demo, which the
// script's "UseDemoMode" selects), through the USB driver library, or by FTP.

enum class TConnectionMode { Demo = 0, Usb = 1, Ftp = 2 };
