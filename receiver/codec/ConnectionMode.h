#pragma once
// How the installer reaches the receiver, numbered as the design numbers the
// modes (the script's "UseDemoMode" selects 0).

enum class TConnectionMode { Demo = 0, Usb = 1, Ftp = 2 };
