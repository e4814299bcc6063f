// The command exchanges with the receiver: one command, one checked reply.
#include "UsbSession.h"

#include "UsbPackets.h"

using namespace UsbPackets;

bool TUsbSession::ReadReply(std::vector<uint8_t>& Buffer, uint32_t MaxLength, TPacket& Packet)
{
    Buffer.assign(ReceiveBufferSize, 0);
    const int32_t Count = Dll->UsbRead(Buffer.data(), MaxLength);
    // A count beyond what was asked for is not to be believed.
    if (Count > static_cast<int32_t>(MaxLength)) {
        Packet = TPacket();
        Packet.PacketError = peLength;
        return false;
    }
    return ParsePacket(Wire, Buffer.data(), Count > 0 ? static_cast<uint32_t>(Count) : 0, Packet);
}

int32_t TUsbSession::FailureCode(int PacketError) const
{
    return FConnected ? ProtocolErrorCode(PacketError) : ecNotConnected;
}

bool TUsbSession::Exchange(uint32_t Command, const uint8_t* Payload, uint32_t Length, int32_t& Code)
{
    Code = ecNotConnected;
    if (!FConnected)
        return false;
    std::lock_guard<std::recursive_mutex> Guard(CommandLock);
    if (Dll->UsbCommandSend(Command, Payload, Length) == 0) {
        Code = FConnected ? ecNotSent : ecNotConnected;
        return false;
    }
    std::vector<uint8_t> Buffer;
    TPacket Packet;
    const bool Sound = ReadReply(Buffer, ShortReplyMax, Packet);
    if (Sound && Packet.Command == TReceiverCommand::rcSuccess) {
        Code = ecSuccess;
        return true;
    }
    Code = FailureCode(Sound ? peCommand : Packet.PacketError);
    return false;
}

bool TUsbSession::Retry(const std::function<bool()>& Attempt)
{
    for (int Tries = FAttemptRetry + 1; FConnected && Tries > 0; --Tries)
        if (Attempt())
            return true;
    return false;
}

bool TUsbSession::SendCreateDir(const std::string& Path, int32_t& Code)
{
    std::vector<uint8_t> Payload;
    if (!MakeDirPayload(Wire, Path, Payload)) {
        Code = ecNotSent;
        return false;
    }
    return Exchange(TReceiverCommand::rcMakeDir, Payload.data(), static_cast<uint32_t>(Payload.size()), Code);
}

bool TUsbSession::SendDelete(const std::string& Path, int32_t& Code)
{
    const std::vector<uint8_t> Payload = PathPayload(Path);
    return Exchange(TReceiverCommand::rcDelete, Payload.data(), static_cast<uint32_t>(Payload.size()), Code);
}

void TUsbSession::ResetReceiver()
{
    if (!FConnected)
        return;
    std::lock_guard<std::recursive_mutex> Guard(CommandLock);
    const auto Payload = ResetPayload();
    Dll->UsbCommandSend(TReceiverCommand::rcReset, Payload.data(), static_cast<uint32_t>(Payload.size()));
}

void TUsbSession::SetTurboMode(bool Value)
{
    const auto Payload = TurboPayload(Value);
    if (!FConnected) {
        FTurboMode = Value;
        return;
    }
    std::lock_guard<std::recursive_mutex> Guard(CommandLock);
    if (Dll->UsbCommandSend(TReceiverCommand::rcTurbo, Payload.data(), static_cast<uint32_t>(Payload.size())) == 0)
        return;
    std::vector<uint8_t> Buffer;
    TPacket Packet;
    if (ReadReply(Buffer, ShortReplyMax, Packet) && Packet.Command == TReceiverCommand::rcSuccess)
        FTurboMode = Value;
}
