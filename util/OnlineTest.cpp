#include "OnlineTest.h"

#include <utility>

namespace Online {

namespace {
std::function<bool()>& Probe()
{
    static std::function<bool()> P;
    return P;
}
}  // namespace

bool IsOnline()
{
    const auto& P = Probe();
    return P ? P() : OnlineHost();
}

void SetProbe(std::function<bool()> NewProbe) { Probe() = std::move(NewProbe); }

}  // namespace Online
