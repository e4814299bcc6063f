#include "OnlineTest.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace Online {

bool OnlineHost()
{
    ifaddrs* List = nullptr;
    if (getifaddrs(&List) != 0)
        return false;
    bool Found = false;
    for (const ifaddrs* I = List; I && !Found; I = I->ifa_next) {
        if (!I->ifa_addr || (I->ifa_flags & IFF_UP) == 0 || (I->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        const int Family = I->ifa_addr->sa_family;
        Found = Family == AF_INET || Family == AF_INET6;
    }
    freeifaddrs(List);
    return Found;
}

}  // namespace Online
