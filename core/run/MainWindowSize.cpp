#include "MainWindowSize.h"

#include <algorithm>

namespace {

int Bounded(int Length, int Smallest, int Largest) { return std::min(std::max(Length, Smallest), Largest); }

}  // namespace

int BoundedMainWindowWidth(int Width, const TWindowBounds& Work)
{
    return Bounded(Width, MinMainWindowWidth, Work.Width);
}

int BoundedMainWindowHeight(int Height, const TWindowBounds& Work)
{
    return Bounded(Height, MinMainWindowHeight, Work.Height);
}

int LeftWithinWorkArea(int Left, int Width, const TWindowBounds& Work)
{
    return std::max(std::min(Left, Work.Left + Work.Width - Width), Work.Left);
}
