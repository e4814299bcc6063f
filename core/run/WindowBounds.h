#pragma once
// The place of a window or of a screen's work area: the outer frame's left
// and top edges and its width and height, in pixels.

struct TWindowBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TWindowBounds& O) const
    {
        return Left == O.Left && Top == O.Top && Width == O.Width && Height == O.Height;
    }
    bool operator!=(const TWindowBounds& O) const { return !(*this == O); }
};

// The size the main window's layout gives it, and the log window's too.
constexpr TWindowBounds DefaultWindowBounds{0, 0, 700, 465};

// The middle of a window, where the splash screen is centred.
struct TWindowCentre {
    int X = 0;
    int Y = 0;
    bool operator==(const TWindowCentre& O) const { return X == O.X && Y == O.Y; }
};
