#pragma once
// The stand-in's byte helpers: big-endian numbers, the CRC-16 of its frames,
// Modified Julian Day dates and reply frames.

#include <cstdint>
#include <string>
#include <vector>

namespace StandInWire {

uint32_t Get16(const uint8_t* P);
uint32_t Get24(const uint8_t* P);
uint32_t Get32(const uint8_t* P);
void Put16(uint8_t* P, uint32_t V);
void Put24(uint8_t* P, uint32_t V);
void Put32(uint8_t* P, uint32_t V);

// CRC-16/ARC: reflected polynomial 0xA001, initial value 0.
uint16_t Crc16(const uint8_t* P, size_t Length);

// Day 0 is 1858-11-17; weekday 0 is Sunday.
uint32_t MakeMjd(int Year, int Month, int Day);
void ExtractMjd(uint32_t Mjd, int& Year, int& Month, int& Day, int& WeekDay);

// Length, CRC, command and payload; false when the frame would not fit the
// 16-bit length field.
bool MakeFrame(uint32_t Command, const uint8_t* Payload, size_t Length, std::vector<uint8_t>& Frame);

std::string Hex(const uint8_t* P, size_t Length);

}  // namespace StandInWire
