// The command packets: what the program sends, and how a received packet is
// judged. Packet fields are read through the stand-in's own helpers, as the
// program reads them through the driver library's.
#include "UsbPackets.h"
#include "UsbStandIn.h"
#include "ZivodDll.h"

#include <gtest/gtest.h>

using namespace UsbPackets;
using TestSupport::FromHex;
using TestSupport::ToHex;

namespace {

const TZivodDll& Driver()
{
    static TZivodDll Dll(QString::fromStdString(TestSupport::BinDir()), QStringLiteral("XP.dll"));
    return Dll;
}

// Each test that fetches the helpers through here also reports a library that failed to load.
TWireOps Wire()
{
    EXPECT_TRUE(Driver().Loaded());
    return Driver().Wire();
}

}  // namespace

TEST(UsbPackets, Crc16OfTheLibrary)
{
    // Bytes are given as hex text. No input at all gives 0, so the sum starts from zero.
    const struct {
        std::string Bytes;
        uint32_t Crc;
    } Cases[] = {
        {"", 0x0000},
        {"313233343536373839", 0xBB3D},  // "123456789", the CRC-16/ARC check value
        {"00000002", 0xC181},            // the command field of rcSuccess
        {"00001004", 0x030C},            // rcDirEnd
    };
    for (const auto& C : Cases) {
        const auto B = FromHex(C.Bytes);
        EXPECT_EQ(Wire().GetCrc16(B.data(), static_cast<uint32_t>(B.size())), C.Crc) << C.Bytes;
    }
}

TEST(UsbPackets, ReceivedPacketChecks)
{
    // A packet is a two-byte length, a two-byte CRC, a four-byte command and the payload, high
    // byte first. In "000CC1C50000000300000002" the length 12 counts the whole packet, which
    // leaves 12 - 8 = 4 payload bytes. The CRC covers what follows it: C181 is the sum of
    // 00000002. A rejected packet reports command 0 and payload length 0.
    const struct {
        const char* Name;
        std::string Bytes;
        int Count;  // bytes received; -1: all of Bytes
        bool Sound;
        int PacketError;
        uint32_t Command;
        uint32_t PayloadLength;
    } Cases[] = {
        {"success, empty payload", "0008C18100000002", -1, true, peNone, 0x0002, 0},
        {"end of a listing", "0008030C00001004", -1, true, peNone, 0x1004, 0},
        {"refusal with a reason", "000CC1C50000000300000002", -1, true, peNone, 0x0003, 4},
        {"bytes after the packet are not its payload", "0008C18100000002FFFF", -1, true, peNone, 0x0002, 0},
        {"wrong CRC", "0008C18000000002", -1, false, peCrc, 0, 0},
        {"length field 7", "0007C18100000002", -1, false, peLength, 0, 0},
        {"length field above the bytes read", "000CC1C50000000300000002", 10, false, peLength, 0, 0},
        {"fewer bytes than a header", "0008C181", -1, false, peLength, 0, 0},
        {"nothing received", "0008C18100000002", 0, false, peNothing, 0, 0},
    };
    for (const auto& C : Cases) {
        const auto B = FromHex(C.Bytes);
        // A count below the buffer's size plays a short read: the length field says 12 but only 10
        // bytes arrived.
        const uint32_t Count = C.Count < 0 ? static_cast<uint32_t>(B.size()) : static_cast<uint32_t>(C.Count);
        TPacket P;
        EXPECT_EQ(ParsePacket(Wire(), B.data(), Count, P), C.Sound) << C.Name;
        EXPECT_EQ(P.PacketError, C.PacketError) << C.Name;
        EXPECT_EQ(P.Command, C.Command) << C.Name;
        EXPECT_EQ(P.PayloadLength, C.PayloadLength) << C.Name;
        if (C.Sound) {
            // The payload points into the received buffer and is no copy, so the buffer must
            // outlive the packet.
            EXPECT_EQ(P.Payload, B.data() + 8) << C.Name;
        }
    }
    TPacket P;
    // A missing buffer counts as nothing received, even with a count of 8.
    EXPECT_FALSE(ParsePacket(Wire(), nullptr, 8, P));
    EXPECT_EQ(P.PacketError, peNothing);
}

TEST(UsbPackets, ErrorCodeOfAPacketError)
{
    const std::pair<int, int32_t> Cases[] = {
        {peNone, 0}, {peCrc, 0xF0001}, {peCommand, 0xF0003}, {peNothing, 0xF0004}, {peLength, 0xF0005}};
    for (const auto& [Error, Code] : Cases)
        EXPECT_EQ(ProtocolErrorCode(Error), Code) << Error;
}

TEST(UsbPackets, PayloadsThatAreSent)
{
    EXPECT_EQ(ToHex(TurboPayload(false).data(), 4), "00000000");
    EXPECT_EQ(ToHex(TurboPayload(true).data(), 4), "00000001");
    EXPECT_EQ(ToHex(ResetPayload().data(), 4), "00000000");

    // The path is sent with one closing zero byte, so 14 characters make 15 bytes.
    const auto List = PathPayload("\\ProgramFiles\\");
    EXPECT_EQ(ToHex(List.data(), List.size()), "5C50726F6772616D46696C65735C00");
    const auto Delete = PathPayload("\\TProgramFiles");
    EXPECT_EQ(Delete.size(), 15u);
    EXPECT_EQ(ToHex(Delete.data(), Delete.size()), "5C5450726F6772616D46696C657300");

    std::vector<uint8_t> MakeDir;
    ASSERT_TRUE(MakeDirPayload(Wire(), "\\TProgramFiles", MakeDir));
    EXPECT_EQ(MakeDir.size(), 17u);
    // The leading length 0x000F counts the path and its zero byte but not its own two bytes: 2 +
    // 15 = 17.
    EXPECT_EQ(ToHex(MakeDir.data(), MakeDir.size()), "000F5C5450726F6772616D46696C657300");
}

TEST(UsbPackets, MakeDirLengthFieldLimit)
{
    std::vector<uint8_t> Payload;
    // The longest path that fits: 65534 characters and the zero byte make 65535, or FFFF.
    ASSERT_TRUE(MakeDirPayload(Wire(), "\\" + std::string(65533, 'a'), Payload));
    EXPECT_EQ(Payload.size(), 65537u);
    EXPECT_EQ(ToHex(Payload.data(), 2), "FFFF");
    // One character more no longer fits the length field. The call fails and also empties the
    // vector, which still held the previous payload.
    EXPECT_FALSE(MakeDirPayload(Wire(), "\\" + std::string(65534, 'a'), Payload));
    EXPECT_TRUE(Payload.empty());
}
